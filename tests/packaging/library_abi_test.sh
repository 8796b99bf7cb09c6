#!/usr/bin/env bash
# The shared libraries' ABI against the baselines in abi/ (scripts/check-abi.sh): the libraries
# built from this tree are compatible with them. Then the check's verdicts on crafted changes to
# a copy of the tree, compared with a baseline of that copy's own build: an added routine passes;
# a routine taken out of the API or a public structure grown fails.
set -euo pipefail
source_dir=${DAXO_SOURCE_DIR:?}
cxx=${DAXO_CXX_COMPILER:-c++}
work=$(mktemp -d "${TMPDIR:-/tmp}/screentools-abi.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
copy=$work/source
bash "$source_dir/scripts/copy-work-tree.sh" "$copy"
build=$copy/build
generator=()
[ -n "${DAXO_GENERATOR:-}" ] && generator=(-G "$DAXO_GENERATOR")
cmake -S "$copy" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON -DDAXO_TESTS=OFF >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "a shared build does not configure"; }
build_libraries() {
    cmake --build "$build" -j "$(nproc)" --target screentools platform >"$work/build.log" 2>&1 ||
        { cat "$work/build.log"; fail "the shared libraries do not build ($1)"; }
}
build_libraries "as they are"

# The stored baselines.
bash "$copy/scripts/check-abi.sh" "$build" >"$work/stored.log" 2>&1 ||
    { cat "$work/stored.log"; fail "the libraries are incompatible with the stored baselines (abi/)"; }

# The crafted changes, each on the copy as it was, against the copy's own baseline.
bash "$copy/scripts/check-abi.sh" --update "$build" >/dev/null
routine_added() {
    sed -i 's/^SCREENTOOLS_API int16_t consoleRow();$/&\nSCREENTOOLS_API int16_t consoleRowBelow();/' \
        "$copy/platform/console/textconsole.h"
    echo 'int16_t screentools::consoleRowBelow() { return consoleRow() + 1; }' \
        >>"$copy/platform/console/console_screen.cpp"
}
routine_hidden() {
    sed -i 's/^SCREENTOOLS_API void clearTerminalAtProgramEnd();$/void clearTerminalAtProgramEnd();/' \
        "$copy/platform/host/terminal_program.h"
}
structure_grown() {
    sed -i 's/^    uint16_t flags = 0;$/&\n    uint16_t ds = 0;/' "$copy/platform/pcbios.h"
}
# change  expected status  a line the verdict must hold
while read -r change expected verdict; do
    saved=$work/saved
    rm -rf "$saved" && mkdir -p "$saved" && cp -a "$copy/platform" "$saved/"
    "$change"
    changed=$(diff -rq "$saved/platform" "$copy/platform" | awk '{ print $4 }' || true)
    [ -n "$changed" ] || fail "$change changed nothing"
    build_libraries "$change"
    bash "$copy/scripts/check-abi.sh" "$build" >"$work/$change.log" 2>&1 && status=0 || status=$?
    [ "$status" = "$expected" ] || { cat "$work/$change.log"; fail "$change: status $status, not $expected"; }
    grep -qF "libscreentools-platform.so.1: $verdict" "$work/$change.log" ||
        { cat "$work/$change.log"; fail "$change: no verdict '$verdict'"; }
    # Put back as newer files, so that the next build compiles them again.
    for file in $changed; do cp "$saved/platform/${file#"$copy/platform/"}" "$file"; done
done <<'CASES'
routine_added 0 compatible with its baseline (additions)
routine_hidden 1 incompatible with its baseline
structure_grown 1 incompatible with its baseline
CASES
echo "PASS"
