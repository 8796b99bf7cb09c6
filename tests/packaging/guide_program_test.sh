#!/usr/bin/env bash
# The program of docs/using-screentools.md, taken from the guide itself, built against the
# toolkit installed into a temporary prefix once with the guide's CMakeLists.txt and once with its
# pkg-config command line, and each build run in a real terminal (tmux): the shadowed window
# with its text, the names of the keys typed shown in it, then Esc ends it with status 0. The
# guide's GoogleTest example of the test harness is built and run too.
source "$(dirname "$0")/../e2e/lib.sh"
build=${DAXO_BUILD_DIR:?}
source_dir=${DAXO_SOURCE_DIR:?}
cxx=${DAXO_CXX_COMPILER:-c++}
prefix=$E2E_WORK/prefix
project=$E2E_WORK/project

source "$(dirname "$0")/guide_lib.sh"

cmake --install "$build" --prefix "$prefix" --component screentools >"$E2E_WORK/install.log" ||
    fail "cannot install the package"
mkdir -p "$project"
for file in hello_window.cpp CMakeLists.txt; do
    guide_block "file: $file" >"$project/$file"
    [ -s "$project/$file" ] || fail "the guide has no $file"
done
command=$(guide_block "command: pkg-config")
[ -n "$command" ] || fail "the guide has no pkg-config command"

generator=()
[ -n "${DAXO_GENERATOR:-}" ] && generator=(-G "$DAXO_GENERATOR")
cmake -S "$project" -B "$project/build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_PREFIX_PATH="$prefix" >"$E2E_WORK/configure.log" 2>&1 ||
    { cat "$E2E_WORK/configure.log"; fail "the guide's CMakeLists.txt does not configure"; }
cmake --build "$project/build" >"$E2E_WORK/build.log" 2>&1 ||
    { cat "$E2E_WORK/build.log"; fail "the guide's program does not build with CMake"; }

mkdir -p "$project/pc"
cp "$project/hello_window.cpp" "$project/pc/"
pc_dir=$(dirname "$(find "$prefix" -name screentools.pc)")
(cd "$project/pc" && PKG_CONFIG_PATH="$pc_dir" CXX="$cxx" \
    bash -c "${command//c++ /\$CXX }") >"$E2E_WORK/pc.log" 2>&1 ||
    { cat "$E2E_WORK/pc.log"; fail "the guide's program does not build with pkg-config"; }

# The harness's GoogleTest example, built with pkg-config and GoogleTest: its tests pass.
test_command=$(guide_block "command: pkg-config test")
[ -n "$test_command" ] || fail "the guide has no pkg-config command for its test"
guide_block "file: hello_test.cpp" >"$project/pc/hello_test.cpp"
[ -s "$project/pc/hello_test.cpp" ] || fail "the guide has no hello_test.cpp"
(cd "$project/pc" && PKG_CONFIG_PATH="$pc_dir" CXX="$cxx" \
    bash -c "${test_command//c++ /\$CXX -Wall -Wextra -Wconversion -Werror }") \
    >"$E2E_WORK/check.log" 2>&1 ||
    { cat "$E2E_WORK/check.log"; fail "the guide's test example does not build"; }
LD_LIBRARY_PATH="$(dirname "$pc_dir")" "$project/pc/hello_test" </dev/null \
    >"$E2E_WORK/check-run.log" 2>&1 ||
    { cat "$E2E_WORK/check-run.log"; fail "the guide's test example fails"; }
grep -q "2 tests from 1 test suite ran" "$E2E_WORK/check-run.log" ||
    fail "the guide's test example did not run both its tests in one process"

repeat() { # repeat TEXT COUNT
    local out="" i
    for ((i = 0; i < $2; i++)); do out+=$1; done
    printf '%s' "$out"
}
esc=$'\e'
line=$(repeat '═' 39)
backdrop=$(repeat ' ' 19)
onBlack="$esc[40m" # the shadow: background black (grey text) ...
onBlue="$esc[44m"  # ... over the blue backdrop
onWhite="$esc[47m" # the window

for program in "$project/build/hello_window" "$project/pc/hello_window"; do
    [ -x "$program" ] || fail "no program at $program"
    # A shared toolkit is found where it was installed. The terminal is named for what it is,
    # tmux (no background colour erase): there every coloured cell is written, while cells that
    # a clear or an erase coloured are left out of tmux's capture at a row's end.
    start_program "$E2E_WORK" tmux-256color env LD_LIBRARY_PATH="$(dirname "$pc_dir")" "$program"
    wait_for "Hello, terminal!"
    [ "$(row 8)" = "$backdrop╔$line╗" ] || fail "row 8 is not the window's top edge ($program)"
    [ "$(row 10)" = "$backdrop║           Hello, terminal!            ║" ] ||
        fail "row 10 is not the window's text ($program)"
    [ "$(row 14)" = "$backdrop╚$line╝" ] || fail "row 14 is not the window's bottom edge"
    # Colours as tmux shows them (it names only the attributes that change): the window on white,
    # a shadow two cells wide right of it from row 9 and one row below it from column 22.
    escapes=$(screen_escapes)
    escape_row() { sed -n "${1}p" <<<"$escapes"; }
    grep -qF "$onWhite╔" <<<"$(escape_row 8)" || fail "row 8 is not on white ($program)"
    if grep -qF "$onBlack" <<<"$(escape_row 8)"; then
        fail "the window's top row is shadowed ($program)"
    fi
    for r in 9 10 11 12 13; do
        grep -qF "║$onBlack  $onBlue" <<<"$(escape_row $r)" ||
            fail "no shadow right of row $r ($program)"
    done
    grep -qF "╝$onBlack  $onBlue" <<<"$(escape_row 14)" || fail "no shadow right of row 14"
    [ "$(escape_row 15)" = "$(repeat ' ' 21)$onBlack$(repeat ' ' 41)$onBlue" ] ||
        fail "no shadow below the window ($program)"
    keys a
    wait_for "Key: a"
    keys M-q
    wait_for "Key: Alt+Q"
    keys F2
    wait_for "Key: F2"
    [ "$(row 12)" = "$backdrop║           Key: F2                     ║" ] ||
        fail "row 12 is not the last key ($program)"
    keys C-Left
    wait_for "Key: Ctrl+Left"
    keys F2
    wait_for "Key: F2 "
    [ "$(row 12)" = "$backdrop║           Key: F2                     ║" ] ||
        fail "a longer key name was not blanked out ($program)"
    keys Escape
    status=$(wait_for_exit)
    [ "$status" = 0 ] || fail "exit status $status ($program)"
    tmx kill-server >/dev/null 2>&1 || true
done
echo "PASS"
