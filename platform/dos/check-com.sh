#!/usr/bin/env bash
# The gates of a DOS program, checked on its ELF image and its .COM bytes: no larger than the
# limit (16 KiB for the product), no undefined symbol (weak ones included, in the objects that
# PROGRAM.map names), and no constructor to run (.init_array empty: the start-up code runs none).
# Use: check-com.sh PROGRAM.elf PROGRAM.COM [limit in bytes]
set -euo pipefail
elf=$1
com=$2
limit=${3:-16384}
failed=0
size=$(stat -c %s "$com")
if [ "$size" -gt "$limit" ]; then
    echo "$com: $size bytes, more than $limit"
    failed=1
fi
# ld refuses a plain undefined reference, but links a weak one that nothing defines as address 0
# and leaves no trace of it in the image: the objects that the link map names are checked too.
map=${elf%.elf}.map
if [ -f "$map" ]; then
    objects=$(awk '$1 == "LOAD" { print $2 }' "$map")
else
    echo "$map: missing, so the objects cannot be checked"
    objects=
    failed=1
fi
# shellcheck disable=SC2086 # the object paths are one a line, without spaces
defined=$(nm --defined-only "$elf" $objects | awk 'NF == 3 { print $3 }' | sort -u)
# shellcheck disable=SC2086
referenced=$(nm -u "$elf" $objects | awk 'NF == 2 { print $2 }' | sort -u)
# One stream rather than two files: the check runs where /dev/fd is missing too.
undefined=$(printf '%s\n' "$defined" "--" "$referenced" |
    awk '$0 == "--" { referenced = 1; next } !referenced { known[$0] = 1; next }
         $0 != "" && !($0 in known)' | sort -u)
if [ -n "$undefined" ]; then
    echo "$elf: undefined symbols:"
    echo "$undefined"
    failed=1
fi
start=$(nm "$elf" | awk '$3 == "__init_array_start" { print $1 }')
end=$(nm "$elf" | awk '$3 == "__init_array_end" { print $1 }')
if [ -z "$start" ] || [ -z "$end" ]; then
    echo "$elf: the .init_array bounds are missing"
    failed=1
elif [ $((16#$end - 16#$start)) -ne 0 ]; then
    echo "$elf: .init_array holds $((16#$end - 16#$start)) bytes: a global needs a dynamic initializer"
    failed=1
fi
[ $failed -eq 0 ] && echo "$(basename "$com"): $size bytes"
exit $failed
