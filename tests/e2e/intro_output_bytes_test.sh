#!/usr/bin/env bash
# The bytes the intro sends to a UTF-8 terminal, as tmux receives them: its screens need no
# character set switch (the intro is linked statically by default, where the locale's
# character set must still be read right), and under LC_ALL=C the intro still runs to its banner.
source "$(dirname "$0")/lib.sh"
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"

# run_capturing LOCALE: the intro with LC_ALL=LOCALE, its output piped to a file from its first
# byte (it starts once the pipe is open), until it ends.
run_capturing() {
    tmx kill-server >/dev/null 2>&1 || true
    rm -f "$E2E_WORK/out"
    start_program "$E2E_WORK" xterm-256color \
        "tmux -L $E2E_SOCKET wait-for go; LC_ALL=$1 $DAXO_BUILD_DIR/tools/daxointr"
    tmx pipe-pane -o -t e2e "cat >>$E2E_WORK/out"
    tmx wait-for -S go
    wait_for "ColorVGA video card detected" 5
    keys x
    status=$(wait_for_exit 15)
    [ "$status" = 0 ] || fail "exit status $status under $1"
    [ "$(row 11)" = "                                  Loading  DAXO" ] || fail "no banner under $1"
}

run_capturing C.UTF-8
# ESC ( or ESC ) designate a character set; SO and SI switch between them.
! LC_ALL=C grep -qE $'\e[()]|[\x0e\x0f]' "$E2E_WORK/out" ||
    fail "a character set switch on a UTF-8 terminal: $(LC_ALL=C cat -v "$E2E_WORK/out")"
grep -qF "ColorVGA video card detected" "$E2E_WORK/out" || fail "the capture missed the screen"

run_capturing C
echo PASS
