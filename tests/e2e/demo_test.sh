#!/usr/bin/env bash
# The toolkit demo in a real terminal: its windows are drawn, the Alt+key decoder and the shift
# state follow the keys pressed, the pop-up goes away leaving the screen as it was, Esc quits
# with status 0 and Ctrl+C or Ctrl+Break with 130, leaving a cleared terminal to the shell.
source "${DAXO_SOURCE_DIR:?}/tests/e2e/lib.sh"
demo="${DAXO_BUILD_DIR:?}/tools/screendemo"
[ -x "$demo" ] || fail "no screendemo in $DAXO_BUILD_DIR/tools"

start_program "$E2E_WORK" xterm-256color "$demo"
wait_for "Shift state at the last key"
wait_for "Alt+key decoder"
wait_for "Key log"
screen_text | grep -q "video card: ColorVGA" || fail "the title names no colour VGA"
# Single-line and double-line outlines, and the drop shadows: row 13, below both windows, is
# desktop (blue) except for the shadows' black.
screen_text | grep -q "┌" || fail "no single-line window"
screen_text | grep -q "╔" || fail "no double-line window"
screen_escapes | sed -n 13p | grep -q $'\e\[40m' || fail "no shadow below the windows"
screen_escapes | sed -n 13p | grep -q $'\e\[44m' || fail "no desktop beside the shadows"
wait_for "3  Alt          -"

keys M-q
wait_for 'AltKeyChar   "Q"'
wait_for "3  Alt          held"
keys M-7
wait_for 'AltKeyChar   "7"'
keys M-=
wait_for 'AltKeyChar   "="'
# The log scrolls: the older key moved up a line above the newest one.
log=$(screen_text | grep -n "key string [0-9A-F][0-9A-F]" | cut -d: -f1 | tr '\n' ' ')
[ "$(echo "$log" | wc -w)" -eq 3 ] || fail "the log does not hold the three keys: $log"
row_q=$(screen_text | grep -n 'AltKeyChar "Q"' | cut -d: -f1)
row_eq=$(screen_text | grep -n 'AltKeyChar "="' | cut -d: -f1)
[ "$row_eq" = 20 ] || fail "the newest key is not on the log's last line (row $row_eq)"
[ "$row_q" = 18 ] || fail "the first key did not move up two lines (row $row_q)"

# A key that is no Alt combination decodes to nothing.
keys F9
wait_for 'Key string   00 43'
wait_for 'AltKeyChar   ""'
wait_for "3  Alt          -"

# Insert toggles its state in the BIOS shift flags.
keys IC
wait_for "7  Insert       on"
keys IC
wait_for "7  Insert       -"

# The terminal keeps whatever foreground a blank was drawn with (it cannot be seen), so the
# screen is compared by its characters and by its backgrounds.
backgrounds() { screen_escapes | sed -E 's/\x1b\[(3[0-7]|9[0-7]|39)m//g'; }
before_text=$(screen_text)
before_colours=$(backgrounds)
keys F2
wait_for "This pop-up covers a saved region."
keys F2
for ((i = 0; i < 100; i++)); do
    [ "$(screen_text)" = "$before_text" ] && break
    sleep 0.05
done
[ "$(screen_text)" = "$before_text" ] || fail "closing the pop-up did not give back the text"
[ "$(backgrounds)" = "$before_colours" ] || fail "closing the pop-up did not give back the colours"

# The widgets, each answered in a message box, and the screen as it was after them.
keys F3
wait_for "Colours"
wait_for "Black"
keys Down Down Enter
wait_for "You chose Green, number 2"
keys Enter
keys F3
wait_for "Colours"
keys End
wait_for "Bright White"
screen_text | grep -q "Black" && fail "the list did not scroll to its end"
keys Escape
wait_for "No colour chosen (Esc)."
keys Enter
keys F4
wait_for "A year, digits only:"
keys C-u 2 x 0 2 4 Enter
wait_for "The year typed: 2024"
keys Enter
keys F5
wait_for "Do you like it?"
keys y
wait_for "Glad to hear it."
keys Enter
for ((i = 0; i < 100; i++)); do
    [ "$(screen_text)" = "$before_text" ] && break
    sleep 0.05
done
[ "$(screen_text)" = "$before_text" ] || fail "the widgets did not give back the text"
[ "$(backgrounds)" = "$before_colours" ] || fail "the widgets did not give back the colours"

keys Escape
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status"
tmx kill-session -t e2e

# Each key that ends the demo, from a shell as a user starts it: the terminal is cleared, the
# status follows on the first row and the prompt on the second, with the cursor shown after
# it, and the shell reads a typed line again as usual (echo and line editing back).
while read -r key expected; do
    start_program "$E2E_WORK" xterm-256color "env PS1='demo-shell\$ ' sh"
    wait_for 'demo-shell$'
    keys "$demo; echo status=\$?" Enter
    wait_for "Shift state at the last key"
    keys "$key"
    wait_for "status=$expected"
    wait_for 'demo-shell$'
    [ "$(row 1)" = "status=$expected" ] || fail "$key: row 1 is '$(row 1)'"
    [ "$(row 2)" = 'demo-shell$' ] || fail "$key: the prompt is not on row 2"
    # Cleared in the terminal's own colours: no cell keeps a colour the demo drew with.
    [ -z "$(screen_text | sed -n '3,$p' | tr -d ' \n')" ] || fail "$key: the screen was not cleared"
    ! screen_escapes | grep -q $'\e\\[' || fail "$key: cells keep the demo's colours"
    [ "$(tmx display -p -t e2e '#{cursor_flag} #{cursor_x},#{cursor_y}')" = "1 12,1" ] ||
        fail "$key: cursor $(tmx display -p -t e2e '#{cursor_flag} #{cursor_x},#{cursor_y}')"
    keys "echo typed-\$((40 + 2))" Enter
    wait_for "typed-42"
    [ "$(row 2)" = 'demo-shell$ echo typed-$((40 + 2))' ] && [ "$(row 3)" = typed-42 ] ||
        fail "$key: the typed line was not echoed"
    tmx kill-session -t e2e
done <<KEYS
Escape 0
C-c 130
C-\\ 130
KEYS
echo "demo: ok"
