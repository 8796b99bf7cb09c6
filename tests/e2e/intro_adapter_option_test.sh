#!/usr/bin/env bash
# daxointr --adapter chooses the emulated adapter whatever the terminal can show: mda takes the
# monochrome branch on a colour terminal, vga the colour branch (F1 offer and dialogue) on a
# terminal without colours.
source "$(dirname "$0")/lib.sh"
# No "Pane is dead" line when the program ends: it would scroll the screen it left.
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"
intro="$DAXO_BUILD_DIR/tools/daxointr"
file_bytes() { od -An -tx1 "$E2E_WORK/CFGDAXO.DAT" 2>&1 | tr -d ' \n'; }

# A monochrome adapter on a colour terminal (the option abbreviated, its value after '=').
start_program "$E2E_WORK" xterm-256color "$intro" --adap=mda
wait_for "MDPA video card detected" 5
wait_for "DAXO is now configured for monochrome application." 5
if screen_text | grep -q "Press <F1>"; then fail "F1 offered on a monochrome adapter"; fi
[ "$(file_bytes)" = 372c302c300d0a ] || fail "file holds: $(file_bytes)"
status=$(wait_for_exit 15)
[ "$status" = 0 ] || fail "mda: exit status $status"
[ "$(row 11)" = "                                  Loading  DAXO" ] || fail "mda: no banner"
tmx kill-session -t e2e
rm "$E2E_WORK/CFGDAXO.DAT"

# A colour VGA on a terminal without colours: the offer, the dialogue and the file.
start_program "$E2E_WORK" vt100 "$intro" --adapter vga
wait_for "ColorVGA video card detected" 5
wait_for "Press <F1> key to change setup colours" 5
if screen_text | grep -q "configured for monochrome"; then fail "vga took the monochrome branch"; fi
[ ! -e "$E2E_WORK/CFGDAXO.DAT" ] || fail "vga: a file was written before F1"
keys F1
wait_for "Please select Foreground (text) colour (0-15):" 5
keys 7 Enter
wait_for "Please select Background colour (0-7):" 5
keys 1 Enter
status=$(wait_for_exit 10)
[ "$status" = 0 ] || fail "vga: exit status $status"
[ "$(file_bytes)" = 372c312c300d0a ] || fail "vga: file holds $(file_bytes)"
[ "$(row 11)" = "                                  Loading  DAXO" ] || fail "vga: no banner"
echo PASS
