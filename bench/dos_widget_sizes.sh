#!/usr/bin/env bash
# What each widget adds to a DOS program: one small program (a window that waits for Esc) built
# with the DOS kit as it is and with one widget called in it (then with all three), and the
# .COM sizes and their differences printed as a Markdown table; and the input line beside a
# program that already reads numbers with the console's line editor.
# Use: dos_widget_sizes.sh KIT_DIR [WORK_DIR]
set -euo pipefail
kit=${1:?"use: dos_widget_sizes.sh KIT_DIR [WORK_DIR]"}
work=${2:-$(mktemp -d)}
mkdir -p "$work"
cat >"$work/program.cpp" <<'CPP'
#include <screentools/screentools.h>
#include <screentools/terminal_program.h>

using namespace screentools;

namespace {

const char* const kItems[] = {"First", "Second", "Third"};

void body() {
    const Window window(Rect{20, 60, 8, 14}, WindowStyle{Attribute{Colour::kBlack, Colour::kWhite}});
    window.print({2, 2}, "Esc ends");
#if WITH_LIST
    chooseFromList(Rect{30, 50, 10, 16}, "List", kItems);
#endif
#if WITH_INPUT
    ByteString text = byteStringOf("12");
    inputLine("Input", "A number:", text, InputLine{5, fieldTakesDigits});
#endif
#if WITH_MESSAGE
    messageBox("A message");
#endif
#if WITH_NUMBER
    locate(20, 1);
    inputInteger(byteStringOf("A number? "));
#endif
    while (waitKey() != keys::kEsc) {
    }
}

} // namespace

int main() {
    return runInTerminal("SIZES", body);
}
CPP
variants=(none list input message all number number-input)
declare -A flags=([none]="" [list]="-DWITH_LIST=1" [input]="-DWITH_INPUT=1"
                  [message]="-DWITH_MESSAGE=1" [all]="-DWITH_LIST=1 -DWITH_INPUT=1 -DWITH_MESSAGE=1"
                  [number]="-DWITH_NUMBER=1" [number-input]="-DWITH_NUMBER=1 -DWITH_INPUT=1")
declare -A size
for variant in "${variants[@]}"; do
    dir=$work/$variant
    mkdir -p "$dir"
    cp "$work/program.cpp" "$dir/"
    printf 'include %s/screentools-dos.mk\nall: SIZES.COM\n$(eval $(call screentools_dos_program,SIZES,program.cpp))\n' \
        "$kit" >"$dir/Makefile"
    make -s -C "$dir" SCREENTOOLS_DOS_CXXFLAGS="${flags[$variant]}" >"$dir/make.log" 2>&1 ||
        { cat "$dir/make.log" >&2; exit 1; }
    size[$variant]=$(stat -c %s "$dir/SIZES.COM")
done
echo "| program | .COM bytes | added by the widget |"
echo "|---|---:|---:|"
echo "| a window waiting for Esc | ${size[none]} | |"
for variant in list input message all; do
    case $variant in
    list) name="with chooseFromList" ;;
    input) name="with inputLine" ;;
    message) name="with messageBox" ;;
    all) name="with all three" ;;
    esac
    echo "| $name | ${size[$variant]} | $((size[$variant] - size[none])) |"
done
# The input line shares the console's line editor with inputInteger.
echo "| one that reads a number (inputInteger) | ${size[number]} | |"
echo "| the same with inputLine | ${size[number-input]} | $((size[number-input] - size[number])) |"
