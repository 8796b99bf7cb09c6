# Keys that come in one burst are all taken, in order, however many find the 15-key BIOS buffer
# full: the line editor keeps the first 255 characters of an entry, sounds the bell for each one
# beyond, and takes the Enter that follows. In pcsim a key script of 300 characters at one tick;
# in a real terminal a paste of 10,000 characters.
source "$(dirname "$0")/lib.sh"
pcsim="$DAXO_BUILD_DIR/tools/pcsim"

# "1", 253 blanks and "4" make 255 characters that read as 14; any digit kept beyond them would
# make the number too large.
entry() { printf '1%253s4' ''; printf '9%.0s' $(seq "$1"); }

# pcsim: all 300 at tick 20, then Enter; then "1" and Enter for the background.
mkdir "$E2E_WORK/sim"
out=$(cd "$E2E_WORK/sim" && "$pcsim" --trace --keys "@1 F1 @20 \"$(entry 45)\" Enter \"1\" Enter") ||
    fail "pcsim ended with status $?"
[ "$(grep -c ' beep$' <<<"$out")" = 45 ] ||
    fail "pcsim: $(grep -c ' beep$' <<<"$out") bells for the 45 characters beyond 255"
grep -q 'file written: 31 34 2C 31 2C 30 0D 0A$' <<<"$out" || fail "pcsim: wrong file: $out"

# The terminal: a paste of 10,000 characters, then Enter as a key of its own.
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"
entry 9745 >"$E2E_WORK/paste.txt"
[ "$(wc -c <"$E2E_WORK/paste.txt")" = 10000 ] || fail "the paste is not 10,000 characters"
start_program "$E2E_WORK" xterm-256color "$DAXO_BUILD_DIR/tools/daxointr"
wait_for "Press <F1>" 5
keys F1
wait_for "Please select Foreground (text) colour (0-15):" 5
tmx load-buffer "$E2E_WORK/paste.txt"
tmx paste-buffer -t e2e
keys Enter
wait_for "Please select Background colour (0-7):" 60
keys 1 Enter
wait_for "Loading  DAXO" 10
[ "$(wait_for_exit)" = 0 ] || fail "daxointr did not end with status 0"
[ "$(od -An -c "$E2E_WORK/CFGDAXO.DAT" | tr -s ' ')" = " 1 4 , 1 , 0 \r \n" ] ||
    fail "CFGDAXO.DAT: $(od -An -c "$E2E_WORK/CFGDAXO.DAT")"
echo PASS
