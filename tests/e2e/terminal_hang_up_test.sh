#!/usr/bin/env bash
# The terminal hangs up (its window is closed) while the program ignores SIGHUP, as under nohup
# or `trap '' HUP`: the program ends at once with status 129 (128 + SIGHUP, as if the signal had
# ended it), wherever it was, and the configuration file stays as it was.
source "$(dirname "$0")/lib.sh"

# The program's parent ignores SIGHUP as well, so that it outlives the terminal to record the
# status.
cat >"$E2E_WORK/run.sh" <<'SCRIPT'
trap '' HUP
"$1"
echo $? >status.part
mv status.part status
SCRIPT

while IFS='|' read -r label shown typed; do
    tmx kill-server 2>/dev/null || true
    rm -f "$E2E_WORK/status"
    printf '9,1,0\r\n' >"$E2E_WORK/CFGDAXO.DAT"
    tmx new-session -d -s e2e -x 80 -y 25 -c "$E2E_WORK" \
        "env TERM=xterm-256color sh $E2E_WORK/run.sh $DAXO_BUILD_DIR/tools/daxointr"
    wait_for "Press <F1> key to change setup colours" 5
    for key in $typed; do
        keys "$key"
    done
    wait_for "$shown" 5
    # The terminal goes away.
    tmx kill-server
    for _ in $(seq 200); do
        [ -s "$E2E_WORK/status" ] && break
        sleep 0.05
    done
    [ -s "$E2E_WORK/status" ] || fail "$label: the program did not end after the hang-up"
    [ "$(cat "$E2E_WORK/status")" = 129 ] ||
        fail "$label: exit status $(cat "$E2E_WORK/status")"
    [ "$(od -An -c "$E2E_WORK/CFGDAXO.DAT" | tr -s ' ')" = " 9 , 1 , 0 \r \n" ] ||
        fail "$label: the file holds: $(od -An -c "$E2E_WORK/CFGDAXO.DAT")"
done <<CASES
during the offer|Press <F1> key to change setup colours|
in the colour dialogue, a digit typed|colour (0-15): 7|F1 7
CASES
echo PASS
