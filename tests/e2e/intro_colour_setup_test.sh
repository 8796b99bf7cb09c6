#!/usr/bin/env bash
# F1 during the offer opens the colour setup dialogue: an out-of-range text colour gets the bell
# and the prompt again, an unreadable one "Redo from start", and 7 on 1 is stored as the seven
# bytes 37 2C 31 2C 30 0D 0A.
source "$(dirname "$0")/lib.sh"
# No "Pane is dead" line when the program ends: it would scroll the screen it left.
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"

start_program "$E2E_WORK" xterm-256color "$DAXO_BUILD_DIR/tools/daxointr"
tmx set-option -g monitor-bell on
tmx set-option -g bell-action any
wait_for "Press <F1>" 5
keys F1
wait_for "Please select Foreground (text) colour (0-15):" 5
[ "$(row 1)" = "                              DAXO  Setup  Colours" ] || fail "title: $(row 1)"
[ "$(row 3)" = "      0=Black        4=Red         8=Grey              12=Light Red" ] ||
    fail "table: $(row 3)"
[ "$(row 9)" = "                    Background = 1 (blue)" ] || fail "row 9: $(row 9)"

bell() { tmx display-message -p -t e2e '#{window_bell_flag}'; }
[ "$(bell)" = 0 ] || fail "bell before any entry"
keys 1 6 Enter
wait_for_row() {
    local n=$1 text=$2 i
    for ((i = 0; i < 100; i++)); do
        [ "$(row "$n")" = "$text" ] && return 0
        sleep 0.05
    done
    fail "row $n never became: $text"
}
wait_for_row 13 "    Please select Foreground (text) colour (0-15):"
[ "$(row 12)" = "    Please select Foreground (text) colour (0-15): 16" ] || fail "row 12: $(row 12)"
[ "$(bell)" = 1 ] || fail "no bell for 16"

keys x y Enter
wait_for "Redo from start" 5
keys 7 Enter
wait_for "Please select Background colour (0-7):" 5
keys 1 Enter

status=$(wait_for_exit 10)
[ "$status" = 0 ] || fail "exit status $status"
[ "$(row 11)" = "                                  Loading  DAXO" ] || fail "no banner"
[ "$(od -An -tx1 "$E2E_WORK/CFGDAXO.DAT" | tr -d ' \n')" = 372c312c300d0a ] ||
    fail "file holds: $(od -An -tx1 "$E2E_WORK/CFGDAXO.DAT")"
echo PASS
