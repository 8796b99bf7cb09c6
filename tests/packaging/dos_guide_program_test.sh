#!/usr/bin/env bash
# The program of docs/dos-programs.md, taken from the guide itself, built against the toolkit
# installed into a temporary prefix: with the guide's CMakeLists.txt (the terminal program and
# HELLO.COM, and the guide's test build HELLOT.COM) and with its Makefile, which must give the
# same HELLO.COM byte for byte (and which says what is missing where pkg-config finds no kit).
# The terminal program from the same source runs in tmux, HELLOT.COM with the installed
# screentools-dos-run as the guide's own test runs it, and in DOSBox step by step with keys typed
# into its window: the shadowed window cell by cell, Alt+H shown, F5 (no Alt key) not, Esc ending
# with status 0.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/guide_lib.sh"
build=${DAXO_BUILD_DIR:?}
source_dir=${DAXO_SOURCE_DIR:?}
cxx=${DAXO_CXX_COMPILER:-c++}
prefix=$E2E_WORK/prefix
project=$E2E_WORK/project

cmake --install "$build" --prefix "$prefix" --component screentools >"$E2E_WORK/install.log" ||
    fail "cannot install the package"
kit=$(find "$prefix" -type d -path '*/screentools/dos' | head -n 1)
[ -n "$kit" ] || skip "the package was built without the DOS kit"
mkdir -p "$project"
for file in hello_window.cpp CMakeLists.txt Makefile; do
    guide_block "file: $file" dos-programs.md >"$project/$file"
    [ -s "$project/$file" ] || fail "the guide has no $file"
done
test_build=$(guide_block "file: CMakeLists.txt (test build)" dos-programs.md)
[ -n "$test_build" ] || fail "the guide has no test build"
printf '%s\n' "$test_build" >>"$project/CMakeLists.txt"

generator=()
[ -n "${DAXO_GENERATOR:-}" ] && generator=(-G "$DAXO_GENERATOR")
cmake -S "$project" -B "$project/build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_PREFIX_PATH="$prefix" >"$E2E_WORK/configure.log" 2>&1 ||
    { cat "$E2E_WORK/configure.log"; fail "the guide's CMakeLists.txt does not configure"; }
cmake --build "$project/build" >"$E2E_WORK/build.log" 2>&1 ||
    { cat "$E2E_WORK/build.log"; fail "the guide's programs do not build with CMake"; }
for program in hello_window HELLO.COM HELLOT.COM; do
    [ -s "$project/build/$program" ] || fail "CMake made no $program"
done
grep -q "HELLO.COM: [0-9]* bytes" "$E2E_WORK/build.log" || fail "the build does not say the size"

# The same source in the terminal: the window, Alt+H shown, Esc ending with status 0.
start_program "$E2E_WORK" xterm-256color "$project/build/hello_window"
wait_for "Hello, DOS!"
[ "$(row 12)" = "$(printf '%19s' '')║     Alt+letter: ?   Esc: the end      ║" ] ||
    fail "row 12 of the terminal program is '$(row 12)'"
keys M-h
wait_for "Alt+letter: H"
keys Escape
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "the terminal program's exit status $status"
tmx kill-server >/dev/null 2>&1 || true

mkdir -p "$project/make"
cp "$project/hello_window.cpp" "$project/Makefile" "$project/make/"
# Where pkg-config finds no kit, the guide's Makefile says so, and what to do.
if out=$(PKG_CONFIG_LIBDIR=$E2E_WORK/no-packages PKG_CONFIG_PATH= make -C "$project/make" 2>&1); then
    fail "the guide's Makefile built without the kit: $out"
fi
grep -q "the screentools DOS kit was not found.*PKG_CONFIG_PATH" <<<"$out" ||
    fail "the guide's Makefile without the kit says: $out"
pc_dir=$(dirname "$(find "$prefix" -name screentools.pc)")
PKG_CONFIG_PATH="$pc_dir" make -C "$project/make" >"$E2E_WORK/make.log" 2>&1 ||
    { cat "$E2E_WORK/make.log"; fail "the guide's program does not build with make"; }
cmp "$project/build/HELLO.COM" "$project/make/HELLO.COM" ||
    fail "make and CMake made different HELLO.COM"

# The guide's test of HELLOT.COM, with the installed runner, as the guide runs it; then a run
# of the runner that must fail (F5 shows no letter).
guide_block "file: dos_test.sh" dos-programs.md >"$project/dos_test.sh"
[ -s "$project/dos_test.sh" ] || fail "the guide has no dos_test.sh"
runner_path=$(dirname "$(find "$prefix" -name screentools-dos-run)")
[ -x "$runner_path/screentools-dos-run" ] || fail "the package has no screentools-dos-run"
(cd "$project" && PATH=$runner_path:$PATH sh dos_test.sh) || fail "the guide's dos_test.sh"
out=$(cd "$project" && "$runner_path/screentools-dos-run" --keys 'Alt+Q F5 Esc' build/HELLOT.COM) ||
    fail "the runner's status $? for HELLOT.COM"
[ "$(sed -n 12p <<<"$out")" = "$(printf '%19s' '')║     Alt+letter:     Esc: the end      ║" ] ||
    fail "the runner's screen after F5: $out"

DAXO_DOS_BUILD_DIR=$E2E_WORK/dosbox DAXO_GUIDE_PROGRAMS=$project/build \
    python3 - "$source_dir/tests/dos" <<'PY' || fail "HELLOT.COM in DOSBox"
import os
import sys

sys.path.insert(0, sys.argv[1])
from dosbox_run import DosRun, RunFailed

os.makedirs(os.environ["DAXO_DOS_BUILD_DIR"], exist_ok=True)


def check(condition, message, screen):
    if not condition:
        raise RunFailed(message + "\n" + str(screen))


run = DosRun("guide", "HELLOT", "vgaonly", keys=True, programs="DAXO_GUIDE_PROGRAMS")
passed = False
try:
    run.start()
    s = run.screen(run.wait_event("K", screen_has="Hello, DOS!"))
    check(s.text(10, 35, 45) == "Hello, DOS!" and s.attr(10, 35) == 0x70, "the greeting", s)
    check(s.text(12, 26, 53) == "Alt+letter: ?   Esc: the end", "the key line", s)
    # The window: double line, black on white, on a bright white on blue backdrop; its shadow
    # (grey on black) two columns wide to the right from row 9 and a row below from column 22.
    check(s.char(8, 20) == 0xC9 and s.char(8, 60) == 0xBB and s.char(14, 20) == 0xC8 and
          s.char(14, 60) == 0xBC and s.text(8, 21, 59) == "\u2550" * 39, "the outline", s)
    check(all(s.attr(r, c) == 0x70 for r in range(8, 15) for c in range(20, 61)),
          "the window black on white", s)
    shadow = {(r, c) for r in range(9, 16) for c in range(22, 63) if r == 15 or c > 60}
    check(all((s.attr(r, c) == 0x08) == ((r, c) in shadow) for r in range(1, 26)
              for c in range(1, 81) if not (8 <= r <= 14 and 20 <= c <= 60)),
          "the shadow, and only there", s)
    check(s.attr(1, 1) == 0x1F and s.attr(16, 22) == 0x1F and s.attr(9, 63) == 0x1F and
          s.attr(8, 61) == 0x1F, "the backdrop", s)
    for key, shown in (("alt+h", "H"), ("F5", " "), ("alt+q", "Q")):
        run.key(key)
        try:
            s = run.screen(run.wait_event(
                "K", screen_has=lambda screen, shown=shown: screen.text(12, 38, 38) == shown))
        except RunFailed as failure:
            raise RunFailed(f"{key} did not show {shown!r}: {failure}")
        check(s.text(12, 26, 53) == f"Alt+letter: {shown}   Esc: the end", f"after {key}", s)
    run.key("Escape")
    end = run.wait_event("E")
    check(end.value == 0, f"end {end}", run.screen(end))
    check(run.screen(end).text(12, 26, 53) == "Alt+letter: Q   Esc: the end",
          "the screen kept at the end", run.screen(end))
    status = run.finish()
    check(status == 0, f"exit status {status}", "")
    passed = True
except RunFailed as failure:
    print("FAIL", failure)
finally:
    run.close(passed)
sys.exit(0 if passed else 1)
PY
echo "PASS"
