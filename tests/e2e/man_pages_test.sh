#!/usr/bin/env bash
# The manual pages: each is clean man(7) source (groff finds nothing to warn about and man
# renders it), names the project's version, and documents exactly the options the program's
# --help lists. The README and the simulator's document name every option --help lists, too.
set -euo pipefail
TOOLS="${DAXO_BUILD_DIR:?}/tools"
SOURCE="${DAXO_SOURCE_DIR:?}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# The options of --help: the first column of its option lines ("  -h, --help  ...").
help_options() {
    "$TOOLS/$1" --help | grep -oE '^ {2}(-[a-zA-Z], )?--[a-z][a-z0-9-]*' |
        grep -oE -- '--[a-z][a-z0-9-]*' | sort -u
}
# The options a manual page shows in the tags of its lists (OPTIONS, and the EXAMPLES).
man_options() {
    grep -A1 '^\.TP' "$1" | grep -v -e '^\.TP' -e '^--$' | sed 's/\\-/-/g' |
        { grep -oE -- '--[a-z][a-z0-9-]*' || true; } | sort -u
}

version=$(sed -nE 's/^project\(daxo .*VERSION ([0-9.]+)\).*/\1/p' "$SOURCE/CMakeLists.txt")
for program in daxointr pcsim screendemo; do
    page="$SOURCE/man/$program.1"
    [ -f "$page" ] || fail "no manual page $page"

    # groff with every warning on: no output at all, status 0.
    groff -w w -man -z "$page" >"$WORK/groff.log" 2>&1 || fail "$program.1: groff failed"
    [ ! -s "$WORK/groff.log" ] || fail "$program.1: groff warns: $(cat "$WORK/groff.log")"
    # man renders it as a page of its own, with its name and synopsis.
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" >"$WORK/page.txt" 2>"$WORK/man.log" || fail "$program.1: man -l"
    [ ! -s "$WORK/man.log" ] || fail "$program.1: man says: $(cat "$WORK/man.log")"
    upper=$(echo "$program" | tr a-z A-Z)
    head -1 "$WORK/page.txt" | grep -qE "^$upper\(1\) +User Commands +$upper\(1\)$" ||
        fail "$program.1 header: $(head -1 "$WORK/page.txt")"
    grep -qE "^ +$program - " "$WORK/page.txt" || fail "$program.1 has no NAME line"
    grep -qE "^SYNOPSIS$" "$WORK/page.txt" || fail "$program.1 has no SYNOPSIS"
    grep -q "^\.TH $upper 1 [0-9-]* \"DAXO $version\" \"User Commands\"$" "$page" ||
        fail "$program.1 does not name version $version: $(grep '^\.TH' "$page")"

    # Quoted screen texts are never hyphenated, at any page width: rendered at widths from 40 to
    # 120 columns, no text between quotes is broken by a hyphen.
    broken=$(python3 - "$page" <<'PYTHON'
import re, subprocess, sys
for width in range(40, 121, 2):
    text = subprocess.run(["groff", "-man", "-Tutf8", f"-rLL={width}n", "-P-cbou", sys.argv[1]],
                          capture_output=True, text=True, encoding="utf-8").stdout
    text = re.sub("\u2010\n *", "\0", text)  # a hyphenated break, marked
    text = re.sub("\n *", " ", text)
    spans = [span.replace("\0", "\u2010")
             for span in re.findall("\u201c[^\u201d]*\u201d", text) if "\0" in span]
    if spans:
        print(f"at {width} columns: " + "\n".join(spans))
PYTHON
)
    [ -z "$broken" ] || fail "$program.1 hyphenates $broken"

    help_options "$program" >"$WORK/help"
    man_options "$page" >"$WORK/man"
    [ -s "$WORK/help" ] || fail "$program --help lists no options"
    diff -u --label "$program --help" --label "$program.1" "$WORK/help" "$WORK/man" ||
        fail "$program.1 and --help disagree on the options"

    # The README names each of them (in backquotes, as its tables do).
    while read -r option; do
        grep -qF -- "\`$option" "$SOURCE/README.md" || fail "README.md lacks $program $option"
    done <"$WORK/help"
done

while read -r option; do
    grep -qF -- "$option" "$SOURCE/docs/simulator.md" || fail "docs/simulator.md lacks $option"
done < <(help_options pcsim)
echo PASS
