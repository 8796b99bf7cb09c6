#!/usr/bin/env bash
# A program's structure misused, in a real terminal: a runInTerminal inside the running program
# is the running program's fatal error (its report, "Hit any key", status 1), and a console call
# once runInTerminal has returned ends the process with the reason on standard error and status
# 70, never an exception that nothing catches.
source "$(dirname "$0")/lib.sh"

program="$DAXO_BUILD_DIR/tests/program_structure"
[ -x "$program" ] || fail "no program at $program"

start_program "$E2E_WORK" xterm-256color "$program" nested
wait_for "Illegal function call in module OUTER at address 0040:0001"
screen_text | grep -qF "the outer program runs" || fail "the outer program's text is gone"
! screen_text | grep -qF "the inner program runs" || fail "the inner program ran"
wait_for "Hit any key to return to system"
sleep 0.5 # past the pause that empties the keyboard buffer
keys x
status=$(wait_for_exit)
[ "$status" = 1 ] || fail "the nested run ended with status $status"
tmx kill-server >/dev/null 2>&1 || true

start_program "$E2E_WORK" xterm-256color "$program after 2>$E2E_WORK/stderr.txt"
status=$(wait_for_exit)
[ "$status" = 70 ] || fail "the call after the run ended with status $status"
grep -qF "a console or toolkit routine was called while no program runs" "$E2E_WORK/stderr.txt" ||
    fail "standard error holds: $(cat "$E2E_WORK/stderr.txt")"
! grep -qi "terminate\|logic_error\|abort" "$E2E_WORK/stderr.txt" ||
    fail "an uncaught exception: $(cat "$E2E_WORK/stderr.txt")"
echo "PASS"
