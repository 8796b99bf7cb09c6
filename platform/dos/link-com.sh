#!/usr/bin/env bash
# Links a DOS program and checks its gates: the objects (the start-up object first) are linked
# by ld with ldflags.txt and com.ld at 100h into PROGRAM.elf (with PROGRAM.map), its bytes
# copied into PROGRAM.COM, and check-com.sh run on both. Before the link, the program's own
# objects are checked for what a DOS program cannot have but the link would let through: a
# function whose locals would run the 8 KiB stack into the heap (from the compiler's stack usage
# files, PROGRAM.o beside PROGRAM.su) and a delete (there is no new). A reference that nothing
# defines is explained where the reason is known (the C and C++ libraries, 64-bit division,
# static destructors are not in a DOS program); a program too large for its segment is told by
# how much and what takes the most room. A program that fails is removed.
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
name=$(basename "$com")
# 64 KiB less the 256-byte program segment prefix and the 8 KiB kept for the stack (com.ld).
largest=57088
stack=8192
# The most stack one function of a program may take: the stack check at each function's entry
# keeps 3 KiB free for the library's calls below it, so a frame of up to 2 KiB cannot reach
# the heap before it is checked.
largest_frame=2048
if ! [[ $limit =~ ^[0-9]+$ && $heap =~ ^[0-9]+$ ]] || [ "$limit" -gt $largest ]; then
    echo "$name: a size limit of $limit bytes and a heap of $heap: a .COM has at most" \
        "$largest bytes (64 KiB less the program segment prefix and the 8 KiB stack)" >&2
    exit 2
fi
LD=${LD:-ld}
OBJCOPY=${OBJCOPY:-objcopy}
NM=${NM:-nm}
READELF=${READELF:-readelf}
# No process substitution: the link runs where /dev/fd is missing too (a bare chroot).
mapfile -t ldflags <<<"$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/ldflags.txt")"

fail() {
    rm -f "$com" "$base.elf" "$base.measure.elf"
    exit 1
}

# Why a missing symbol is missing, for the ones a C++ programmer meets most.
explain() {
    case $1 in
    *"operator new"* | *"operator delete"*)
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

objects=()
for file in "$@"; do
    [[ $file == *.o ]] && objects+=("$file")
done

# The stack each function takes, as the compiler counted it ("file:line:column:function",
# bytes, and static, dynamic or bounded).
frames=""
for object in "${objects[@]}"; do
    [ -f "${object%.o}.su" ] || continue
    found=$(awk -F'\t' -v most=$largest_frame '
        $3 ~ /dynamic/ && $3 !~ /bounded/ { print "  " $1 ": a stack size known only when it runs (a variable-length array or alloca)"; next }
        $2 > most { print "  " $1 ": " $2 " bytes" }' "${object%.o}.su")
    [ -n "$found" ] && frames+=$found$'\n'
done
if [ -n "$frames" ]; then
    echo "$name: functions whose locals take more of the $stack-byte stack than the" \
        "$largest_frame bytes a function may have (make large locals static, or keep them in the" \
        "toolkit's save slots):"
    printf '%s' "$frames"
    fail
fi

# A delete of the program's own: nothing is made with new, so nothing can be deleted. The
# deleting destructors of classes with virtual destructors name operator delete without
# running it (their vtables need them); only those may.
deletes=""
for object in "${objects[@]}"; do
    found=$("$READELF" -rW "$object" 2>/dev/null | awk -v object="$object" -v quote="'" '
        /^Relocation section/ { section = $3; gsub(quote, "", section); next }
        $5 ~ /^_Zd[la]Pv/ && section !~ /D0Ev$/ {
            sub(/^\.rel\.text\./, "", section); print "  " object ": " section }' |
        sort -u)
    [ -n "$found" ] && deletes+=$found$'\n'
done
if [ -n "$deletes" ]; then
    echo "$name: delete in functions of the program: no C++ heap on DOS (new and delete)," \
        "so nothing can be deleted; use static storage, or the toolkit's save slots:"
    "${CXXFILT:-c++filt}" <<<"${deletes%$'\n'}" 2>/dev/null || printf '%s' "$deletes"
    fail
fi

link() {
    "$LD" "${ldflags[@]}" -T "$here/com.ld" "$@" 2>&1
}

# The largest symbols of the image, of the kinds given (nm's letters), the largest first.
largest_symbols() {
    "$NM" -S --size-sort -C -t d "$base.measure.elf" | awk -v kinds="$1" '
        NF >= 4 && index(kinds, $3) { size = $2 + 0; $1 = $2 = $3 = ""; sub(/^ +/, "");
            lines[++n] = sprintf("  %6d bytes  %s", size, $0) }
        END { for (i = n; i > n - 8 && i > 0; --i) print lines[i] }'
}

# A program that does not fit its segment: linked again without the limits (and with the output
# kept through the relocations that no longer fit 16 bits), to say by how much, and what is
# largest in the part that is too large.
explain_size() {
    link --noinhibit-exec --defsym=dosSizeLimit=2147483647 --defsym=dosHeapMinimum=0 \
        -o "$base.measure.elf" "$@" >/dev/null
    local com_end bss_end
    com_end=$("$NM" "$base.measure.elf" 2>/dev/null | awk '$3 == "__com_end" { print $1 }')
    bss_end=$("$NM" "$base.measure.elf" 2>/dev/null | awk '$3 == "__bss_end" { print $1 }')
    if [ -z "$com_end" ] || [ -z "$bss_end" ]; then
        return 1
    fi
    local size=$((16#$com_end - 0x100)) room=$((0xFFFC - stack - 16#$bss_end))
    if [ "$size" -gt "$limit" ]; then
        echo "$name: $size bytes, $((size - limit)) more than its limit of $limit. The largest" \
            "code and data:"
        largest_symbols TtDdRrVvWw
    elif [ $((16#$bss_end + stack)) -gt $((0xFFF0)) ]; then
        echo "$name: its zero-filled data ends at $((16#$bss_end)) bytes into the segment," \
            "$((16#$bss_end + stack - 0xFFF0)) bytes too far to leave the $stack-byte stack. The" \
            "largest:"
        largest_symbols BbCcDdTtRr
    else
        echo "$name: a heap of $room bytes, $((heap - room)) less than its minimum of $heap. The" \
            "largest:"
        largest_symbols BbCcDdTtRr
    fi
}

mkdir -p "$(dirname "$com")"
if ! out=$(link --defsym=dosSizeLimit="$limit" --defsym=dosHeapMinimum="$heap" -Map "$base.map" \
        -o "$base.elf" "$@"); then
    missing=$(grep -o "undefined reference to \`[^']*'" <<<"$out" | sed -e "s/^undefined reference to \`//" -e "s/'$//" | sort -u)
    if [ -n "$missing" ]; then
        echo "$out"
        echo "$name: symbols that a DOS program cannot have:"
        while IFS= read -r symbol; do explain "$symbol"; done <<<"$missing"
    elif grep -q -e "relocation truncated to fit" -e "exceeds its size limit" \
            -e "no room left for the stack" -e "smaller than the program's minimum" <<<"$out"; then
        explain_size "$@" || echo "$out"
    else
        echo "$out"
    fi
    fail
fi
rm -f "$base.measure.elf"
"$OBJCOPY" -O binary "$base.elf" "$com" || fail
bash "$here/check-com.sh" "$base.elf" "$com" "$limit" || fail
# The heap it leaves in a whole segment: from the end of .bss to 8 KiB below the top (com.ld).
end=$("$NM" "$base.elf" | awk '$3 == "__bss_end" { print $1 }')
echo "$name: a heap of at most $((0xFFFC - stack - 16#$end)) bytes"
