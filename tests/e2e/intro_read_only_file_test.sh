#!/usr/bin/env bash
# A read-only CFGDAXO.DAT: after the dialogue the program reports the error on the screen, asks
# for a key, ends with status 1 and leaves the file as it was.
source "$(dirname "$0")/lib.sh"
# No "Pane is dead" line when the program ends: it would scroll the screen it left.
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"

printf '15,1,0\r\n' >"$E2E_WORK/CFGDAXO.DAT"
chmod 0444 "$E2E_WORK/CFGDAXO.DAT"
before=$(od -An -tx1 "$E2E_WORK/CFGDAXO.DAT")

start_program "$E2E_WORK" xterm-256color "$DAXO_BUILD_DIR/tools/daxointr"
wait_for "Press <F1>" 5
keys F1
wait_for "Please select Foreground" 5
keys 7 Enter
wait_for "Please select Background" 5
keys 1 Enter
wait_for "Path/File access error in module DAXOINTR at address 0003:0001" 5
wait_for "Hit any key to return to system" 5
program_ended && fail "ended without waiting for a key"
# The prompt's short pause swallows keys on their way: press until one is taken.
for _ in $(seq 50); do
    keys Space
    sleep 0.1
    program_ended && break
done
status=$(wait_for_exit 10)
[ "$status" = 1 ] || fail "exit status $status"
[ "$(od -An -tx1 "$E2E_WORK/CFGDAXO.DAT")" = "$before" ] || fail "the file changed"
[ "$(ls -A "$E2E_WORK")" = CFGDAXO.DAT ] || fail "left behind: $(ls -A "$E2E_WORK")"
if screen_text | grep -q "Loading"; then fail "the banner was drawn after the error"; fi
echo PASS
