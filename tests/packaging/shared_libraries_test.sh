#!/usr/bin/env bash
# The toolkit built as shared libraries (-DBUILD_SHARED_LIBS=ON) in a build folder of its own:
# libscreentools.so and libscreentools-platform.so with their version in the file name and the
# major version as SONAME, exporting only the public API, no terminfo library needed (nor passed
# on to its users), and the installed package then passes the same checks as the static one
# (tests/install_consumer_test.sh: the headers, the CMake package and pkg-config, a program built
# both ways and run).
set -euo pipefail
source_dir=${DAXO_SOURCE_DIR:?}
cxx=${DAXO_CXX_COMPILER:-c++}
work=$(mktemp -d "${TMPDIR:-/tmp}/screentools-shared.XXXXXX")
trap 'rm -rf "$work"' EXIT
build=$work/build
fail() {
    echo "FAIL: $*"
    exit 1
}

generator=()
[ -n "${DAXO_GENERATOR:-}" ] && generator=(-G "$DAXO_GENERATOR")
cmake -S "$source_dir" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DDAXO_TESTS=OFF >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "a shared build does not configure"; }
cmake --build "$build" -j "$(nproc)" --target screentools platform >"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; fail "the shared libraries do not build"; }

major=$(sed -nE 's/^project\(daxo .*VERSION ([0-9]+)\.[0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
for library in screentools/libscreentools platform/libscreentools-platform; do
    file=$build/$library.so
    [ -f "$file.$major" ] || fail "no $(basename "$file").$major"
    soname=$(readelf -d "$file" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = "$(basename "$file").$major" ] || fail "$(basename "$file") has SONAME '$soname'"
done
# Only the public API is exported: every defined dynamic symbol is of namespace screentools (or
# its type information), and the host's internal classes stay hidden.
for library in screentools/libscreentools platform/libscreentools-platform; do
    exported=$(nm -D --defined-only "$build/$library.so" | awk '{ print $3 }' | c++filt)
    [ -n "$exported" ] || fail "$(basename "$library") exports nothing"
    outside=$(grep -vE '^((typeinfo|typeinfo name|vtable) for )?screentools::' <<<"$exported" || true)
    [ -z "$outside" ] || fail "$(basename "$library") exports symbols outside the API:"$'\n'"$outside"
    internal=$(grep -E 'TerminalFrontEnd|ScreenRenderer|KeyDecoder|TerminfoEntry' <<<"$exported" || true)
    [ -z "$internal" ] || fail "$(basename "$library") exports internal classes:"$'\n'"$internal"
done
! readelf -d "$build/platform/libscreentools-platform.so" | grep -q 'NEEDED.*libtinfo' ||
    fail "libscreentools-platform.so loads terminfo"
! grep -q tinfo "$build/screentools.pc" ||
    fail "screentools.pc makes users link terminfo: $(grep '^Libs' "$build/screentools.pc")"

DAXO_BUILD_DIR=$build bash "$source_dir/tests/install_consumer_test.sh" ||
    fail "the shared package does not pass the consumer checks"
echo "PASS"
