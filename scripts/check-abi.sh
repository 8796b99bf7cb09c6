#!/usr/bin/env bash
# Compares the ABI of the shared libraries in a build folder (built with -DBUILD_SHARED_LIBS=ON
# and debugging information) with the baselines stored in abi/, with libabigail's abidw and
# abidiff (docs/library-abi.md).
#   check-abi.sh BUILD_DIR            compare; fails on an incompatible change
#   check-abi.sh --update BUILD_DIR   store the libraries' ABI as the new baselines
# A baseline is named after its library's SONAME. Incompatible: a routine, a variable or a
# symbol removed, or a change to one (a type of the public headers laid out differently, say);
# compatible: only additions. A library whose SONAME has no baseline fails until one is stored.
# Types are compared only under the compiler family the baselines were made with (abi/compiler;
# GCC 12 and 14 describe them alike): another compiler describes the same types differently, so
# under it only the symbols are compared.
set -euo pipefail
cd "$(dirname "$0")/.."
update=false
if [ "${1:-}" = --update ]; then
    update=true
    shift
fi
build=${1:?usage: check-abi.sh [--update] BUILD_DIR}
baselines=abi
libraries="screentools/libscreentools.so platform/libscreentools-platform.so"
# The types of the C++ runtime are its own ABI, not the toolkit's.
suppressions=$baselines/runtime-types.suppr
abidw_options=(--no-corpus-path --no-comp-dir-path --no-show-locs --drop-undefined-syms
    --exported-interfaces-only --no-parameter-names --type-id-style hash)

# The compiler that built a library, with its major version ("GNU 12", "clang 14"), from the
# debugging information's producer.
compiler_of() {
    readelf --debug-dump=info --dwarf-depth=1 "$1" 2>/dev/null | awk '/DW_AT_producer/ && !seen++' |
        sed -E 's/.*: (GNU) C[^ ]* ([0-9]+)\..*/\1 \2/; s/.*(clang) version ([0-9]+)\..*/\1 \2/'
}
first_library=${libraries%% *}
[ -f "$build/$first_library" ] || { echo "check-abi: no $build/$first_library" >&2; exit 2; }
compiler=$(compiler_of "$build/$first_library")
[ -n "$compiler" ] || { echo "check-abi: $build/$first_library has no debugging information" >&2; exit 2; }

soname_of() { readelf -d "$1" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p'; }

if $update; then
    rm -f "$baselines"/*.abi
    for library in $libraries; do
        soname=$(soname_of "$build/$library")
        abidw "${abidw_options[@]}" --out-file "$baselines/$soname.abi" "$build/$library"
        echo "stored $baselines/$soname.abi"
    done
    echo "$compiler" >"$baselines/compiler"
    exit 0
fi

# summary_count KIND REPORT: the sum of the counts of KIND (Removed, Changed) in abidiff's
# summary lines.
summary_count() {
    grep -E '^(Functions|Variables|Function symbols|Variable symbols) changes summary:' "$2" |
        grep -oE "[0-9]+ $1" | awk '{ n += $1 } END { print n + 0 }'
}

status=0
stored_compiler=$(cat "$baselines/compiler")
types=true
if [ "${compiler%% *}" != "${stored_compiler%% *}" ]; then
    types=false
    echo "check-abi: built by $compiler, the baselines by $stored_compiler: comparing symbols only"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/check-abi.XXXXXX")
trap 'rm -rf "$work"' EXIT
for library in $libraries; do
    soname=$(soname_of "$build/$library")
    baseline=$baselines/$soname.abi
    if [ ! -f "$baseline" ]; then
        echo "$soname: no baseline; a new SONAME needs one (scripts/check-abi.sh --update)"
        status=1
        continue
    fi
    abidw "${abidw_options[@]}" --out-file "$work/$soname.abi" "$build/$library"
    report=$work/$soname.report
    : >"$report"
    if $types; then
        abidiff --no-show-locs --suppressions "$suppressions" "$baseline" "$work/$soname.abi" \
            >"$report" && code=0 || code=$?
    else
        # Symbols only: each one of the baseline must still be defined.
        missing=$(comm -23 <(grep -oE "<elf-symbol name='[^']+'" "$baseline" | cut -d"'" -f2 | sort -u) \
            <(nm -D --defined-only "$build/$library" | awk '{ print $3 }' | sed 's/@.*//' | sort -u))
        code=0
        if [ -n "$missing" ]; then
            printf 'Function symbols changes summary: %s Removed\n%s\n' "$(wc -l <<<"$missing")" \
                "$(c++filt <<<"$missing")" >"$report"
            code=8
        fi
    fi
    if [ $((code & 3)) -ne 0 ]; then
        cat "$report"
        echo "$soname: abidiff failed (status $code)"
        status=1
    elif [ $((code & 8)) -ne 0 ] || [ "$(summary_count Removed "$report")" -gt 0 ] ||
        { $types && [ "$(summary_count Changed "$report")" -gt 0 ]; }; then
        cat "$report"
        echo "$soname: incompatible with its baseline $baseline"
        status=1
    elif [ $((code & 4)) -ne 0 ]; then
        echo "$soname: compatible with its baseline (additions)"
    else
        echo "$soname: as its baseline"
    fi
done
exit $status
