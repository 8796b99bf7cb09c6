#!/usr/bin/env bash
# Installs the toolkit package from the build tree into a temporary prefix and checks it as
# another project sees it: exactly the public headers in include/screentools/, each one compiling
# on its own with only include/ on the path and its quoted includes found beside it; no internal
# headers and no clash-prone library names; then a small program of its own (tests/consumer),
# built once with find_package(screentools) and once with pkg-config, is run.
set -euo pipefail
build=${DAXO_BUILD_DIR:?}
source=${DAXO_SOURCE_DIR:?}
cxx=${DAXO_CXX_COMPILER:-c++}
work=$(mktemp -d "${TMPDIR:-/tmp}/screentools-consumer.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
    echo "FAIL: $*"
    exit 1
}

cmake --install "$build" --prefix "$prefix" --component screentools >"$work/install.log"

# The public surface: the toolkit, the console with its types, runInTerminal, and the emulated
# PC with its scripted front end and the program runner as the test seam; not the machine's
# primitives (machine.h). The C++ face over the toolkit (value types, windows, keys, text) and
# its test harness too, and the widgets.
public_headers="adapter_detection.h box_style.h bytestring.h colours.h console_errors.h drawing.h
emulated_pc.h exit_status.h front_end.h input_line.h integer_arguments.h key.h key_event.h
keyboard_helpers.h machine_note.h message_box.h number_text.h pc_keys.h pc_screen.h pcbios.h
print.h program_runner.h rect.h rect_routines.h save_slots.h saved_screen.h screentools.h
scripted_front_end.h scrolling.h selection_list.h terminal_program.h test_pc.h textconsole.h
widget_colours.h window.h"
installed=$(cd "$prefix/include" && find . -type f | sed 's|^\./||' | sort)
expected=$(for h in $public_headers; do echo "screentools/$h"; done | sort)
[ "$installed" = "$expected" ] ||
    fail "installed headers differ from the public surface:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"

pc=$(find "$prefix" -name screentools.pc)
[ -n "$pc" ] || fail "no screentools.pc"
libdir=$(dirname "$(dirname "$pc")")
for file in cmake/screentools/screentoolsConfig.cmake cmake/screentools/screentoolsConfigVersion.cmake \
        cmake/screentools/screentoolsTargets.cmake; do
    [ -f "$libdir/$file" ] || fail "not installed: $file"
done
ls "$libdir"/libscreentools.* >/dev/null 2>&1 || fail "no libscreentools"
ls "$libdir"/libscreentools-platform.* >/dev/null 2>&1 || fail "no libscreentools-platform"
if ls "$libdir"/libplatform.* >/dev/null 2>&1; then
    fail "a library named libplatform was installed"
fi
[ -f "$prefix/share/doc/daxo/using-screentools.md" ] || fail "the guide was not installed"
# The toolkit reads terminal descriptions itself: its users link no terminfo library.
! grep -qi 'terminfo\|tinfo' "$libdir/cmake/screentools/"*.cmake "$pc" ||
    fail "the package passes a terminfo library on to its users"

# Quoted includes name headers that lie beside the including one.
for header in "$prefix"/include/screentools/*.h; do
    { grep -o '#include "[^"]*"' "$header" || true; } | sed 's/#include "\(.*\)"/\1/' |
        while read -r name; do
            [ -f "$prefix/include/screentools/$name" ] ||
                fail "$(basename "$header") includes \"$name\", which is not installed beside it"
        done
done

# Each header on its own, as strictly as a careful project compiles, in the oldest standard the
# package asks for (C++17).
strict=(-Wall -Wextra -Wconversion -Wsign-conversion -Werror)
for header in $public_headers; do
    printf '#include <screentools/%s>\n' "$header" |
        "$cxx" -std=c++17 "${strict[@]}" -fsyntax-only -I"$prefix/include" -x c++ - \
            >"$work/header.log" 2>&1 || { cat "$work/header.log"; fail "<screentools/$header> does not compile on its own"; }
done

# The toolkit's own demo is written as another project's program: it compiles with nothing but
# the installed headers on the include path.
"$cxx" -std=c++17 "${strict[@]}" -fsyntax-only -I"$prefix/include" "$source/tools/demo/screen_demo.cpp" \
    >"$work/demo.log" 2>&1 || { cat "$work/demo.log"; fail "the demo needs more than the installed headers"; }

generator=()
[ -n "${DAXO_GENERATOR:-}" ] && generator=(-G "$DAXO_GENERATOR")
cmake -S "$source/tests/consumer" -B "$work/build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" ||
    { cat "$work/configure.log"; fail "find_package(screentools) consumer does not configure"; }
cmake --build "$work/build" -j 2 >"$work/build.log" ||
    { cat "$work/build.log"; fail "find_package(screentools) consumer does not build"; }
"$work/build/consumer" || fail "find_package(screentools) consumer"

# shellcheck disable=SC2046 # pkg-config's output is a list of words
"$cxx" "${strict[@]}" "$source/tests/consumer/consumer.cpp" -o "$work/consumer-pc" \
    $(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs screentools) \
    >"$work/pc-build.log" 2>&1 || { cat "$work/pc-build.log"; fail "pkg-config consumer does not build"; }
# A shared toolkit is found where it was installed.
LD_LIBRARY_PATH="$libdir" "$work/consumer-pc" || fail "pkg-config consumer"
echo "PASS"
