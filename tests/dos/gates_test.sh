#!/usr/bin/env bash
# The DOS build's gates refuse what they are there for: a program of each fault of
# gate_fixture.cpp is compiled and linked as dos.mk does (with a limit of 4 KiB) and checked by
# check-com.sh; each must fail with its own message, and the fixture without a fault must pass.
# Use: gates_test.sh SOURCE_ROOT
set -uo pipefail
root=$1
dos=$root/platform/dos
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
read -r -a cxxflags <<<"$(make -s -f "$dos/dos.mk" ROOT="$root" print-cxxflags)"
read -r -a ldflags <<<"$(make -s -f "$dos/dos.mk" ROOT="$root" print-ldflags)"
g++ "${cxxflags[@]}" -c "$dos/startup.S" -o "$work/startup.o" || exit 1

# Builds the fixture with GATE_FAULT=$1 as $work/$1.COM; prints what the gates said.
build() {
    local name=$1 program=$work/$1
    g++ "${cxxflags[@]}" -DGATE_FAULT="$2" -c "$root/tests/dos/gate_fixture.cpp" \
        -o "$program.o" 2>&1 || return 1
    ld "${ldflags[@]}" --defsym=dosSizeLimit=4096 -Map "$program.map" -o "$program.elf" \
        "$work/startup.o" "$program.o" 2>&1 || return 1
    objcopy -O binary "$program.elf" "$program.COM" 2>&1 || return 1
    bash "$dos/check-com.sh" "$program.elf" "$program.COM" 4096 2>&1
}

failed=0
if ! out=$(build sound 0); then
    echo "FAIL the fixture without a fault is refused: $out"
    failed=1
fi
# fault name, GATE_FAULT, what the refusal must say
cases=(
    "dynamic-initializer 1 a global needs a dynamic initializer"
    "undefined 2 undefined reference to \`missingRoutine'"
    "weak-undefined 3 undefined symbols:"
    "oversize 4 the .COM exceeds its size limit"
)
for entry in "${cases[@]}"; do
    read -r name fault expected <<<"$entry"
    if out=$(build "$name" "$fault"); then
        echo "FAIL $name: passed the gates: $out"
        failed=1
    elif [[ $out != *"$expected"* ]]; then
        echo "FAIL $name: refused, but not for its fault: $out"
        failed=1
    else
        echo "ok $name refused"
    fi
done
# check-com.sh's own size check, on the .COM bytes (the linker's check is above).
if out=$(bash "$dos/check-com.sh" "$work/sound.elf" "$work/sound.COM" 16); then
    echo "FAIL a .COM larger than its limit passed check-com.sh: $out"
    failed=1
fi
exit $failed
