#!/usr/bin/env bash
# The three programs' command lines as a shell user meets them: --help and --version answer on
# standard output with status 0 and run nothing; whatever a program does not take gets one line
# naming the problem, a pointer to --help and status 2, and still runs nothing.
set -euo pipefail
TOOLS="${DAXO_BUILD_DIR:?}/tools"
SOURCE="${DAXO_SOURCE_DIR:?}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/run"
cd "$WORK/run" # a program that ran anyway would leave CFGDAXO.DAT here

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# run PROGRAM ARGS...: stdout in $out, stderr in $err, status in $status. Standard input is
# not a terminal, so a program that ran its screen would print 25 lines and take seconds.
run() {
    local program=$1
    shift
    set +e
    timeout 20 "$TOOLS/$program" "$@" </dev/null >"$WORK/.stdout" 2>"$WORK/.stderr"
    status=$?
    set -e
    out=$(cat "$WORK/.stdout")
    err=$(cat "$WORK/.stderr")
}
nothing_ran() {
    [ -z "$(ls -A)" ] || fail "$*: the program ran and left $(ls -A)"
}

version=$(sed -nE 's/^project\(daxo .*VERSION ([0-9.]+)\).*/\1/p' "$SOURCE/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

for program in daxointr pcsim screendemo; do
    for help in --help -h --he; do
        run "$program" "$help"
        [ "$status" = 0 ] || fail "$program $help: status $status ($err)"
        [[ "$out" == "Usage: $program [OPTION]..."$'\n'* ]] || fail "$program $help: $out"
        [ -z "$err" ] || fail "$program $help wrote to standard error: $err"
        [ "$(printf '%s\n' "$out" | awk 'length > 79' | wc -l)" = 0 ] ||
            fail "$program $help: lines wider than 79 columns"
        nothing_ran "$program $help"
    done
    for asked in --version --vers; do
        run "$program" "$asked"
        [ "$status" = 0 ] && [ "$out" = "$program (DAXO) $version" ] && [ -z "$err" ] ||
            fail "$program $asked: status $status, '$out' '$err'"
    done
    # An answer that cannot be written is no success.
    for asked in --help --version; do
        set +e
        "$TOOLS/$program" "$asked" >/dev/full 2>"$WORK/.stderr"
        status=$?
        set -e
        [ "$status" = "$([ "$program" = pcsim ] && echo 2 || echo 1)" ] &&
            [ "$(cat "$WORK/.stderr")" = "$program: cannot write standard output: No space left on device" ] ||
            fail "$program $asked >/dev/full: status $status, $(cat "$WORK/.stderr")"
    done

    # Misuses, each with the message it must give.
    while IFS='|' read -r arguments message; do
        # shellcheck disable=SC2086 # the arguments are split as a shell would
        run "$program" $arguments
        [ "$status" = 2 ] || fail "$program $arguments: status $status"
        [ -z "$out" ] || fail "$program $arguments wrote to standard output: $out"
        expected="$program: $message"$'\n'"Try '$program --help' for more information."
        [ "$err" = "$expected" ] || fail "$program $arguments: $err"
        nothing_ran "$program $arguments"
    done <<CASES
--bogus|unknown option '--bogus'
--bogus=1|unknown option '--bogus'
-x|unknown option '-x'
--help=yes|--help takes no value
--version=2|--version takes no value
extra|unexpected argument 'extra'
-- --help|unexpected argument '--help'
--help extra|unexpected argument 'extra'
CASES
done

# daxointr's own option.
while IFS='|' read -r arguments message; do
    # shellcheck disable=SC2086
    run daxointr $arguments
    [ "$status" = 2 ] && [ "$(printf '%s\n' "$err" | head -1)" = "daxointr: $message" ] ||
        fail "daxointr $arguments: status $status, $err"
    nothing_ran "daxointr $arguments"
done <<CASES
--adapter|--adapter needs a value
--adapter hercules|unknown adapter 'hercules' (mda, cga, ega, ega-mono, vga, vga-mono, mcga, mcga-mono, none)
--adapter=MDA|unknown adapter 'MDA' (mda, cga, ega, ega-mono, vga, vga-mono, mcga, mcga-mono, none)
--adapter= |unknown adapter '' (mda, cga, ega, ega-mono, vga, vga-mono, mcga, mcga-mono, none)
CASES
run daxointr --adapter mda --help
[ "$status" = 0 ] && [[ "$out" == "Usage: daxointr"* ]] || fail "--adapter with --help"
nothing_ran "daxointr --adapter mda --help"

# A stack limit below what the terminal programs need ends them at once, status 1, with a message
# rather than a crash; a soft limit alone is raised (daxointr then ends as it does without a
# terminal).
while IFS='|' read -r program limit expected message; do
    set +e
    (
        ulimit $limit
        TERM=xterm-256color timeout 20 "$TOOLS/$program" </dev/null >"$WORK/.stdout" 2>"$WORK/.stderr"
    )
    status=$?
    set -e
    [ "$status" = "$expected" ] && [ "$(head -1 "$WORK/.stderr")" = "$message" ] ||
        fail "$program with ulimit $limit: status $status, $(cat "$WORK/.stderr")"
    rm -f CFGDAXO.DAT
done <<CASES
daxointr|-s 128|1|daxointr: the stack limit (128 KiB) is below the 256 KiB it needs
screendemo|-s 128|1|screendemo: the stack limit (128 KiB) is below the 256 KiB it needs
screendemo|-S -s 128|3|The program waits for a key, but standard input is not a terminal.
CASES
echo PASS
