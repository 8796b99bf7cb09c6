#!/usr/bin/env bash
# The simulator's options, run as a person would from a shell: screens, attributes, video RAM
# dump, trace, adapters and raw BIOS answers, the forms of a command line, and its exit
# statuses.
source "$(dirname "$0")/pcsim_lib.sh"
line() { sed -n "${1}p" "$WORK/.stdout"; }

# Default: a colour VGA without keys; exactly the 25 screen rows, no file.
run
[ "$status" = 0 ] || fail "default run: status $status ($err)"
[ "$(wc -l <"$WORK/.stdout")" = 25 ] || fail "default run is not 25 lines"
[ "$(line 11)" = "                                  Loading  DAXO" ] || fail "row 11: $(line 11)"
[ ! -e CFGDAXO.DAT ] || fail "file written without F1"

# A screen that cannot be printed is no success.
set +e
"$PCSIM" >/dev/full 2>"$WORK/.stderr"
status=$?
set -e
[ "$status" = 2 ] &&
    [ "$(cat "$WORK/.stderr")" = "pcsim: cannot write standard output: No space left on device" ] ||
    fail "output to a full disk: status $status, $(cat "$WORK/.stderr")"

# --exact keeps the blanks: every line 80 characters.
run --exact
[ "$(awk 'length($0) != 80' "$WORK/.stdout" | wc -l)" = 0 ] || fail "--exact line lengths"

# --screen-at in tick order, each under its own line, then the final screen.
run --screen-at 10 --screen-at 1 --screen-at 500
[ "$(line 1)" = "--- screen at tick 1 ---" ] || fail "first header: $(line 1)"
[ "$(line 3)" = "                  Press <F1> key to change setup colours" ] || fail "offer at 1"
[ "$(line 27)" = "--- screen at tick 10 ---" ] || fail "second header: $(line 27)"
[ "$(line 53)" = "--- screen at tick 500 (after the end at tick 73) ---" ] ||
    fail "third header: $(line 53)"
[ "$(line 79)" = "--- final screen, tick 73 ---" ] || fail "final header: $(line 79)"
[ "$(line 90)" = "                                  Loading  DAXO" ] || fail "final row 11"

# --attrs: 25 lines of 80 hex attributes after the final screen.
run --attrs
[ "$(line 27)" = "--- attributes, tick 73 ---" ] || fail "attrs header: $(line 27)"
attr() { line $((27 + $1)) | cut -d' ' -f"$2"; }
[ "$(attr 1 1)" = 07 ] && [ "$(attr 11 32)" = 70 ] && [ "$(attr 12 36)" = F0 ] &&
    [ "$(attr 13 50)" = F0 ] && [ "$(attr 13 51)" = 07 ] || fail "banner attributes"
[ "$(line 38 | wc -w)" = 80 ] || fail "attribute row width"

# --dump-vram: the 4000 bytes of the text page.
run --dump-vram page.bin
[ "$(stat -c %s page.bin)" = 4000 ] || fail "dump size"
[ "$(od -An -tx1 -j $(((10 * 80 + 34) * 2)) -N2 page.bin | tr -d ' ')" = 4c70 ] ||
    fail "dump: row 11 column 35 is not an L in 70"
rm page.bin
run --dump-vram "$WORK/no/such/dir/page.bin"
[ "$status" = 2 ] && [[ "$err" == *"cannot write"* ]] || fail "unwritable dump: $status $err"

# --trace with F1, the dialogue and its file.
run --trace --keys '@20 F1 +5 "7" Enter +3 "1" Enter'
[ "$status" = 0 ] || fail "dialogue run: status $status ($err)"
expected_trace='--- trace ---
0 wait 73 ticks
20 wait ended by F1 after 20 ticks
20 F1 routine starts
28 file written: 37 2C 31 2C 30 0D 0A
28 F1 routine returns
28 end, status 0'
[ "$(printf '%s\n' "$out" | sed -n '/^--- trace ---$/,$p')" = "$expected_trace" ] ||
    fail "trace: $out"
[ "$(od -An -tx1 CFGDAXO.DAT | tr -d ' \n')" = 372c312c300d0a ] || fail "file bytes"
rm CFGDAXO.DAT

# Adapters by preset and by raw BIOS answers.
check_adapter() {
    local expected=$1
    shift
    run "$@"
    [ "$status" = 0 ] || fail "$*: status $status"
    run --screen-at 0 "$@"
    [ "$(line 2)" = "                  $expected video card detected" ] || fail "$*: $(line 2)"
}
check_adapter MDPA --adapter mda
check_adapter CGA --adapter cga
check_adapter ColorEGA --adapter ega
check_adapter MonoEGA --adapter ega-mono
check_adapter ColorVGA --adapter vga
check_adapter MonoVGA --adapter vga-mono
check_adapter ColorMCGA --adapter mcga
check_adapter MonoMCGA --adapter mcga-mono
check_adapter Unknown --adapter none
check_adapter MDPA --adapter none --equipment 0030 --mode 7
check_adapter MonoEGA --no-dcc --ega-bx 0103
check_adapter ColorMCGA --dcc 0C
check_adapter CGA --no-dcc --ega-bx 0010 --equipment 0010
[ "$(od -An -tx1 CFGDAXO.DAT | tr -d ' \n')" = 372c302c300d0a ] || fail "monochrome file"
run --trace --adapter mda
[[ "$out" == *$'\n0 wait 55 ticks\n55 wait timed out after 55 ticks\n'* ]] || fail "mono wait"
rm CFGDAXO.DAT

# A read-only file: the report on the emulated screen and a key awaited, or with
# --redirected on pcsim's standard output first, without the key prompt.
printf '15,1,0\r\n' >CFGDAXO.DAT
chmod 0444 CFGDAXO.DAT
run --keys '@5 F1 +1 "7" Enter "1" Enter @200 Space'
[ "$status" = 1 ] || fail "read-only: status $status"
[[ "$out" == *"Path/File access error in module DAXOINTR at address 0003:0001"* ]] &&
    [[ "$out" == *"Hit any key to return to system"* ]] || fail "read-only screen: $out"
run --redirected --keys '@5 F1 +1 "7" Enter "1" Enter'
[ "$status" = 1 ] || fail "redirected: status $status ($err)"
[ "$(line 1)" = "--- standard output ---" ] && [ "$(line 2)" = "" ] &&
    [ "$(line 3)" = "Path/File access error in module DAXOINTR at address 0003:0001" ] &&
    [ "$(line 4)" = "--- final screen, tick 6 ---" ] || fail "redirected report: $out"
[[ "$out" != *"Hit any key"* ]] || fail "key prompt while redirected"
[ "$(cat CFGDAXO.DAT)" = $'15,1,0\r' ] || fail "read-only file changed"
[ "$(ls -A)" = CFGDAXO.DAT ] || fail "left behind: $(ls -A)"
rm -f CFGDAXO.DAT

# The same script at its own pace gives the same result.
run --realtime --keys '@2 "x"' --trace
[ "$status" = 0 ] && [[ "$out" == *"2 wait ended by key after 2 ticks"* ]] || fail "realtime"

# A script that runs out while the program waits for a key.
run --keys '@5 F1'
[ "$status" = 3 ] || fail "exhausted: status $status"
[[ "$err" == *"at tick 5 the program waits for a key, and the key script has none left"* ]] ||
    fail "exhausted message: $err"
[[ "$out" == *"Please select Foreground (text) colour (0-15):"* ]] || fail "exhausted screen"

# The usual forms of a command line: unique prefixes, values after '=' (split at the first
# one only), and '--' ending the options.
run --ad=mda --scr 0 --tr --
[ "$status" = 0 ] && [ "$(line 2)" = "                  MDPA video card detected" ] &&
    [[ "$out" == *$'\n0 wait 55 ticks\n'* ]] || fail "abbreviated options: $status $out"
rm CFGDAXO.DAT
run --trace '--keys=@2 "a=b"'
[ "$status" = 0 ] && [[ "$out" == *"2 wait ended by key after 2 ticks"* ]] ||
    fail "a value holding '=': $status $err"

# Bad command lines: status 2, a message naming the problem and the pointer to --help.
check_bad() {
    run "$@"
    [ "$status" = 2 ] || fail "'$*' gave status $status"
    [[ "$err" == pcsim:* ]] || fail "'$*' gave no message: $err"
    [ "$(printf '%s\n' "$err" | tail -1)" = "Try 'pcsim --help' for more information." ] ||
        fail "'$*' does not point to --help: $err"
}
check_bad --bogus
check_bad --adapter hercules
check_bad --dcc zz
check_bad --dcc 100
check_bad --mode 256
check_bad --screen-at
check_bad --keys '"abc'
check_bad --keys 'F13'
check_bad --keys '@x'
check_bad --dcc 1 --no-dcc
check_bad --trace=yes
[[ "$err" == *"--trace takes no value"* ]] || fail "message for --trace=yes: $err"
check_bad --e 1
[[ "$err" == "pcsim: option '--e' is ambiguous (--ega-bx, --equipment, --exact)"* ]] ||
    fail "message for an ambiguous prefix: $err"
check_bad --bogus
[[ "$err" == "pcsim: unknown option '--bogus'"* ]] || fail "message for --bogus: $err"
check_bad --trace -- --exact
[[ "$err" == "pcsim: unexpected argument '--exact'"* ]] || fail "message for an operand: $err"
check_bad --screen-at=
[[ "$err" == "pcsim: --screen-at needs a decimal number from 0 to 999999999, not ''"* ]] ||
    fail "message for an empty tick: $err"
run --keys 'Enter "x" Bogus'
[[ "$err" == *"character 11: unknown key name 'Bogus'"* ]] || fail "key script message: $err"
check_bad --keys '@10 F1 @5 "7"'
[[ "$err" == *"character 8: '@5' goes back in time"* ]] || fail "backwards time message: $err"

run --help
[ "$status" = 0 ] && [[ "$out" == "Usage: pcsim"* ]] || fail "--help"
[[ "$out" == *"--adapter NAME"*"mda, cga, ega, ega-mono, vga, vga-mono, mcga, mcga-mono,"* ]] ||
    fail "--help does not list the adapters"
echo PASS
