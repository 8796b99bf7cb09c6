#!/usr/bin/env bash
# A character key during the F1 offer ends it and leads to the banner: no dialogue, no file.
source "$(dirname "$0")/lib.sh"
# No "Pane is dead" line when the program ends: it would scroll the screen it left.
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"

start_program "$E2E_WORK" xterm-256color "$DAXO_BUILD_DIR/tools/daxointr"
wait_for "Press <F1>" 5
keys x
status=$(wait_for_exit 10)
[ "$status" = 0 ] || fail "exit status $status"
[ "$(row 11)" = "                                  Loading  DAXO" ] || fail "no banner"
if screen_text | grep -q "Setup  Colours"; then fail "the dialogue opened"; fi
[ ! -e "$E2E_WORK/CFGDAXO.DAT" ] || fail "a configuration file was written"
echo PASS
