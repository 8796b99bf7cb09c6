#!/usr/bin/env bash
# A terminal type that terminfo does not know or does not set up (the generic unknown and
# ibm327x), or that is missing, empty or no plain name, is taken as an ANSI colour terminal: the
# intro offers the colour setup (it does not store white on black without asking), and a
# configuration file already there stays as it was.
source "$(dirname "$0")/lib.sh"
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"

long=$(printf 'x%.0s' $(seq 5000))
for term in no-such-terminal unknown ibm327x '' ../../etc/passwd "$long" unset; do
    label=${term:0:20}
    printf '9,1,0\r\n' >"$E2E_WORK/CFGDAXO.DAT"
    tmx kill-server 2>/dev/null || true
    if [ "$term" = unset ]; then
        start_program "$E2E_WORK" xterm env -u TERM "$DAXO_BUILD_DIR/tools/daxointr"
    else
        start_program "$E2E_WORK" "'$term'" "$DAXO_BUILD_DIR/tools/daxointr"
    fi
    wait_for "Press <F1> key to change setup colours" 5
    [ "$(row 1)" = "                  ColorVGA video card detected" ] ||
        fail "TERM=$label: row 1 is: $(row 1)"
    # Enter ends the offer; it is no character that would be handed back to a shell.
    keys Enter
    wait_for "Loading  DAXO" 5
    status=$(wait_for_exit 10)
    [ "$status" = 0 ] || fail "TERM=$label: exit status $status"
    [ "$(od -An -c "$E2E_WORK/CFGDAXO.DAT" | tr -s ' ')" = " 9 , 1 , 0 \r \n" ] ||
        fail "TERM=$label: the file holds: $(od -An -c "$E2E_WORK/CFGDAXO.DAT")"
done
echo PASS
