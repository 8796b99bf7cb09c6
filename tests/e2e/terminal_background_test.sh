# A job stopped with Ctrl+Z and continued in the background (kill -CONT, no fg) leaves the
# terminal to the shell: it draws nothing and changes no terminal mode, not even when it ends
# there. Brought to the foreground, it takes the terminal again: raw mode and the whole screen.
source "$DAXO_SOURCE_DIR/tests/e2e/lib.sh"
probe="$DAXO_BUILD_DIR/tests/console_probe"

start_program "$E2E_WORK" xterm-256color env PS1=\'shell\$ \' bash --norc --noprofile -i
wait_for 'shell$'
tty=$(tmx display-message -p -t e2e '#{pane_tty}')
modes() { stty -F "$tty" -a; }

# Continued in the background, then brought to the foreground.
keys "$probe 60" Enter
wait_for "Press a key"
modes | grep -q 'intr = <undef>' || fail "the probe does not have the terminal in raw mode"
keys C-z
wait_for "Stopped"
keys "clear; kill -CONT %1; echo continued" Enter
wait_for "continued"
# The continue reaches the job at once; a repaint would follow within milliseconds.
sleep 0.5
screen_text | grep -q "Yellow on blue" && fail "the background job drew on the terminal"
modes | grep -q 'intr = ^C' || fail "the background job took the terminal's modes: $(modes)"
keys "fg" Enter
for _ in $(seq 100); do
    [ "$(row 1)" = "Yellow on blue" ] && modes | grep -q 'intr = <undef>' && break
    sleep 0.05
done
[ "$(row 1)" = "Yellow on blue" ] || fail "screen not repainted after fg"
screen_text | grep -q "continued" && fail "shell's text left on the screen after fg"
modes | grep -q 'intr = <undef>' || fail "raw mode not taken again after fg: $(modes)"
keys Enter
wait_for "Done"
wait_for 'shell$'
keys "clear; echo status=\$?" Enter
wait_for "status=0"

# Continued in the background, where it ends.
keys "clear; $probe 1" Enter
wait_for "Press a key"
keys C-z
wait_for "Stopped"
keys "clear; kill -CONT %1; jobs -p >job.pid; echo continued" Enter
wait_for "continued"
wait_for 'shell$'
before=$(stty -F "$tty" -g)
job=$(cat "$E2E_WORK/job.pid")
for _ in $(seq 200); do
    kill -0 "$job" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$job" 2>/dev/null && fail "the background job did not end"
sleep 0.2
[ "$(stty -F "$tty" -g)" = "$before" ] ||
    fail "the job's end in the background changed the shell's terminal modes: $(modes)"
screen_text | grep -q "Done\|Yellow on blue" && fail "the job drew on the terminal at its end"
keys "wait %1; echo waited=\$?" Enter
wait_for "waited=0"
echo "terminal background: ok"
