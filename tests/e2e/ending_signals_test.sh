# Every signal whose default action ends the process, sent to a program in a real terminal whose
# parent is a plain sh (which, unlike an interactive bash, repairs no terminal modes): each time
# the terminal has its modes and visible cursor back and the status is 128 + the signal's
# number. pcsim, whose output is no terminal, has a handler for each of them too (it removes the
# output file's temporary file).
source "$DAXO_SOURCE_DIR/tests/e2e/lib.sh"
probe="$DAXO_BUILD_DIR/tests/console_probe"
pcsim="$DAXO_BUILD_DIR/tools/pcsim"

signals=""
for name in HUP INT QUIT ILL TRAP ABRT BUS FPE USR1 SEGV USR2 PIPE ALRM TERM STKFLT XCPU XFSZ \
    VTALRM PROF IO PWR SYS; do
    signals="$signals $(kill -l "$name")"
done
for ((n = $(kill -l RTMIN); n <= $(kill -l RTMAX); n++)); do
    signals="$signals $n"
done

# The parent: one sh that runs the probe in the foreground once per signal and records its
# status and the terminal's modes after it.
cat >"$E2E_WORK/table.sh" <<SCRIPT
ulimit -c 0
stty -g >modes.before
for n in $signals; do
    clear
    sh -c 'echo \$\$ >pid.part; mv pid.part pid; exec "\$0" 60' "$probe"
    echo "\$n \$? \$(stty -g)" >>results
    while [ -e pid ]; do sleep 0.05; done
done
echo "table done"
sleep 60
SCRIPT
start_program "$E2E_WORK" xterm-256color sh "$E2E_WORK/table.sh"
tty=$(tmx display-message -p -t e2e '#{pane_tty}')
for _ in $(seq 100); do
    [ -s "$E2E_WORK/modes.before" ] && break
    sleep 0.05
done

tested=0 restored=0 statuses=0
for n in $signals; do
    # Started, in raw mode, its screen drawn (the cursor hidden): it waits for a key.
    for _ in $(seq 200); do
        [ -e "$E2E_WORK/pid" ] && [ "$(tmx display-message -p -t e2e '#{cursor_flag}')" = 0 ] &&
            [ "$(stty -F "$tty" -g)" != "$(cat "$E2E_WORK/modes.before")" ] && break
        sleep 0.02
    done
    [ "$(tmx display-message -p -t e2e '#{cursor_flag}')" = 0 ] ||
        fail "signal $n: the probe did not start"
    pid=$(cat "$E2E_WORK/pid")
    kill "-$n" "$pid"
    for _ in $(seq 200); do
        grep -q "^$n " "$E2E_WORK/results" 2>/dev/null && break
        sleep 0.02
    done
    read -r _ status modes < <(grep "^$n " "$E2E_WORK/results")
    tested=$((tested + 1))
    cursor=$(tmx display-message -p -t e2e '#{cursor_flag}')
    if [ "$modes" = "$(cat "$E2E_WORK/modes.before")" ] && [ "$cursor" = 1 ]; then
        restored=$((restored + 1))
    else
        echo "signal $n: modes $modes, cursor shown: $cursor" >&2
    fi
    if [ "$status" = $((128 + n)) ]; then
        statuses=$((statuses + 1))
    else
        echo "signal $n: status $status" >&2
    fi
    rm -f "$E2E_WORK/pid"
done
wait_for "table done"
echo "signals tested: $tested, terminal restored: $restored, status 128+n: $statuses"
count=$(echo $signals | wc -w)
[ "$tested" = "$count" ] && [ "$restored" = "$count" ] && [ "$statuses" = "$count" ] ||
    fail "not every ending signal gave the terminal back with its own status"

# pcsim, its output redirected: each of these signals is caught (SigCgt in /proc), and one of
# them still ends it with the signal's own status.
(cd "$E2E_WORK" && exec "$pcsim" --realtime --keys '@500 Enter' >/dev/null 2>&1) &
sim=$!
for _ in $(seq 100); do
    grep -q '^SigCgt' "/proc/$sim/status" 2>/dev/null &&
        [ "$(awk '/^SigCgt/ {print $2}' "/proc/$sim/status")" != 0000000000000000 ] && break
    sleep 0.02
done
sleep 0.2
caught=$((16#$(awk '/^SigCgt/ {print $2}' "/proc/$sim/status")))
for n in $signals; do
    ((caught >> (n - 1) & 1)) || fail "pcsim does not catch signal $n"
done
kill -TERM "$sim"
status=0
wait "$sim" || status=$?
[ "$status" = 143 ] || fail "pcsim ended by SIGTERM with status $status"
echo PASS
