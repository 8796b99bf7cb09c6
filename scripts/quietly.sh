#!/usr/bin/env bash
# quietly.sh LOG COMMAND...: runs the command with its output in LOG, shown whole only when the
# command fails (with its exit status).
log=$1
shift
mkdir -p "$(dirname "$log")"
"$@" >"$log" 2>&1
status=$?
if [ $status -ne 0 ]; then
    cat "$log"
    echo "failed ($status): $*" >&2
fi
exit $status
