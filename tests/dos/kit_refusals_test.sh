#!/usr/bin/env bash
# The DOS kit refuses at build time what a DOS program cannot have, each with its reason: a
# one-line program of each kind is built with the kit's makefile fragment, as a user builds one,
# and must fail saying why; a program without a fault (with classes with virtual functions) must
# build. What screentools_add_dos_program can tell before anything is built (the name, the size
# limit) it refuses when the project is configured; options that would change the kit's mode or
# calling convention it refuses when the program is built, as the makefile fragment does.
# Use: kit_refusals_test.sh KIT_DIR SCREENTOOLS_DOS_CMAKE
set -uo pipefail
kit=$(cd "${1:?usage: kit_refusals_test.sh KIT_DIR SCREENTOOLS_DOS_CMAKE}" && pwd) || exit 1
function_file=$(realpath "${2:?usage: kit_refusals_test.sh KIT_DIR SCREENTOOLS_DOS_CMAKE}") || exit 1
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
    # On one line: the messages' own line breaks are no part of what they say.
    local out status=0
    out=$(make -s -C "$work" PROBE.COM "$@" 2>&1) || status=$?
    tr -s ' \n' ' ' <<<"$out"
    return $status
}

failed=0
# Classes with virtual functions, an abstract one with a virtual destructor among them, are no
# fault: their vtables name runtime routines that the kit has.
sound='struct Shape { virtual ~Shape() {} virtual int area() const = 0; };
struct Square : Shape { int area() const override { return 9; } };
int measure(const Shape& s) { return s.area(); }
void probe() { Square q; screentools::printLine(measure(q) == 9 ? "fine" : "wrong"); }'
# Options of the program's own that repeat the kit's, or that the kit leaves to it, are no fault.
if ! out=$(build "$sound" "SCREENTOOLS_DOS_CXXFLAGS=-Wall -m16 -march=i386 -mregparm=3 -mtune=i686"); then
    echo "FAIL the program without a fault is refused: $out"
    failed=1
fi
# The link runs where /dev/fd is missing (a bare chroot): in a mount namespace of its own, /dev
# is an empty file system but for /dev/null.
if unshare -m true 2>/dev/null; then
    rm -rf "$work"/PROBE*
    if ! out=$(unshare -m bash -c 'set -e; mkdir "$1/dev"; mount --bind /dev "$1/dev"
            mount -t tmpfs none /dev; touch /dev/null; mount --bind "$1/dev/null" /dev/null
            [ ! -e /dev/fd ]; make -s -C "$1" PROBE.COM' - "$work" 2>&1); then
        echo "FAIL the link without /dev/fd: $out"
        failed=1
    else
        echo "ok the link without /dev/fd"
    fi
else
    echo "skipped the link without /dev/fd: no mount namespace here"
fi
# what is refused | the program's own part | make's arguments | what the refusal must say | what
# it must not say (the knock-on messages of the fault)
while IFS='|' read -r name body arguments expected unwanted; do
    # shellcheck disable=SC2086 # the arguments are words
    if out=$(build "$body" $arguments); then
        echo "FAIL $name: built: $out"
        failed=1
    elif [[ $out != *"$expected"* ]]; then
        echo "FAIL $name: refused, but not for its reason: $out"
        failed=1
    elif [ -n "$unwanted" ] && grep -q -e "$unwanted" <<<"$out"; then
        echo "FAIL $name: refused, but with more than its reason: $out"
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
delete|struct B { int x; }; B* p; void probe() { delete p; }||delete in functions of the program: no C++ heap on DOS
delete of an array|struct B { int x; }; B* p; void probe() { delete[] p; }||no C++ heap on DOS
a large local array|void probe() { volatile char big[50000]; big[0] = 1; }||functions whose locals take more of the 8192-byte stack
a constructor|int f(); int g = f(); void probe() {}||a global needs a dynamic initializer
a destructor|struct D { ~D(); }; void probe() { static D d; (void)d; }||a static object with a destructor
64-bit division|unsigned long long n, d; void probe() { n = n / d; }||64-bit division
a missing routine|void missing(); void probe() { missing(); }||missing()
the size limit|void probe() {}|SCREENTOOLS_DOS_SIZE_LIMIT=4096|more than its limit of 4096|room left for the stack\|minimum
a too large program|volatile char bigTable[60000] = {1}; void probe() { bigTable[9] = 2; }||more than its limit of 57088. The largest code and data: 60000 bytes bigTable|relocation truncated\|room left for the stack\|minimum
zero-filled data without room for the stack|volatile char bigTable[52000]; void probe() { bigTable[9] = 2; }||too far to leave the 8192-byte stack. The largest: 52000 bytes bigTable|exceeds\|minimum
a too large limit|void probe() {}|SCREENTOOLS_DOS_SIZE_LIMIT=57089|a .COM has at most 57088 bytes
the heap minimum|void probe() {}|SCREENTOOLS_DOS_MIN_HEAP=60000|less than its minimum of 60000|room left for the stack
-m32|void probe() {}|SCREENTOOLS_DOS_CXXFLAGS=-m32|the option -m32 is refused
-mrtd|void probe() {}|SCREENTOOLS_DOS_CXXFLAGS=-mrtd|the option -mrtd is refused
-march=i686|void probe() {}|SCREENTOOLS_DOS_CXXFLAGS=-march=i686|the option -march=i686 is refused
-mregparm=0|void probe() {}|SCREENTOOLS_DOS_CXXFLAGS=-mregparm=0|the option -mregparm=0 is refused
-mregparm=2|void probe() {}|SCREENTOOLS_DOS_CXXFLAGS=-mregparm=2|the option -mregparm=2 is refused
CASES

# configure CALL: configures a project that makes its DOS program with the call; prints what
# CMake said, on one line (CMake breaks its messages into lines).
configure() {
    rm -rf "$work/project"
    mkdir -p "$work/project"
    echo 'int main() { return 0; }' >"$work/project/main.cpp"
    printf '%s\n' 'cmake_minimum_required(VERSION 3.25)' 'project(probe LANGUAGES NONE)' \
        "set(SCREENTOOLS_DOS_KIT_DIR $kit)" "include($function_file)" "$1" \
        >"$work/project/CMakeLists.txt"
    local status=0
    out=$(cmake -S "$work/project" -B "$work/project/build" 2>&1) || status=$?
    tr -s ' \n' ' ' <<<"$out"
    return $status
}
if ! out=$(configure 'screentools_add_dos_program(PROBE SOURCES main.cpp SIZE_LIMIT 57088)'); then
    echo "FAIL a sound call is refused: $out"
    failed=1
fi
# what is refused | the call | what the refusal must say
while IFS='|' read -r name call expected; do
    if out=$(configure "$call"); then
        echo "FAIL $name: configured"
        failed=1
    elif [[ $out != *"$expected"* ]]; then
        echo "FAIL $name: refused, but not for its reason: $out"
        failed=1
    else
        echo "ok $name refused"
    fi
done <<'CASES'
a long name|screentools_add_dos_program(PROBEPROG SOURCES main.cpp)|a DOS program's name has 1-8
a name with a dot|screentools_add_dos_program(PRO.BE SOURCES main.cpp)|a DOS program's name has 1-8
a device name|screentools_add_dos_program(con SOURCES main.cpp)|is no device name
no sources|screentools_add_dos_program(PROBE)|no SOURCES
a too large limit|screentools_add_dos_program(PROBE SOURCES main.cpp SIZE_LIMIT 57089)|a .COM has at most 57088 bytes
a heap that is no number|screentools_add_dos_program(PROBE SOURCES main.cpp MIN_HEAP lots)|MIN_HEAP is a number of bytes
an unknown argument|screentools_add_dos_program(PROBE STACK 4096 SOURCES main.cpp)|unknown arguments
CASES

# target_compile_options cannot reach the program's options either: CMake refuses it on the
# target, which is none of its compiled ones.
if out=$(configure 'screentools_add_dos_program(PROBE SOURCES main.cpp)
target_compile_options(PROBE PRIVATE -m32)'); then
    echo "FAIL target_compile_options on a DOS program: configured"
    failed=1
elif [[ $out != *"(target_compile_options)"* ]]; then
    echo "FAIL target_compile_options on a DOS program: refused, but not for it: $out"
    failed=1
else
    echo "ok target_compile_options refused"
fi
# The same options through COMPILE_OPTIONS, refused when the program is built.
if ! out=$(configure 'screentools_add_dos_program(PROBE SOURCES main.cpp COMPILE_OPTIONS -Wall -m16 -mregparm=3)' &&
    cmake --build "$work/project/build" 2>&1); then
    echo "FAIL a sound build is refused: $out"
    failed=1
fi
for option in -m32 -mrtd -march=i686 -mregparm=0 -mregparm=2; do
    if ! out=$(configure "screentools_add_dos_program(PROBE SOURCES main.cpp COMPILE_OPTIONS -Wall $option)"); then
        echo "FAIL COMPILE_OPTIONS $option: not configured: $out"
        failed=1
    elif out=$(cmake --build "$work/project/build" 2>&1); then
        echo "FAIL COMPILE_OPTIONS $option: built"
        failed=1
    elif [[ $out != *"the option $option is refused"* ]]; then
        echo "FAIL COMPILE_OPTIONS $option: refused, but not for its reason: $out"
        failed=1
    else
        echo "ok COMPILE_OPTIONS $option refused"
    fi
done
exit $failed
