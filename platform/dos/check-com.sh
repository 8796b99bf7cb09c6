#!/usr/bin/env bash
# The gates of a DOS program, checked on its ELF image and its .COM bytes: no larger than the
# limit (16 KiB for the product), no undefined symbol, and no constructor to run (.init_array
# empty: the start-up code runs none).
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
undefined=$(nm -u "$elf")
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
