#!/usr/bin/env bash
# Refuses a program's own compiler options that would change what the kit's flags fix: the
# processor mode, the target processor, the calling convention and the layout of the library's
# types, position-independent code and the stack check. The program's options come after the
# kit's, so any of these would win over them and build a .COM that hangs or crashes when it
# runs. An option the same as one of the kit's own changes nothing and passes.
# Use: check-options.sh KIT_FLAGS_FILE PROGRAM [OPTION...]
set -uo pipefail
if [ $# -lt 2 ]; then
    echo "usage: check-options.sh KIT_FLAGS_FILE PROGRAM [OPTION...]" >&2
    exit 2
fi
kit_flags=$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^[[:space:]]*$/d' "$1") || exit 2
program=$2
shift 2

# Why an option is refused; nothing for an option the kit leaves to the program.
reason() {
    case $1 in
    -m16 | -m32 | -m64 | -mx32 | -miamcu)
        echo "the kit builds 16-bit code for real mode (-m16): the .COM runs no other" ;;
    -march=* | -mcpu=*)
        echo "the kit builds for the 80386 (-march=i386), the processor the start-up code checks for" ;;
    -mregparm=* | -mrtd | -mno-rtd | -msseregparm | -mno-sseregparm | -mabi=* | \
        -fpcc-struct-return | -freg-struct-return | -fshort-enums | -fshort-wchar | \
        -malign-double | -mno-align-double | -m96bit-long-double | -m128bit-long-double | \
        -mlong-double-*)
        echo "it changes the calling convention or the layout of types (the kit's is -mregparm=3)," \
            "which the library and its assembly routines were built with" ;;
    -mpreferred-stack-boundary=* | -mincoming-stack-boundary=* | -mstackrealign)
        echo "it changes the stack alignment the library was built with" ;;
    -fpic | -fPIC | -fpie | -fPIE)
        echo "a .COM is loaded where it was linked: position-independent code has no place in it" ;;
    -fno-instrument-functions | -fno-stack-usage | -finstrument-functions-exclude-*)
        echo "it turns off the kit's stack check" ;;
    @*)
        echo "options read from a file cannot be checked: name them one by one" ;;
    esac
}

failed=0
for option in "$@"; do
    why=$(reason "$option")
    if [ -n "$why" ] && ! grep -qxF -e "$option" <<<"$kit_flags"; then
        echo "$program: the option $option is refused: $why" >&2
        failed=1
    fi
done
exit $failed
