#!/usr/bin/env bash
# A terminal smaller than the PC's 80x25 screen shows what fits, and its last row says that the
# screen is cut, how big the terminal is and how big it must be; once it is big enough, the
# screen is whole again.
source "$(dirname "$0")/lib.sh"
probe="$DAXO_BUILD_DIR/tests/console_probe"

for size in 40x10 79x25 80x24; do
    columns=${size%x*} rows=${size#*x}
    tmx kill-server 2>/dev/null || true
    # A server of its own for each size: a new one on the socket of the one just killed may
    # still find it going away.
    E2E_SOCKET="daxo-e2e-$$-$size"
    start_program "$E2E_WORK" xterm-256color "$probe" 60
    tmx resize-window -t e2e -x "$columns" -y "$rows"
    wait_for "Screen cut: 80x25 needed, terminal $size" 5
    notice=$(row "$rows")
    [ "${notice:0:12}" = "Screen cut: " ] || fail "$size: the notice is not on the last row: $notice"
    [ "$(row 1)" = "Yellow on blue" ] || fail "$size: row 1 is: $(row 1)"
    tmx resize-window -t e2e -x 80 -y 25
    for _ in $(seq 100); do
        screen_text | grep -q "Screen cut" || break
        sleep 0.05
    done
    screen_text | grep -q "Screen cut" && fail "$size: the notice stays at 80x25"
    keys Enter
    wait_for "Done" 5
done
echo PASS
