#!/usr/bin/env bash
# The intro in a colour terminal without any key: the F1 offer, then the loading banner after
# the wait; no configuration file is written and the exit status is 0.
source "$(dirname "$0")/lib.sh"
# No "Pane is dead" line when the program ends: it would scroll the screen it left.
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"

start_program "$E2E_WORK" xterm-256color "$DAXO_BUILD_DIR/tools/daxointr"
wait_for "ColorVGA video card detected" 5
[ "$(row 1)" = "                  ColorVGA video card detected" ] || fail "row 1: $(row 1)"
[ "$(row 2)" = "                  Press <F1> key to change setup colours" ] || fail "row 2: $(row 2)"

status=$(wait_for_exit 15)
[ "$status" = 0 ] || fail "exit status $status"
[ "$(row 11)" = "                                  Loading  DAXO" ] || fail "row 11: $(row 11)"
[ "$(row 12)" = "                                   Please wait" ] || fail "row 12: $(row 12)"
for r in 1 2 3 9 10 13 14 25; do
    [ -z "$(row $r)" ] || fail "row $r not blank: $(row $r)"
done
[ "$(tmx display-message -p -t e2e '#{cursor_y},#{cursor_x}')" = 13,0 ] ||
    fail "cursor not at row 14, column 1"
# "Please wait" blinks, "Loading  DAXO" does not.
screen_escapes | sed -n 12p | grep -qE $'\e\\[[0-9;]*5[;m]' || fail "row 12 does not blink"
if screen_escapes | sed -n 11p | grep -qE $'\e\\[[0-9;]*5[;m]'; then
    fail "row 11 blinks"
fi
[ ! -e "$E2E_WORK/CFGDAXO.DAT" ] || fail "a configuration file was written"
echo PASS
