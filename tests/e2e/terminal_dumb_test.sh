#!/usr/bin/env bash
# TERM=dumb cannot place the cursor: the interactive demo says so and ends with status 1 at once,
# without taking keys for a screen no one sees; standard output that is no terminal still gets
# the final screen as plain text (the demo's own, cleared at its end).
source "$(dirname "$0")/lib.sh"
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"

start_program "$E2E_WORK" dumb "$DAXO_BUILD_DIR/tools/screendemo"
wait_for "to show the screen" 5
status=$(wait_for_exit 5)
[ "$status" = 1 ] || fail "exit status $status"
[ "$(screen_text | grep -c .)" = 1 ] || fail "more than the one line of the message"
screen_text | grep -qF "screendemo: the terminal (TERM=dumb) cannot place the cursor to show the screen" ||
    fail "the message does not name the program and the terminal"

# Into a file, Esc quits as usual and the final screen is there as its 25 lines of text.
tmx kill-server 2>/dev/null || true
start_program "$E2E_WORK" dumb "$DAXO_BUILD_DIR/tools/screendemo" ">$E2E_WORK/screen.txt"
sleep 0.5
keys Escape
status=$(wait_for_exit 10)
[ "$status" = 0 ] || fail "into a file: exit status $status"
[ "$(grep -c "" "$E2E_WORK/screen.txt")" = 25 ] || fail "into a file: no final screen"
echo PASS
