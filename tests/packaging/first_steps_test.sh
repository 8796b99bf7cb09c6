#!/usr/bin/env bash
# The README's first steps on a work tree of their own: the message that a user without the
# packages gets names the exact root command; a plain `make` run by root in a tree that belongs to
# another user builds the programs only and leaves nothing of root's behind, so that the owner's
# own `make` then works in the same build folder; root's files are handed back also when the
# command fails or is killed; `make install` installs the programs stripped (unless
# KEEP_SYMBOLS=1) and `make uninstall` removes what it put there; git ignores the compiled modules
# that the Python scripts leave beside them; the web pages' browser starts for a plain user.
# Needs root (it changes owners); skipped otherwise, after the check of what git ignores.
set -euo pipefail
source_dir=${DAXO_SOURCE_DIR:?}
build=${DAXO_BUILD_DIR:?}
fail() {
    echo "FAIL: $*"
    exit 1
}

# A Python script that imports another leaves its compiled module in __pycache__/ beside it, unless
# PYTHONDONTWRITEBYTECODE is set: git must ignore each, or `make test` finds the tree changed.
if [ -e "$source_dir/.git" ]; then
    cache_tag=$(python3 -c 'import sys; print(sys.implementation.cache_tag)')
    git -c safe.directory="$source_dir" -C "$source_dir" ls-files '*.py' | while read -r script; do
        compiled=$(dirname "$script")/__pycache__/$(basename "$script" .py).$cache_tag.pyc
        git -c safe.directory="$source_dir" -C "$source_dir" check-ignore -q --no-index "$compiled" ||
            fail "git does not ignore $compiled"
    done
fi

[ "$(id -u)" = 0 ] || { echo "SKIP: needs root"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/daxo-first-steps.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# The message without the packages, with a dpkg that knows none of them, as user 1000, with and
# without sudo on the PATH: sudo? the line that names the root command.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg"
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
chmod +x "$work/bin/dpkg" "$work/bin/id"
run_list=$(bash -c 'source <(sed -n "/^run_packages=/p" "$1"); echo "${run_packages[*]}"' _ \
    "$source_dir/scripts/ensure-deps.sh")
install="apt-get update && apt-get install --no-install-recommends $run_list"
while read -r sudo expected; do
    rm -f "$work/bin/sudo"
    [ "$sudo" = yes ] && cp "$work/bin/dpkg" "$work/bin/sudo"
    status=0
    PATH=$work/bin "$BASH" "$source_dir/scripts/ensure-deps.sh" run >"$work/out" 2>&1 || status=$?
    [ "$status" = 1 ] || fail "ensure-deps.sh without the packages ended with status $status"
    grep -qxF "These Debian packages are missing: $run_list" "$work/out" ||
        fail "the missing packages are not named: $(cat "$work/out")"
    # shellcheck disable=SC2059 # the table gives the format
    line=$(printf "    $expected" "$install")
    grep -qxF "$line" "$work/out" || fail "sudo $sudo: no line '$line' in: $(cat "$work/out")"
done <<'EOF'
no su -c '%s'
yes sudo sh -c '%s'
EOF
# Everything for the tests, each package named once (some are in two lists).
rm -f "$work/bin/sudo"
PATH=$work/bin "$BASH" "$source_dir/scripts/ensure-deps.sh" test >"$work/out" 2>&1 || true
named=$(sed -n 's/^These Debian packages are missing: //p' "$work/out" | tr ' ' '\n')
[ -n "$named" ] || fail "no missing packages named for the tests: $(cat "$work/out")"
[ -z "$(sort <<<"$named" | uniq -d)" ] || fail "packages named twice: $(sort <<<"$named" | uniq -d | xargs)"

# The browser of the web pages' tests starts for a plain user with its setuid sandbox alone, as
# where no user namespace can be made (the tests give root --no-sandbox instead).
if command -v chromium >/dev/null 2>&1; then
    mkdir -p "$work/browser-home" && chown 65534:65534 "$work/browser-home"
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work/browser-home" \
        timeout 60 chromium --headless --disable-gpu --disable-namespace-sandbox \
        --user-data-dir="$work/browser-home/profile" --dump-dom 'data:text/html,<p>sandboxed</p>' \
        >"$work/browser.out" 2>&1 || true
    grep -qF '<p>sandboxed</p>' "$work/browser.out" ||
        fail "chromium does not start for a plain user without user namespaces: $(tail -n 3 "$work/browser.out")"
fi

# The tree handed back: a command that makes a file, then fails, is killed or succeeds.
mkdir -p "$work/handback"
while read -r expected command; do
    status=0
    (cd "$work/handback" && bash "$source_dir/scripts/for-tree-owner.sh" 65534:65534 \
        bash -c "$command") || status=$?
    [ "$status" = "$expected" ] || fail "'$command' handed back with status $status"
    [ -z "$(find "$work/handback" -uid 0)" ] || fail "'$command' left root's files: $(find "$work/handback" -uid 0)"
done <<'EOF'
0 mkdir -p made/inside && touch made/inside/file
3 touch failed && exit 3
130 touch interrupted && kill -INT $$
EOF

# A copy of the tree that belongs to nobody, with its own build folder.
tree=$work/tree
bash "$source_dir/scripts/copy-work-tree.sh" "$tree"
chown -R 65534:65534 "$tree"
# As under a root make in another user's tree (the test suite run so), which marks that tree.
DAXO_FOR_OWNER=$work/another-tree make -C "$tree" >"$work/root-make.log" 2>&1 ||
    { cat "$work/root-make.log"; fail "make as root failed"; }
[ -x "$tree/build/tools/daxointr" ] || fail "plain make built no daxointr"
[ ! -e "$tree/build/tests/unit_tests" ] || fail "plain make built the tests"
grep -qx 'DAXO_TESTS:BOOL=OFF' "$tree/build/CMakeCache.txt" || fail "plain make configured the tests"
[ -z "$(find "$tree" -uid 0)" ] || fail "root's make left its files: $(find "$tree" -uid 0 | head)"
mkdir -p "$work/home" && chown 65534:65534 "$work/home"
setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work/home" make -C "$tree" \
    >"$work/user-make.log" 2>&1 || { cat "$work/user-make.log"; fail "the owner's make after root's failed"; }
"$tree/build/tools/daxointr" --version >/dev/null || fail "the owner's daxointr does not run"

# make install: the programs stripped, unless KEEP_SYMBOLS=1 (its debugging information kept);
# then make uninstall after it (in a prefix that holds a file of its own).
prefix=$work/prefix
for keep in 1 ""; do
    rm -rf "$prefix" && mkdir -p "$prefix/bin" && touch "$prefix/bin/other-program"
    make -C "$source_dir" --no-print-directory install BUILD="$build" PREFIX="$prefix" \
        KEEP_SYMBOLS="$keep" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "make install failed"; }
    [ -x "$prefix/bin/daxointr" ] && [ -n "$(find "$prefix" -name screentools.h)" ] ||
        fail "the install put no programs or headers there"
    for program in daxointr pcsim screendemo; do
        sections=$(readelf -S -W "$prefix/bin/$program")
        if [ -n "$keep" ]; then
            grep -q '\.debug_info' <<<"$sections" || fail "KEEP_SYMBOLS=1 installed $program without debugging information"
        elif grep -qE '\.(symtab|debug_info)' <<<"$sections"; then
            fail "make install installed $program with symbols or debugging information"
        fi
    done
done
make -C "$source_dir" --no-print-directory uninstall BUILD="$build" >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log"; fail "make uninstall failed"; }
left=$(cd "$prefix" && find . -type f -o -type l -o -type d \( -name 'screentools*' -o -name daxo \))
[ "$left" = "./bin/other-program" ] || fail "make uninstall left: $left"
echo "PASS"
