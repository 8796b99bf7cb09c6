#!/usr/bin/env bash
# Copies the work tree's source files into DEST: in a git checkout the tracked files and the
# untracked ones that are not ignored, as they stand now; elsewhere everything but .git and the
# build folders.
#   copy-work-tree.sh DEST
set -euo pipefail
dest=$(realpath -m "${1:?usage: copy-work-tree.sh DEST}")
cd "$(dirname "$0")/.."
mkdir -p "$dest"
if [ -e .git ]; then
    # Root building in another user's clone trusts it as it trusts its Makefile.
    git -c safe.directory="$PWD" ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            [ -e "$file" ] && printf '%s\0' "$file"
        done | tar --null -T - -cf - | tar -xf - -C "$dest"
else
    tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$dest"
fi
