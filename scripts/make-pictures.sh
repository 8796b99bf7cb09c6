#!/usr/bin/env bash
# Draws the README's pictures of the intro with pcsim: make-pictures.sh PCSIM OUTPUT_DIR.
# The pictures test draws them again into a folder of its own and compares them with
# docs/pictures cell by cell, so a change to what the intro shows is seen there.
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: make-pictures.sh PCSIM OUTPUT_DIR" >&2
    exit 2
fi
pcsim=$(realpath "$1")
mkdir -p "$2"
out=$(realpath "$2")
# pcsim runs the intro in the current directory, which gets its CFGDAXO.DAT.
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cd "$run"

draw() {
    local status=0
    "$pcsim" "$@" >/dev/null || status=$?
    if [ "$status" -ne 0 ]; then
        echo "make-pictures.sh: pcsim $* ended with status $status" >&2
        exit 1
    fi
}

# The F1 offer during its 4-second wait.
draw --png-at 20 "$out/offer.png"
# The colour dialogue with both answers typed, the second not yet entered.
draw --keys '@10 F1 +5 "7" Enter +3 "1" +10 Enter' --png-at 20 "$out/dialogue.png"
# The banner the intro leaves, with the cursor below it.
draw --png "$out/banner.png"
# The monochrome adapter during its 3-second wait.
draw --adapter mda --png-at 30 "$out/monochrome.png"
