#!/usr/bin/env bash
# Prints the state of the work tree that a test run must not change: each file that is untracked
# and not ignored, or differs from the index, with a hash of its contents.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -e .git ] || exit 0
# Root testing another user's clone trusts it as it trusts its Makefile.
git -c safe.directory="$PWD" status --porcelain=v1 -z --untracked-files=all | tr '\0' '\n' | cut -c4- | sort |
    while IFS= read -r file; do
        if [ -f "$file" ]; then
            echo "$(sha1sum <"$file" | cut -c1-40) $file"
        else
            echo "(gone) $file"
        fi
    done
