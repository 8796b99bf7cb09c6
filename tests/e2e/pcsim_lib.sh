# Helpers for end-to-end tests of pcsim run from a shell: a scratch folder to run in (pcsim
# writes CFGDAXO.DAT there; captures stay one level up), and a runner that keeps what pcsim said.
set -euo pipefail
PCSIM="$DAXO_BUILD_DIR/tools/pcsim"
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT
mkdir "$WORK/run"
cd "$WORK/run"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# run ARGS...: runs pcsim, keeping stdout in $out (and $WORK/.stdout), stderr in $err and the
# status in $status.
run() {
    set +e
    "$PCSIM" "$@" >"$WORK/.stdout" 2>"$WORK/.stderr"
    status=$?
    set -e
    out=$(cat "$WORK/.stdout")
    err=$(cat "$WORK/.stderr")
}
