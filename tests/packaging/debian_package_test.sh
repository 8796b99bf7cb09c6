#!/usr/bin/env bash
# The Debian package that `make package` builds: made by cpack from this build (into a folder of
# its own), its control fields and contents checked, then unpacked into a temporary root with
# dpkg -x, where the installed programs tell their version, pcsim runs the intro, daxointr runs
# in a real terminal (tmux), and a program builds against the packaged toolkit through
# pkg-config.
source "$(dirname "$0")/../e2e/lib.sh"
# No "Pane is dead" line when the program ends: it would scroll the screen it left.
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"
build=${DAXO_BUILD_DIR:?}
source_dir=${DAXO_SOURCE_DIR:?}
cxx=${DAXO_CXX_COMPILER:-c++}
out=$E2E_WORK/package
root=$E2E_WORK/root

cpack --config "$build/CPackConfig.cmake" -B "$out" >"$E2E_WORK/cpack.log" 2>&1 ||
    { cat "$E2E_WORK/cpack.log"; fail "cpack did not make the package"; }
debs=("$out"/daxo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single daxo .deb in $out"
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = daxo ] || fail "package name: $(field Package)"
version=$(sed -n 's/^project(daxo .*VERSION \([0-9.]*\)).*/\1/p' "$source_dir/CMakeLists.txt")
[ "$(field Version)" = "$version" ] || fail "version $(field Version), the project's is $version"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
for dependency in libc6 libtinfo6; do
    grep -qw "$dependency" <<<"$(field Depends)" || fail "does not depend on $dependency"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|')
expected=(/usr/bin/daxointr /usr/bin/pcsim /usr/bin/screendemo
          /usr/include/screentools/screentools.h /usr/include/screentools/terminal_program.h
          /usr/include/screentools/textconsole.h /usr/lib/cmake/screentools/screentoolsConfig.cmake
          /usr/lib/cmake/screentools/screentoolsConfigVersion.cmake
          /usr/lib/cmake/screentools/FindTerminfo.cmake /usr/lib/pkgconfig/screentools.pc
          /usr/share/doc/daxo/using-screentools.md)
for page in "$source_dir"/man/*.1; do
    [ -e "$page" ] && expected+=("/usr/share/man/man1/$(basename "$page")")
done
for file in "${expected[@]}"; do
    grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
for library in libscreentools libscreentools-platform; do
    grep -qxE "/usr/lib/$library\.(a|so)" <<<"$contents" || fail "the package lacks $library"
done
if grep -E '_internal\.h$|/key_script\.h$|/terminal/' <<<"$contents"; then
    fail "the package holds internal headers"
fi

dpkg -x "$deb" "$root" || fail "dpkg -x failed"

# The installed programs name the package's version.
for program in daxointr pcsim screendemo; do
    answer=$("$root/usr/bin/$program" --version) || fail "$program --version failed"
    [ "$(head -n 1 <<<"$answer")" = "$program (DAXO) $version" ] ||
        fail "$program --version says: $answer"
done

# pcsim: the intro on the emulated VGA without keys ends on the banner.
"$root/usr/bin/pcsim" >"$E2E_WORK/pcsim.out" 2>&1 || { cat "$E2E_WORK/pcsim.out"; fail "pcsim failed"; }
grep -qF "Loading  DAXO" "$E2E_WORK/pcsim.out" || { cat "$E2E_WORK/pcsim.out"; fail "pcsim showed no banner"; }

# daxointr in a monochrome terminal: the adapter line and the monochrome note, a key cuts the
# 3-second wait short, the banner, status 0, and the configuration file written.
start_program "$E2E_WORK" vt100 "$root/usr/bin/daxointr"
wait_for "MDPA video card detected"
wait_for "DAXO is now configured for monochrome application."
keys Enter
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "daxointr ended with status $status"
[ "$(row 11)" = "                                  Loading  DAXO" ] || fail "no banner"
[ "$(od -An -tx1 "$E2E_WORK/CFGDAXO.DAT" | tr -d ' \n')" = 372c302c300d0a ] ||
    fail "CFGDAXO.DAT holds: $(od -An -tx1 "$E2E_WORK/CFGDAXO.DAT" 2>&1)"

# The packaged toolkit is usable from where it was unpacked.
printf '%s\n' '#include <screentools/screentools.h>' 'int main() {' \
    '    return screentools::byteStringEqualsText(screentools::byteStringOf("DAXO"), "DAXO") ? 0 : 1;' \
    '}' >"$E2E_WORK/use.cpp"
# shellcheck disable=SC2046 # pkg-config's output is a list of words
"$cxx" -Wall -Wextra -Werror "$E2E_WORK/use.cpp" -o "$E2E_WORK/use" \
    $(PKG_CONFIG_PATH="$root/usr/lib/pkgconfig" pkg-config --cflags --libs screentools) \
    >"$E2E_WORK/use.log" 2>&1 || { cat "$E2E_WORK/use.log"; fail "cannot build on the packaged toolkit"; }
LD_LIBRARY_PATH="$root/usr/lib" "$E2E_WORK/use" || fail "the program on the packaged toolkit"
echo "PASS"
