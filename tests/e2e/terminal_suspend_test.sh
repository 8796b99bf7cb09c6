# Ctrl+Z and fg from an interactive shell: the terminal is given back while the program is
# stopped (the shell echoes and edits lines again), the shell's lines come on a cleared screen
# (below the PC's screen where the terminal is taller), and after fg the program has the
# terminal and its screen back and still ends normally.
source "$DAXO_SOURCE_DIR/tests/e2e/lib.sh"
probe="$DAXO_BUILD_DIR/tests/console_probe"

start_program "$E2E_WORK" xterm-256color env PS1=\'shell\$ \' bash --norc --noprofile -i
wait_for 'shell$'
keys "$probe 60" Enter
wait_for "Press a key"
keys C-z
wait_for "Stopped"
# 25 rows: nothing of the PC's screen is left for the shell's lines to mix with.
screen_text | grep -q "Yellow on blue\|Press a key" && fail "the shell's lines over the PC's screen"
keys "stty -a >stty.txt; echo saved" Enter
wait_for "saved"
grep -qw -- "icanon" "$E2E_WORK/stty.txt" && grep -qw -- "echo" "$E2E_WORK/stty.txt" &&
    ! grep -qw -- "-icanon" "$E2E_WORK/stty.txt" ||
    fail "terminal modes not given back while stopped: $(cat "$E2E_WORK/stty.txt")"
keys "fg" Enter
for _ in $(seq 100); do
    [ "$(row 1)" = "Yellow on blue" ] && ! screen_text | grep -q "Stopped" && break
    sleep 0.05
done
[ "$(row 1)" = "Yellow on blue" ] || fail "screen not repainted after fg"
screen_text | grep -q "Stopped" && fail "shell's text left on the screen after fg"
# Enter ends the wait; a printable key would be handed back to the shell as typed ahead.
keys Enter
wait_for "Done"
wait_for 'shell$'
keys "echo status=\$?" Enter
wait_for "status=0"

# A terminal taller than the PC's screen: the shell's lines come below it, the screen stays.
keys "clear" Enter
tmx resize-window -t e2e -x 80 -y 30
keys "$probe 60" Enter
wait_for "Press a key"
keys C-z
wait_for "Stopped"
[ "$(row 1)" = "Yellow on blue" ] || fail "the PC's screen gone at a stop below it"
stopped=$(screen_text | grep -n "Stopped" | head -1 | cut -d: -f1)
[ "$stopped" -gt 25 ] || fail "the shell's Stopped line on row $stopped, within the PC's screen"
keys "fg" Enter
keys Enter
wait_for "Done"
echo "terminal suspend: ok"
