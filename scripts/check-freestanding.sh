#!/usr/bin/env bash
# Compiles every source that must also build for DOS (the layers of layers.txt that both the
# native and the DOS build have: the shared code) as freestanding 16-bit real-mode code, to keep
# that build possible: with the DOS build's flags and each layer's include folders, as dos.mk
# gives them.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# name folder builds: the shared ones.
mapfile -t shared < <(awk '!/^#/ && NF >= 3 && $3 ~ /native/ && $3 ~ /dos/ { print $1 " " $2 }' \
    "$root/layers.txt")
[ ${#shared[@]} -gt 0 ] || { echo "no shared layers in $root/layers.txt"; exit 1; }
failed=0
count=0
headers=()
for entry in "${shared[@]}"; do
    read -r layer folder <<<"$entry"
    read -r -a flags <<<"$(make -s -f "$root/platform/dos/dos.mk" ROOT="$root" print-cxxflags \
        LAYER="$layer")"
    for src in "$root/$folder"/*.cpp; do
        [ -e "$src" ] || continue
        count=$((count + 1))
        if ! g++ "${flags[@]}" -c "$src" -o "$out/$(basename "$src").o"; then
            echo "not freestanding: $src"
            failed=1
        fi
    done
    headers+=("$root/$folder"/*.cpp "$root/$folder"/*.h "$root/$folder"/internal/*.h)
done
# Only the compiler's own <stdint.h> and <stddef.h> may be included.
if grep -n '#include <' "${headers[@]}" 2>/dev/null |
        grep -v -E '#include <(stdint|stddef)\.h>'; then
    echo "only <stdint.h> and <stddef.h> may be included above"
    failed=1
fi
echo "$count sources checked"
exit $failed
