#!/usr/bin/env bash
# A terminal without colours is a monochrome display adapter: the intro stores white on black at
# once, says so, waits and draws the banner.
source "$(dirname "$0")/lib.sh"
# No "Pane is dead" line when the program ends: it would scroll the screen it left.
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"

start_program "$E2E_WORK" vt100 "$DAXO_BUILD_DIR/tools/daxointr"
wait_for "MDPA video card detected" 5
wait_for "DAXO is now configured for monochrome application." 5
[ "$(row 3)" = "        DAXO is now configured for monochrome application." ] || fail "row 3"
if screen_text | grep -q "Press <F1>"; then fail "F1 offered on a monochrome adapter"; fi
[ "$(od -An -tx1 "$E2E_WORK/CFGDAXO.DAT" | tr -d ' \n')" = 372c302c300d0a ] ||
    fail "file holds: $(od -An -tx1 "$E2E_WORK/CFGDAXO.DAT" 2>&1)"
status=$(wait_for_exit 15)
[ "$status" = 0 ] || fail "exit status $status"
[ "$(row 11)" = "                                  Loading  DAXO" ] || fail "no banner"
echo PASS
