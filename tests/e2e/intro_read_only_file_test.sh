#!/usr/bin/env bash
# A CFGDAXO.DAT that cannot be written (a read-only file; a folder the user may not write to, as
# `cd /usr && daxointr` for a plain user): after the dialogue the program reports the error on the
# screen, asks for a key, ends with status 1 and leaves the file as it was; once the terminal is
# given back, one line on standard error names the file and the system's reason.
source "$(dirname "$0")/lib.sh"
# No "Pane is dead" line when the program ends: it would scroll the screen it left.
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"

# The system's own wording of the reason, whatever its version.
denied=$(python3 -c 'import errno, os; print(os.strerror(errno.EACCES))')
plain_user=()
if [ "$(id -u)" = 0 ]; then
    plain_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

for case in read-only-file read-only-folder; do
    dir="$E2E_WORK/$case"
    mkdir -p "$dir"
    if [ "$case" = read-only-file ]; then
        printf '15,1,0\r\n' >"$dir/CFGDAXO.DAT"
        chmod 0444 "$dir/CFGDAXO.DAT"
        as=()
    else
        chmod 0555 "$dir"
        chmod 0755 "$E2E_WORK"
        as=("${plain_user[@]}")
    fi
    before=$(ls -A "$dir"; od -An -tx1 "$dir/CFGDAXO.DAT" 2>/dev/null || true)
    tmx kill-server 2>/dev/null || true
    start_program "$dir" xterm-256color "${as[*]}" "$DAXO_BUILD_DIR/tools/daxointr" \
        "2>$E2E_WORK/$case.err"
    wait_for "Press <F1>" 5
    keys F1
    wait_for "Please select Foreground" 5
    keys 7 Enter
    wait_for "Please select Background" 5
    keys 1 Enter
    wait_for "Path/File access error in module DAXOINTR at address 0003:0001" 5
    wait_for "Hit any key to return to system" 5
    program_ended && fail "$case: ended without waiting for a key"
    [ -s "$E2E_WORK/$case.err" ] && fail "$case: standard error before the end"
    # The prompt's short pause swallows keys on their way: press until one is taken.
    for _ in $(seq 50); do
        keys Space
        sleep 0.1
        program_ended && break
    done
    status=$(wait_for_exit 10)
    [ "$status" = 1 ] || fail "$case: exit status $status"
    [ "$(ls -A "$dir"; od -An -tx1 "$dir/CFGDAXO.DAT" 2>/dev/null || true)" = "$before" ] ||
        fail "$case: the folder or the file changed: $(ls -A "$dir")"
    if screen_text | grep -q "Loading"; then fail "$case: the banner was drawn after the error"; fi
    # The report stays on the screen as it was.
    screen_text | grep -qF "Path/File access error in module DAXOINTR at address 0003:0001" ||
        fail "$case: the report is gone"
    [ "$(cat "$E2E_WORK/$case.err")" = "daxointr: CFGDAXO.DAT: $denied" ] ||
        fail "$case: standard error holds: $(cat "$E2E_WORK/$case.err")"
    chmod 0755 "$dir"
done
echo PASS
