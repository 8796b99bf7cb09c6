#!/usr/bin/env bash
# The DOS kit refuses at build time what a DOS program cannot have, each with its reason: a
# one-line program of each kind is built with the kit's makefile fragment, as a user builds one,
# and must fail saying why; a program without a fault (with classes with virtual functions) must
# build.
# Use: kit_refusals_test.sh KIT_DIR
set -uo pipefail
kit=$(cd "${1:?usage: kit_refusals_test.sh KIT_DIR}" && pwd) || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/Makefile" <<MAKE
include $kit/screentools-dos.mk
\$(eval \$(call screentools_dos_program,PROBE,probe.cpp))
MAKE

# The program: the console started, PROBE_BODY run, the normal end.
build() { # build BODY [make arguments]: prints what the build said
    local body=$1
    shift
    rm -rf "$work"/PROBE*
    printf '%s\n' '#include <screentools/terminal_program.h>' '#include <screentools/textconsole.h>' \
        "$body" 'int main() { return screentools::runInTerminal("PROBE", [] { probe(); }); }' \
        >"$work/probe.cpp"
    make -s -C "$work" PROBE.COM "$@" 2>&1
}

failed=0
# Classes with virtual functions, an abstract one with a virtual destructor among them, are no
# fault: their vtables name runtime routines that the kit has.
sound='struct Shape { virtual ~Shape() {} virtual int area() const = 0; };
struct Square : Shape { int area() const override { return 9; } };
int measure(const Shape& s) { return s.area(); }
void probe() { Square q; screentools::printLine(measure(q) == 9 ? "fine" : "wrong"); }'
if ! out=$(build "$sound"); then
    echo "FAIL the program without a fault is refused: $out"
    failed=1
fi
# what is refused | the program's own part | make's arguments | what the refusal must say
while IFS='|' read -r name body arguments expected; do
    # shellcheck disable=SC2086 # the arguments are words
    if out=$(build "$body" $arguments); then
        echo "FAIL $name: built: $out"
        failed=1
    elif [[ $out != *"$expected"* ]]; then
        echo "FAIL $name: refused, but not for its reason: $out"
        failed=1
    else
        echo "ok $name refused"
    fi
done <<'CASES'
exceptions|void probe() { throw 1; }||exception handling disabled
RTTI|struct A { virtual ~A(); }; void probe() { (void)typeid(A); }||-fno-rtti
the C++ library|#include <string>||<string> is part of the C++ library
the C library|#include <stdio.h>||<stdio.h> is part of the C library
the emulated PC|#include <screentools/emulated_pc.h>||belongs to the emulated PC of the terminal build
choosing the adapter|void probe() { screentools::setTerminalAdapter("cga"); }||a DOS program runs on the PC's own adapter
new|struct B { int x; }; B* p; void probe() { p = new B; }||no C++ heap on DOS
a constructor|int f(); int g = f(); void probe() {}||a global needs a dynamic initializer
a destructor|struct D { ~D(); }; void probe() { static D d; (void)d; }||a static object with a destructor
64-bit division|unsigned long long n, d; void probe() { n = n / d; }||64-bit division
a missing routine|void missing(); void probe() { missing(); }||missing()
the size limit|void probe() {}|SCREENTOOLS_DOS_SIZE_LIMIT=4096|the .COM exceeds its size limit
a too large limit|void probe() {}|SCREENTOOLS_DOS_SIZE_LIMIT=57089|a .COM has at most 57088 bytes
the heap minimum|void probe() {}|SCREENTOOLS_DOS_MIN_HEAP=60000|the heap is smaller than the program's minimum
CASES
exit $failed
