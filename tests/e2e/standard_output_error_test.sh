#!/usr/bin/env bash
# Standard output that cannot be written (a full device) is a failure: pcsim and daxointr say so
# on standard error and end with status 1, where the same runs into /dev/null end with 0 and say
# nothing.
source "$(dirname "$0")/lib.sh"

full=/dev/full
if [ ! -c "$full" ]; then
    full=$E2E_WORK/full
    if ! mknod "$full" c 1 7 2>/dev/null; then
        echo "SKIP: no full device here (/dev/full is missing and mknod is refused)"
        exit 0
    fi
fi
pcsim=$DAXO_BUILD_DIR/tools/pcsim
daxointr=$DAXO_BUILD_DIR/tools/daxointr
cd "$E2E_WORK"

# daxointr on a terminal without colours writes the file and waits 3 seconds: it runs while
# pcsim is checked.
mkdir mono
(cd mono && TERM=vt100 exec "$daxointr" </dev/null >"$full" 2>daxointr.err) &
daxointr_pid=$!

# run_pcsim RUN: the dialogue's answers with the result on standard output, or the help.
run_pcsim() {
    case $1 in
    dialogue) "$pcsim" --redirected --keys '@1 F1 "7" Enter "1" Enter' ;;
    help) "$pcsim" --help ;;
    esac
}

for sink in /dev/null "$full"; do
    for run in dialogue help; do
        status=0
        run_pcsim "$run" >"$sink" 2>pcsim.err || status=$?
        if [ "$sink" = /dev/null ]; then
            [ "$status" = 0 ] || fail "pcsim $run >/dev/null: status $status"
            [ ! -s pcsim.err ] || fail "pcsim $run >/dev/null said: $(cat pcsim.err)"
        else
            [ "$status" = 1 ] || fail "pcsim $run >full: status $status"
            grep -qx "pcsim: cannot write standard output: No space left on device" pcsim.err ||
                fail "pcsim $run >full said: $(cat pcsim.err)"
        fi
    done
done

status=0
wait "$daxointr_pid" || status=$?
[ "$status" = 1 ] || fail "daxointr >full: status $status"
grep -qx "DAXOINTR: cannot write standard output: No space left on device" mono/daxointr.err ||
    fail "daxointr >full said: $(cat mono/daxointr.err)"
[ "$(od -An -tx1 mono/CFGDAXO.DAT | tr -d ' \n')" = 372c302c300d0a ] ||
    fail "the monochrome run did not write its file"
echo PASS
