#!/usr/bin/env bash
# Installs the toolkit package from the build tree into a temporary prefix, then configures,
# builds and runs a small project of its own that finds it with find_package(screentools).
set -euo pipefail
build=${DAXO_BUILD_DIR:?}
source=${DAXO_SOURCE_DIR:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/screentools-consumer.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" --component screentools >"$work/install.log"
for file in include/screentools/screentools.h include/screentools/scrolling.h \
        include/screentools/keyboard_helpers.h include/screentools/adapter_detection.h \
        include/screentools/drawing.h include/screentools/save_slots.h \
        include/screentools/pcbios.h include/screentools/textconsole.h \
        include/screentools/terminal/terminal_program.h \
        lib/cmake/screentools/screentoolsConfig.cmake; do
    [ -f "$work/prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
internal=$(find "$work/prefix/include" -name '*_internal.h')
if [ -n "$internal" ]; then
    echo "internal headers were installed: $internal"
    exit 1
fi

generator=()
[ -n "${DAXO_GENERATOR:-}" ] && generator=(-G "$DAXO_GENERATOR")
compiler=()
[ -n "${DAXO_CXX_COMPILER:-}" ] && compiler=(-DCMAKE_CXX_COMPILER="$DAXO_CXX_COMPILER")
cmake -S "$source/tests/consumer" -B "$work/build" "${generator[@]}" "${compiler[@]}" \
    -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/configure.log" ||
    { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" -j 2 >"$work/build.log" || { cat "$work/build.log"; exit 1; }
"$work/build/consumer"
