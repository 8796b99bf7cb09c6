#!/usr/bin/env bash
# A character key that ends the F1 offer is not lost: when the intro has ended, the shell finds
# it typed at its prompt, as the next program on a PC finds it in the keyboard buffer. It is
# handed back while the terminal does not echo, so only the shell shows it: the prompt line is
# exactly "shell$ q", not "qshell$ q".
source "$(dirname "$0")/lib.sh"

if [ "$(sysctl -n dev.tty.legacy_tiocsti 2>/dev/null || echo 1)" = 0 ]; then
    skip "this system does not let a program hand typed keys back to its terminal"
fi
start_program "$E2E_WORK" xterm-256color env PS1=\'shell\$ \' bash --norc --noprofile -i
wait_for 'shell$'
keys "clear; $DAXO_BUILD_DIR/tools/daxointr" Enter
wait_for "Press <F1>" 5
keys q
wait_for "Loading  DAXO" 5
wait_for 'shell$ q' 5
prompt=$(screen_text | grep -F 'shell$' | tail -n 1 | sed 's/[[:space:]]*$//')
[ "$prompt" = 'shell$ q' ] || fail "prompt line: '$prompt'"
keys "uit=done; echo \$quit" Enter
wait_for "done"
[ ! -e "$E2E_WORK/CFGDAXO.DAT" ] || fail "a configuration file was written"
echo PASS
