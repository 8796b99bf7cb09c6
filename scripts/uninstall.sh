#!/usr/bin/env bash
# Removes the files that an install listed in MANIFEST (cmake's install_manifest.txt), then the
# folders left empty that belong to the project: those below the install's prefix (the folder
# all the files share) with a screentools* or daxo folder on their path. Other folders, such as
# bin/ or share/man/man1/, stay.
#   uninstall.sh MANIFEST
set -euo pipefail
manifest=${1:?usage: uninstall.sh MANIFEST}
if [ ! -f "$manifest" ]; then
    echo "Nothing to uninstall: $manifest does not exist (make install writes it)." >&2
    exit 1
fi
mapfile -t files < <(grep -v '^$' "$manifest")
# The prefix: the longest folder path that every file lies in.
prefix=$(dirname -- "${files[0]}")
for file in "${files[@]}"; do
    while [[ $file != "$prefix"/* ]]; do prefix=$(dirname -- "$prefix"); done
done

folders=()
for file in "${files[@]}"; do
    if [ -e "$file" ] || [ -L "$file" ]; then
        rm -f -- "$file"
        echo "Removed $file"
    fi
    dir=$(dirname -- "$file")
    while [[ $dir == "$prefix"/* ]]; do
        [[ /${dir#"$prefix"/}/ =~ /(screentools[^/]*|daxo)/ ]] && folders+=("$dir")
        dir=$(dirname -- "$dir")
    done
done
# Deepest first, so that a folder emptied by removing the one inside it goes too.
if [ ${#folders[@]} -gt 0 ]; then
    printf '%s\n' "${folders[@]}" | sort -u | awk '{ print length, $0 }' | sort -rn | cut -d' ' -f2- |
        while IFS= read -r dir; do
            [ -d "$dir" ] && rmdir --ignore-fail-on-non-empty -- "$dir"
        done
fi
rm -f -- "$manifest"
