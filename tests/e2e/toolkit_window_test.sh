#!/usr/bin/env bash
# A shadowed double-line window drawn by the toolkit in a real terminal: its outline, its text
# and the shadow's colours as tmux shows them, then a key ends the program with status 0; on a
# terminal without UTF-8 the same window in the terminal's line graphics.
source "$(dirname "$0")/lib.sh"

program="$DAXO_BUILD_DIR/tests/draw_window"
[ -x "$program" ] || fail "no program at $program"

repeat() { # repeat TEXT COUNT
    local out="" i
    for ((i = 0; i < $2; i++)); do out+=$1; done
    printf '%s' "$out"
}
shade=$(repeat '░' 9)
rest=$(repeat '░' 50)
inside=$(repeat ' ' 19)
line=$(repeat '═' 19)
esc=$'\e'
shadowColour="$esc[90m$esc[40m" # grey on black
backdrop="$esc[36m$esc[44m"     # cyan on blue
window="$esc[97m$esc[41m"       # bright white on red

start_program "$E2E_WORK" xterm-256color "$program"
wait_for "Press a key"

expect_row() { # expect_row N TEXT
    [ "$(row "$1")" = "$2" ] || fail "row $1 is not: $2"
}
expect_row 4 "$(repeat '░' 80)"
expect_row 5 "$shade╔$line╗$rest"
for r in 6 7 9 10 11; do
    expect_row "$r" "$shade║$inside║$rest"
done
expect_row 8 "$shade║  Shadowed window  ║$rest"
expect_row 12 "$shade╚$line╝$rest"
expect_row 13 "$(repeat '░' 80)"
expect_row 24 "Press a key"

# Colours: the window in its colours, the recoloured word, and the shadow two columns wide to
# the right (from row 6) and one row below (columns 12-32) in grey on black, keeping the backdrop.
escapes=$(screen_escapes)
escape_row() { sed -n "${1}p" <<<"$escapes"; }
grep -qF "$shade$window╔$line╗$backdrop" <<<"$(escape_row 5)" ||
    fail "row 5 is not a window edge without shadow"
grep -qF "║$shadowColour░░$backdrop" <<<"$(escape_row 6)" || fail "no shadow right of row 6"
grep -qF "╝$shadowColour░░$backdrop" <<<"$(escape_row 12)" || fail "no shadow right of row 12"
grep -qF "$(repeat '░' 11)$shadowColour$(repeat '░' 21)$backdrop" <<<"$(escape_row 13)" ||
    fail "no shadow below the window"
grep -qF "$esc[93mShadowed $esc[97mwindow" <<<"$(escape_row 8)" || fail "word not recoloured"

keys x
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status"

# A terminal that does not take UTF-8 (LC_ALL=C): the lines and shades go through its alternate
# character set as terminfo gives it (xterm's: l q k x m j, and a for the shades), double lines as
# single ones, and no byte of UTF-8 reaches it.
tmx kill-server
start_program "$E2E_WORK" xterm-256color LC_ALL=C "$program"
wait_for "Press a key"
expect_row 4 "$(repeat a 80)"
expect_row 5 "$(repeat a 9)l$(repeat q 19)k$(repeat a 50)"
expect_row 8 "$(repeat a 9)x  Shadowed window  x$(repeat a 50)"
expect_row 12 "$(repeat a 9)m$(repeat q 19)j$(repeat a 50)"
# tmux marks the cells in the alternate set with SO and SI.
grep -qF $'\x0e' <<<"$(screen_escapes)" || fail "no cell in the alternate character set"
! LC_ALL=C grep -q $'[\x80-\xff]' <<<"$(screen_text)" || fail "UTF-8 on a terminal without it"
keys x
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status without UTF-8"
echo "PASS"
