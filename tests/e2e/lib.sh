# Helpers for end-to-end tests in tmux: each test runs its own tmux server with one 80x25 pane,
# types with send-keys and reads the screen back with capture-pane.
set -euo pipefail
# The programs take UTF-8 from the locale; a test that wants a terminal without it says so.
export LC_ALL=C.UTF-8

E2E_SOCKET="daxo-e2e-$$-${RANDOM}"
E2E_CONF=$(mktemp)
E2E_WORK=$(mktemp -d)
printf 'set -g remain-on-exit on\nset -g status off\nset -g escape-time 0\n' >"$E2E_CONF"

tmx() { tmux -L "$E2E_SOCKET" -f "$E2E_CONF" "$@"; }

e2e_cleanup() {
    tmx kill-server >/dev/null 2>&1 || true
    rm -rf "$E2E_CONF" "$E2E_WORK" "$E2E_STATUS"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    tmx capture-pane -p -t e2e >&2 || true
    exit 1
}

# start_program DIR TERM COMMAND...: runs the command in DIR in an 80x25 pane with that TERM.
# Its exit status goes to a file of its own: tmux under load may never reap the process.
E2E_STATUS=$(mktemp -u)
start_program() {
    local dir=$1 term=$2
    shift 2
    rm -f "$E2E_STATUS"
    tmx new-session -d -s e2e -x 80 -y 25 -c "$dir" \
        "env TERM=$term $*; echo \$? >$E2E_STATUS.part; mv $E2E_STATUS.part $E2E_STATUS"
}

screen_text() { tmx capture-pane -p -t e2e; }
# Whole screen with colour and attribute escapes, for checking colours.
screen_escapes() { tmx capture-pane -p -e -t e2e; }
# The parameters of TEXT's attribute escapes (ESC [ ... m), one a line, however they are grouped
# (tmux writes blink and bold as one "1;5" or two escapes, depending on its version); an empty
# one is 0, and a 38 or 48 colour comes with its arguments ("38;5;196").
sgr_parameters() {
    local text=$1 pattern=$'\e''\[([0-9;]*)m' i
    local -a params
    while [[ $text =~ $pattern ]]; do
        text=${text#*"${BASH_REMATCH[0]}"}
        IFS=';' read -ra params <<<"${BASH_REMATCH[1]}"
        [ ${#params[@]} -gt 0 ] || params=(0)
        for ((i = 0; i < ${#params[@]}; i++)); do
            case "${params[i]}:${params[i + 1]:-}" in
                38:5 | 48:5)
                    echo "${params[i]};5;${params[i + 2]:-}"
                    i=$((i + 2))
                    ;;
                38:2 | 48:2)
                    echo "${params[i]};2;${params[i + 2]:-};${params[i + 3]:-};${params[i + 4]:-}"
                    i=$((i + 4))
                    ;;
                *) echo "${params[i]:-0}" ;;
            esac
        done
    done
}
# has_sgr TEXT PARAMETER: whether an attribute escape of TEXT sets PARAMETER (5: blink).
# (The list is made whole first: grep -q leaving early would fail the pipe under pipefail.)
has_sgr() { grep -qxF -- "$2" <<<"$(sgr_parameters "$1")"; }

# wait_for TEXT [SECONDS]: waits until the screen shows TEXT.
wait_for() {
    local text=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        if screen_text | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
    done
    fail "screen never showed: $text"
}

# wait_for_exit [SECONDS]: waits for the program to end and prints its exit status.
wait_for_exit() {
    local limit=${1:-15} i
    for ((i = 0; i < limit * 20; i++)); do
        if [ -s "$E2E_STATUS" ]; then
            cat "$E2E_STATUS"
            return 0
        fi
        sleep 0.05
    done
    fail "program did not end within $limit s"
}

# program_ended: whether the program has ended.
program_ended() { [ -s "$E2E_STATUS" ]; }

keys() { tmx send-keys -t e2e "$@"; }

# skip REASON: this system cannot run the check; ctest counts the test as skipped.
skip() {
    echo "SKIP: $*"
    exit 77
}

# row N: the text of screen row N (1-based), trailing blanks removed.
row() { screen_text | sed -n "${1}p" | sed 's/[[:space:]]*$//'; }
