#!/usr/bin/env bash
# The widget program of docs/using-screentools.md, taken from the guide itself and built against
# the toolkit installed into a temporary prefix: with the guide's pkg-config command line for the
# terminal, run in tmux, and with the Makefile of docs/dos-programs.md for DOS (with the test
# trace), run in DOSBox with keys typed into its window. Both take the same order: the list
# scrolled and a drink chosen by its letter, the cups typed (a letter refused with the bell), the
# message box answered Y, the order shown, Esc ending with status 0.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/guide_lib.sh"
build=${DAXO_BUILD_DIR:?}
source_dir=${DAXO_SOURCE_DIR:?}
cxx=${DAXO_CXX_COMPILER:-c++}
prefix=$E2E_WORK/prefix
project=$E2E_WORK/project

cmake --install "$build" --prefix "$prefix" --component screentools >"$E2E_WORK/install.log" ||
    fail "cannot install the package"
mkdir -p "$project/pc"
guide_block "file: widgets.cpp" >"$project/pc/widgets.cpp"
[ -s "$project/pc/widgets.cpp" ] || fail "the guide has no widgets.cpp"
command=$(guide_block "command: pkg-config")
[ -n "$command" ] || fail "the guide has no pkg-config command"
command=${command//hello_window/widgets}
pc_dir=$(dirname "$(find "$prefix" -name screentools.pc)")
(cd "$project/pc" && PKG_CONFIG_PATH="$pc_dir" CXX="$cxx" \
    bash -c "${command//c++ /\$CXX -Wall -Wextra -Wconversion -Werror }") >"$E2E_WORK/pc.log" 2>&1 ||
    { cat "$E2E_WORK/pc.log"; fail "the guide's widget program does not build"; }

program=$project/pc/widgets
start_program "$E2E_WORK" xterm-256color env LD_LIBRARY_PATH="$(dirname "$pc_dir")" "$program"
wait_for "Drinks"
wait_for "No order yet"
[ "$(row 4)" = "$(printf '%27s' '')│ Coffee                │" ] || fail "row 4 is not the first drink"
screen_text | grep -q "Milk" && fail "the list shows more than six drinks"
escapes=$(screen_escapes)
# tmux names only the attributes that change: the selection bright white on blue after the
# outline's black on white.
grep -qF $'\e[44m \e[97mCoffee' <<<"$(sed -n 4p <<<"$escapes")" ||
    fail "Coffee is not shown selected: $(sed -n 4p <<<"$escapes")"
grep -qF $'\e[47m│ Tea' <<<"$(sed -n 5p <<<"$escapes")" || fail "Tea is not black on white: $(sed -n 5p <<<"$escapes")"
keys End
wait_for "Ginger ale"
keys Home m m
wait_for "│ Mint tea"
keys Enter
wait_for "How many cups (1-99)?"
keys x 2 Enter
wait_for "12 x Mint tea"
wait_for "Order them?  Y / N"
keys y
wait_for "Ordered: 12 x Mint tea"
keys Escape
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status"
tmx kill-server >/dev/null 2>&1 || true

# DOS: the Makefile of the DOS guide, the product and a test build with the trace.
kit=$(find "$prefix" -type d -path '*/screentools/dos' | head -n 1)
[ -n "$kit" ] || skip "the package was built without the DOS kit"
makefile=$(guide_block "file: Makefile (widgets)" dos-programs.md)
[ -n "$makefile" ] || fail "the DOS guide has no Makefile for the widgets"
for variant in product trace; do
    mkdir -p "$project/$variant"
    cp "$project/pc/widgets.cpp" "$project/$variant/"
    printf '%s\n' "$makefile" >"$project/$variant/Makefile"
done
PKG_CONFIG_PATH="$pc_dir" make -C "$project/product" >"$E2E_WORK/make.log" 2>&1 ||
    { cat "$E2E_WORK/make.log"; fail "WIDGETS.COM does not build with make"; }
PKG_CONFIG_PATH="$pc_dir" make -C "$project/trace" SCREENTOOLS_DOS_TRACE=1 \
    >"$E2E_WORK/make-trace.log" 2>&1 ||
    { cat "$E2E_WORK/make-trace.log"; fail "the test build of WIDGETS.COM does not build"; }
[ -s "$project/product/WIDGETS.COM" ] || fail "make made no WIDGETS.COM"

DAXO_DOS_BUILD_DIR=$E2E_WORK/dosbox DAXO_GUIDE_PROGRAMS=$project/trace \
    python3 - "$source_dir/tests/dos" <<'PY' || fail "WIDGETS.COM in DOSBox"
import os
import sys

sys.path.insert(0, sys.argv[1])
from dosbox_run import DosRun, RunFailed

os.makedirs(os.environ["DAXO_DOS_BUILD_DIR"], exist_ok=True)


def check(condition, message, screen):
    if not condition:
        raise RunFailed(message + "\n" + str(screen))


run = DosRun("widgets", "WIDGETS", "vgaonly", keys=True, programs="DAXO_GUIDE_PROGRAMS")
passed = False
try:
    run.start()
    s = run.screen(run.wait_event("K", screen_has="No order yet"))
    # The list: its frame on columns 28-52 from row 3, Coffee selected (bright white on blue),
    # the others black on white, six at once with the arrow for more below.
    check(s.text(3, 28, 52) == "\u250c" + "\u2500" * 7 + " Drinks " + "\u2500" * 8 + "\u2510",
          "the list's top edge and title", s)
    check(s.text(4, 29, 51) == " Coffee" + " " * 16 and s.attr(4, 30) == 0x1F and
          s.attr(5, 30) == 0x70 and s.char(9, 52) == 0x19, "the list", s)
    check(s.attr(11, 31) == 0x08 and s.attr(4, 54) == 0x08, "the list's shadow", s)
    run.key("End")
    run.wait_event("K", screen_has="Ginger ale")
    run.key("Home", "m", "m", "Return")
    run.wait_event("K", screen_has="How many cups (1-99)?")
    run.key("x")
    run.wait_event("B")
    run.key("2", "Return")
    s = run.screen(run.wait_event("K", screen_has="Order them?  Y / N"))
    check(s.contains("12 x Mint tea"), "the question", s)
    run.key("y")
    s = run.screen(run.wait_event("K", screen_has="Ordered: 12 x Mint tea"))
    # The list again, at the drink chosen: scrolled to show it on its last row, with arrows
    # for more above and below.
    check(s.text(9, 29, 51) == " Mint tea" + " " * 14 and s.attr(9, 30) == 0x1F and
          s.text(4, 29, 51) == " Lemonade" + " " * 14 and s.char(4, 52) == 0x18 and
          s.char(9, 52) == 0x19, "the list again, at the drink chosen", s)
    run.key("Escape")
    end = run.wait_event("E")
    check(end.value == 0, f"end {end}", run.screen(end))
    check(run.finish() == 0, "exit status", "")
    passed = True
except RunFailed as failure:
    print("FAIL", failure)
finally:
    run.close(passed)
sys.exit(0 if passed else 1)
PY
echo "PASS"
