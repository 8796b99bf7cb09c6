# The console in a real terminal: colours, code page 437 glyphs and the last cell of the screen on
# a colour terminal; attributes on a terminal without colours; the end status; and what the
# program writes when its output or input is not the terminal (in UTF-8, or ASCII under a locale
# without it).
source "$DAXO_SOURCE_DIR/tests/e2e/lib.sh"
probe="$DAXO_BUILD_DIR/tests/console_probe"

start_probe() { start_program "$E2E_WORK" "$@"; }
exit_status() { wait_for_exit 15; }

restart() { tmx kill-session -t e2e >/dev/null 2>&1 || true; }

# Colour terminal.
start_probe xterm-256color "$probe" 30
wait_for "Press a key"
[ "$(row 1)" = "Yellow on blue" ] || fail "row 1: $(row 1)"
[ "$(row 4)" = "Box ╔═╗ ☺ ░▒▓█" ] || fail "row 4: $(row 4)"
[ "$(row 25)" = "$(printf '%69s' '')bottom-end" ] || fail "row 25: $(row 25)"
[ "$(row 2)" = "Light green on black" ] || fail "row 2 (the screen scrolled?): $(row 2)"
escapes=$(screen_escapes)
line1=$(sed -n 1p <<<"$escapes")
line3=$(sed -n 3p <<<"$escapes")
has_sgr "$line1" 93 && has_sgr "$line1" 44 || fail "row 1 not yellow on blue: $line1"
has_sgr "$line3" 5 && has_sgr "$line3" 91 && has_sgr "$line3" 41 ||
    fail "row 3 not blinking light red on red: $line3"
keys x
wait_for "Done"
status=$(exit_status)
[ "$status" = 0 ] || fail "exit status: $status"

# A terminal without colours: a monochrome adapter, bold for the intensity bit, blink.
restart
start_probe vt100 "$probe" 30
wait_for "Press a key"
[ "$(row 4)" = "Box ╔═╗ ☺ ░▒▓█" ] || fail "mono row 4: $(row 4)"
escapes=$(screen_escapes)
line1=$(sed -n 1p <<<"$escapes")
line3=$(sed -n 3p <<<"$escapes")
has_sgr "$line1" 1 || fail "mono row 1 not bright: $line1"
! grep -qE '^(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;|$)' <<<"$(sgr_parameters "$escapes")" ||
    fail "colours on a mono terminal"
has_sgr "$line3" 5 || fail "mono row 3 not blinking: $line3"
keys Enter
wait_for "Done"
[ "$(exit_status)" = 0 ] || fail "mono exit status"

# Standard output not a terminal: plain text only, the final screen as lines.
restart
start_probe xterm-256color "$probe" 1 \>out.txt
[ "$(exit_status)" = 0 ] || fail "redirected exit status"
[ "$(wc -l <"$E2E_WORK/out.txt")" = 25 ] || fail "not 25 lines: $(cat -A "$E2E_WORK/out.txt")"
! grep -q $'\e' "$E2E_WORK/out.txt" || fail "escape sequences in redirected output"
[ "$(sed -n 4p "$E2E_WORK/out.txt")" = "Box ╔═╗ ☺ ░▒▓█" ] || fail "redirected row 4"
[ "$(sed -n 6p "$E2E_WORK/out.txt")" = "Done" ] || fail "redirected row 6"
# ... and where the locale's character set is not UTF-8, the nearest ASCII.
restart
start_probe xterm-256color LC_ALL=C "$probe" 1 \>out.txt
[ "$(exit_status)" = 0 ] || fail "redirected exit status without UTF-8"
[ "$(sed -n 4p "$E2E_WORK/out.txt")" = "Box +-+ @ ####" ] || fail "redirected row 4 without UTF-8"

# Standard input not a terminal and a wait for a key that can never come: a clear message and
# status 3, not a hang.
restart
start_probe xterm-256color "$probe" key \</dev/null
status=$(exit_status)
[ "$status" = 3 ] || fail "status without a possible key: $status"
wait_for "standard input is not a terminal"

# The fatal-error report appears on the screen, and a key ends the program.
restart
start_probe xterm-256color "$probe" fatal
wait_for "Hit any key to return to system"
wait_for "Illegal function call in module PROBE"
for _ in 1 2 3 4 5 6 7 8 9 10; do
    keys x
    sleep 0.2
    program_ended && break
done
status=$(exit_status)
[ "$status" = 1 ] || fail "fatal error status: $status"
echo "terminal console: ok"
