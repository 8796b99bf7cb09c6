#!/usr/bin/env bash
# Removes the files that an install listed in MANIFEST (cmake's install_manifest.txt), then the
# project's own folders that are left empty (screentools/ and daxo/ ones); other folders, such as
# bin/ or share/man/man1/, stay.
#   uninstall.sh MANIFEST
set -euo pipefail
manifest=${1:?usage: uninstall.sh MANIFEST}
if [ ! -f "$manifest" ]; then
    echo "Nothing to uninstall: $manifest does not exist (make install writes it)." >&2
    exit 1
fi
folders=()
while IFS= read -r file; do
    [ -n "$file" ] || continue
    if [ -e "$file" ] || [ -L "$file" ]; then
        rm -f -- "$file"
        echo "Removed $file"
    fi
    dir=$(dirname -- "$file")
    while [[ $dir == */screentools* || $dir == */daxo* ]]; do
        folders+=("$dir")
        dir=$(dirname -- "$dir")
    done
done <"$manifest"
# Deepest first, so that a folder emptied by removing the one inside it goes too.
printf '%s\n' "${folders[@]}" | awk '{ print length, $0 }' | sort -rn -u | cut -d' ' -f2- |
    while IFS= read -r dir; do
        [ -d "$dir" ] && rmdir --ignore-fail-on-non-empty -- "$dir"
    done
rm -f -- "$manifest"
