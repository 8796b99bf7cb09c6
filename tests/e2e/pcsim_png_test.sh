#!/usr/bin/env bash
# pcsim's pictures, run as a person would from a shell: --png and --png-at write PNG files of
# the screen (720x400), a tick the run never reached shows the screen it left, and bad values,
# unwritable files and a missing font end with status 2 and a message.
source "$(dirname "$0")/pcsim_lib.sh"
# The PNG signature and the IHDR's width and height, in hex.
png_header() { od -An -tx1 -N24 "$1" | tr -d ' \n'; }
is_png_720x400() {
    [ "$(png_header "$1")" = 89504e470d0a1a0a0000000d49484452000002d000000190 ]
}

# --png with the text screen as before; --png-at for several ticks, one past the end.
run --png final.png --png-at 20 offer.png --png-at=5 early.png --png-at 900 late.png
[ "$status" = 0 ] || fail "status $status ($err)"
[ "$(sed -n 11p "$WORK/.stdout")" = "                                  Loading  DAXO" ] ||
    fail "the text screen is not printed as before"
for f in final offer early late; do
    is_png_720x400 "$f.png" || fail "$f.png is not a 720x400 PNG"
done
cmp -s offer.png early.png || fail "the offer at ticks 5 and 20 differs"
cmp -s final.png late.png || fail "a tick after the end is not the final screen"
! cmp -s offer.png final.png || fail "the offer and the banner are the same picture"
rm -f ./*.png

# With --screen-at for the same tick, both are given.
run --screen-at 20 --png-at 20 offer.png
[ "$status" = 0 ] && [ "$(sed -n 1p "$WORK/.stdout")" = "--- screen at tick 20 ---" ] &&
    is_png_720x400 offer.png || fail "--screen-at with --png-at at one tick"
rm -f offer.png

# Bad command lines: status 2, a message, nothing written.
for args in "--png" "--png-at 20" "--png-at x.png" "--png-at -1 x.png" "--png=" "--png-at 20 ''"; do
    eval "run $args"
    [ "$status" = 2 ] || fail "'$args': status $status"
    case "$err" in
    "pcsim: --png"*"Try 'pcsim --help' for more information.") ;;
    *) fail "'$args': message $err" ;;
    esac
done
[ -z "$(ls)" ] || fail "a bad command line left files: $(ls)"

# A file that cannot be written: the run and its screen happen, the status is 2.
run --png missing/final.png
[ "$status" = 2 ] || fail "unwritable file: status $status"
[ "$err" = "pcsim: cannot write missing/final.png: No such file or directory" ] ||
    fail "unwritable file: $err"
[ "$(wc -l <"$WORK/.stdout")" = 25 ] || fail "unwritable file: no screen printed"

# A font that cannot be read stops pcsim before the intro runs (no CFGDAXO.DAT).
set +e
PCSIM_FONT="$WORK/none.psf" "$PCSIM" --keys '@10 F1 "7" Enter "1" Enter' --png x.png \
    >"$WORK/.stdout" 2>"$WORK/.stderr"
status=$?
set -e
[ "$status" = 2 ] || fail "missing font: status $status"
[ "$(cat "$WORK/.stderr")" = "pcsim: cannot open the font $WORK/none.psf: No such file or directory" ] ||
    fail "missing font: $(cat "$WORK/.stderr")"
[ ! -e CFGDAXO.DAT ] && [ ! -e x.png ] && [ ! -s "$WORK/.stdout" ] ||
    fail "missing font: the intro ran"
echo 'not a font' >"$WORK/bad.psf"
PCSIM_FONT="$WORK/bad.psf" "$PCSIM" --png x.png >/dev/null 2>"$WORK/.stderr" && fail "bad font accepted"
grep -q "is not a PSF console font" "$WORK/.stderr" || fail "bad font: $(cat "$WORK/.stderr")"

# Without --png no font is needed.
PCSIM_FONT="$WORK/none.psf" "$PCSIM" >/dev/null || fail "a run without pictures needs the font"

# --help names the options.
"$PCSIM" --help | grep -q -- "--png-at T FILE" || fail "--help lacks --png-at"
echo "pcsim pictures: all passed"
