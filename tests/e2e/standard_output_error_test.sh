#!/usr/bin/env bash
# A screen that cannot be written to standard output (a full device) is a failure: daxointr says
# so on standard error and ends with status 1, where the same run into /dev/null ends with 0 and
# says nothing. (Its help text and version, and pcsim, are checked with the command lines.)
source "$(dirname "$0")/lib.sh"

full=/dev/full
if [ ! -c "$full" ]; then
    full=$E2E_WORK/full
    if ! mknod "$full" c 1 7 2>/dev/null; then
        echo "SKIP: no full device here (/dev/full is missing and mknod is refused)"
        exit 0
    fi
fi

# On a terminal type without colours the intro writes its file and waits 3 seconds: both runs
# go side by side.
for sink in null full; do
    mkdir "$E2E_WORK/$sink"
    target=/dev/null
    [ "$sink" = full ] && target=$full
    (
        cd "$E2E_WORK/$sink"
        status=0
        TERM=vt100 "$DAXO_BUILD_DIR/tools/daxointr" </dev/null >"$target" 2>stderr.txt || status=$?
        echo "$status" >status.txt
    ) &
done
wait

[ "$(cat "$E2E_WORK/null/status.txt")" = 0 ] || fail "into /dev/null: status $(cat "$E2E_WORK/null/status.txt")"
[ ! -s "$E2E_WORK/null/stderr.txt" ] || fail "into /dev/null it said: $(cat "$E2E_WORK/null/stderr.txt")"
[ "$(cat "$E2E_WORK/full/status.txt")" = 1 ] || fail "into a full device: status $(cat "$E2E_WORK/full/status.txt")"
[ "$(cat "$E2E_WORK/full/stderr.txt")" = "daxointr: cannot write standard output: No space left on device" ] ||
    fail "into a full device it said: $(cat "$E2E_WORK/full/stderr.txt")"
for sink in null full; do
    [ "$(od -An -tx1 "$E2E_WORK/$sink/CFGDAXO.DAT" | tr -d ' \n')" = 372c302c300d0a ] ||
        fail "the run into $sink did not write its file"
done
echo PASS
