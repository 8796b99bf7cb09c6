#!/usr/bin/env bash
# A shadowed double-line window drawn by the toolkit in a real terminal: its outline, its text
# and the shadow's colours as tmux shows them, then a key ends the program with status 0.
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
# tmux marks the pane dead when its terminal closes, a moment before it has the exit status.
for ((i = 0; i < 40 && ${#status} == 0; i++)); do
    sleep 0.05
    status=$(tmx display-message -p -t e2e '#{pane_dead_status}')
done
[ "$status" = 0 ] || fail "exit status $status"
echo "PASS"
