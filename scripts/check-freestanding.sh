#!/usr/bin/env bash
# Compiles every source that must also build for DOS (intro/, screentools/ and the shared part
# of platform/) as freestanding 16-bit real-mode code, to keep that build possible: with the DOS
# build's own flags (platform/dos/cxxflags.txt) and the project's warnings.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The list: one flag a line, "#" comments.
mapfile -t dos_flags < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$root/platform/dos/cxxflags.txt")
[ ${#dos_flags[@]} -gt 0 ] || { echo "no flags in $root/platform/dos/cxxflags.txt"; exit 1; }
failed=0
count=0
for src in "$root"/intro/*.cpp "$root"/screentools/*.cpp "$root"/platform/*.cpp \
    "$root"/platform/console/*.cpp; do
    [ -e "$src" ] || continue
    count=$((count + 1))
    if ! g++ "${dos_flags[@]}" -Wall -Wextra -Werror -I"$root/platform" \
            -I"$root/platform/console" -I"$root/screentools" \
            -I"$root/intro" -c "$src" -o "$out/$(basename "$src").o"; then
        echo "not freestanding: $src"
        failed=1
    fi
done
# Only the compiler's own <stdint.h> and <stddef.h> may be included.
if grep -n '#include <' "$root"/intro/*.cpp "$root"/intro/*.h "$root"/screentools/*.cpp \
        "$root"/screentools/*.h "$root"/platform/*.cpp "$root"/platform/*.h \
        "$root"/platform/console/*.cpp "$root"/platform/console/*.h 2>/dev/null |
        grep -v -E '#include <(stdint|stddef)\.h>'; then
    echo "only <stdint.h> and <stddef.h> may be included above"
    failed=1
fi
echo "$count sources checked"
exit $failed
