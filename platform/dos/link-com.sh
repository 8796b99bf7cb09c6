#!/usr/bin/env bash
# Links a DOS program and checks its gates: the objects (the start-up object first) are linked
# by ld with ldflags.txt and com.ld at 100h into PROGRAM.elf (with PROGRAM.map), its bytes
# copied into PROGRAM.COM, and check-com.sh run on both. A reference that nothing defines is
# explained where the reason is known (the C and C++ libraries, 64-bit division, static
# destructors are not in a DOS program). A program that fails is removed.
# Use: link-com.sh PROGRAM.COM SIZE_LIMIT MIN_HEAP OBJECT...
#   SIZE_LIMIT  the largest .COM allowed, in bytes
#   MIN_HEAP    the heap the program needs at the least (0 for none), in bytes
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ $# -lt 4 ]; then
    echo "usage: link-com.sh PROGRAM.COM SIZE_LIMIT MIN_HEAP OBJECT..." >&2
    exit 2
fi
com=$1 limit=$2 heap=$3
shift 3
base=${com%.*}
# 64 KiB less the 256-byte program segment prefix and the 8 KiB kept for the stack (com.ld).
largest=57088
if ! [[ $limit =~ ^[0-9]+$ && $heap =~ ^[0-9]+$ ]] || [ "$limit" -gt $largest ]; then
    echo "$(basename "$com"): a size limit of $limit bytes and a heap of $heap: a .COM has at most" \
        "$largest bytes (64 KiB less the program segment prefix and the 8 KiB stack)" >&2
    exit 2
fi
LD=${LD:-ld}
OBJCOPY=${OBJCOPY:-objcopy}
mapfile -t ldflags < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/ldflags.txt")

fail() {
    rm -f "$com" "$base.elf"
    exit 1
}

# Why a missing symbol is missing, for the ones a C++ programmer meets most.
explain() {
    case $1 in
    *"operator new"*)
        echo "  $1: no C++ heap on DOS (new and delete); use static storage, or the toolkit's save slots" ;;
    __cxa_atexit | atexit | __dso_handle)
        echo "  $1: a static object with a destructor; nothing runs at a DOS program's end" ;;
    __udivdi3 | __divdi3 | __umoddi3 | __moddi3 | __udivmoddi4 | __divmoddi4)
        echo "  $1: 64-bit division needs the compiler's runtime library, which a DOS program does not have" ;;
    __cxa_* | __gxx_* | _Unwind_* | std::*)
        echo "  $1: the C++ runtime and library are not in a DOS program" ;;
    *) echo "  $1: not defined by the program or the kit (the C library is not in a DOS program)" ;;
    esac
}

mkdir -p "$(dirname "$com")"
if ! out=$("$LD" "${ldflags[@]}" -T "$here/com.ld" --defsym=dosSizeLimit="$limit" \
        --defsym=dosHeapMinimum="$heap" -Map "$base.map" -o "$base.elf" "$@" 2>&1); then
    echo "$out"
    missing=$(grep -o "undefined reference to \`[^']*'" <<<"$out" | sed -e "s/^undefined reference to \`//" -e "s/'$//" | sort -u)
    if [ -n "$missing" ]; then
        echo "$(basename "$com"): symbols that a DOS program cannot have:"
        while IFS= read -r symbol; do explain "$symbol"; done <<<"$missing"
    fi
    fail
fi
"$OBJCOPY" -O binary "$base.elf" "$com" || fail
bash "$here/check-com.sh" "$base.elf" "$com" "$limit" || fail
# The heap it leaves in a whole segment: from the end of .bss to 8 KiB below the top (com.ld).
end=$(nm "$base.elf" | awk '$3 == "__bss_end" { print $1 }')
echo "$(basename "$com"): a heap of at most $((0xFFFC - 0x2000 - 16#$end)) bytes"
