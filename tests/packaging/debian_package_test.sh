#!/usr/bin/env bash
# The Debian packages that `make package` builds (scripts/build-packages.sh), built twice in two
# different folders: the two builds are byte-identical and lintian finds no error or warning. The
# control fields and the contents of each package are checked (the headers are exactly those the
# install rules install), the programs link the system's shared C library with the hardening
# flags and load no terminfo library (they read terminal descriptions themselves), and, from the packages unpacked with dpkg -x, the programs run (daxointr in a real
# terminal, tmux) and the guide's program builds against libscreentools-dev with CMake, with
# pkg-config and statically, taking nothing that the package's dependencies do not bring
# (its recommendations left out); the DOS guide's program links with the package's DOS kit.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/guide_lib.sh"
# No "Pane is dead" line when the program ends: it would scroll the screen it left.
echo 'set -g remain-on-exit-format ""' >>"$E2E_CONF"
build=${DAXO_BUILD_DIR:?}
source_dir=${DAXO_SOURCE_DIR:?}
cxx=${DAXO_CXX_COMPILER:-c++}
root=$E2E_WORK/root
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=/usr/lib/$multiarch
version=$(sed -nE 's/^project\(daxo .*VERSION ([0-9.]+)\).*/\1/p' "$source_dir/CMakeLists.txt")
changelog_version=$(sed -n '1s/^daxo (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
[ "$changelog_version" = "$version" ] ||
    fail "debian/changelog is at version $changelog_version, the project at $version"

# Two builds side by side, each in a folder of its own, with half the processors each.
jobs=$((($(nproc) + 1) / 2))
for copy in first second; do
    JOBS=$jobs bash "$source_dir/scripts/build-packages.sh" "$E2E_WORK/$copy" >"$E2E_WORK/$copy.log" 2>&1 &
done
for copy in first second; do
    wait -n || { cat "$E2E_WORK"/first.log "$E2E_WORK"/second.log; fail "a package build failed"; }
done
packages="daxo libscreentools1 libscreentools-dev"
for package in $packages; do
    deb=$E2E_WORK/first/${package}_${version}_$(dpkg --print-architecture).deb
    [ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$E2E_WORK/first")"
    cmp -s "$deb" "$E2E_WORK/second/$(basename "$deb")" ||
        fail "two builds of $(basename "$deb") differ"
done
built=$(cd "$E2E_WORK/first" && ls ./*.deb | sed 's|^\./||; s|_.*||' | sort | tr '\n' ' ')
[ "$built" = "daxo libscreentools-dev libscreentools1 " ] || fail "packages built: $built"
deb() { echo "$E2E_WORK/first/${1}_${version}_$(dpkg --print-architecture).deb"; }

# lintian: no error and no warning on any package.
lintian --fail-on error,warning "$E2E_WORK"/first/*.deb >"$E2E_WORK/lintian.log" 2>&1 ||
    { cat "$E2E_WORK/lintian.log"; fail "lintian fails the packages"; }
if grep -E '^[EW]: ' "$E2E_WORK/lintian.log"; then fail "lintian reports the above"; fi

# Control fields: package FIELD VALUE (the value as a pattern that the whole field matches).
while read -r package field value; do
    actual=$(dpkg-deb --field "$(deb "$package")" "$field")
    grep -qxE -- "$value" <<<"$actual" || fail "$package $field is '$actual', not /$value/"
done <<EOF
daxo Version ${version//./\\.}
daxo Section misc
daxo Recommends console-data
daxo Description [a-z].*
libscreentools1 Section libs
libscreentools1 Multi-Arch same
libscreentools-dev Section libdevel
libscreentools-dev Multi-Arch same
libscreentools-dev Depends libscreentools1 \(= ${version//./\\.}\), g\+\+, binutils, python3(, .*)?
libscreentools-dev Suggests dosbox, xvfb, xdotool, emscripten, console-data
EOF
for package in $packages; do
    dpkg-deb --field "$(deb "$package")" Description | awk 'NR > 1 && length > 80 { bad = 1 } END { exit bad }' ||
        fail "$package has a description line over 80 columns"
done

# The runtime package tells dpkg-shlibdeps which package a program of each library needs, and
# runs ldconfig when installed.
control_file() { dpkg-deb --ctrl-tarfile "$(deb libscreentools1)" | tar -xOf - "./$1"; }
[ "$(control_file shlibs | sort)" = "libscreentools 1 libscreentools1 (>= $version)
libscreentools-platform 1 libscreentools1 (>= $version)" ] || fail "libscreentools1's shlibs: $(control_file shlibs)"
grep -qx 'activate-noawait ldconfig' <<<"$(control_file triggers)" || fail "libscreentools1 runs no ldconfig"

# Contents: package, then the files it must hold.
# contents PACKAGE: its files, listed once and kept.
contents() {
    local list=$E2E_WORK/$1.contents
    [ -f "$list" ] ||
        dpkg-deb --contents "$(deb "$1")" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' >"$list"
    cat "$list"
}
man_pages=$(cd "$source_dir/man" && ls ./*.1 | sed "s|^\./|/usr/share/man/man1/|; s|$|.gz|" | tr '\n' ' ')
while read -r package files; do
    for file in $files; do
        grep -qxF "$file" <<<"$(contents "$package")" || fail "$package lacks $file"
    done
done <<EOF
daxo /usr/bin/daxointr /usr/bin/pcsim /usr/bin/screendemo $man_pages /usr/share/doc/daxo/copyright /usr/share/doc/daxo/changelog.gz /usr/share/doc/daxo/README.md.gz
libscreentools1 $libdir/libscreentools.so.1 $libdir/libscreentools-platform.so.1 /usr/share/doc/libscreentools1/copyright
libscreentools-dev $libdir/libscreentools.a $libdir/libscreentools-platform.a $libdir/libscreentools.so $libdir/libscreentools-platform.so $libdir/cmake/screentools/screentoolsConfig.cmake $libdir/pkgconfig/screentools.pc /usr/bin/screentools-dos-run /usr/share/man/man1/screentools-dos-run.1.gz /usr/share/doc/libscreentools-dev/using-screentools.md.gz /usr/share/doc/libscreentools-dev/copyright
EOF
# Nothing outside the multiarch folder that belongs in it, no uncompressed manual page, no
# debugging files; headers only in the -dev package.
for package in $packages; do
    if grep -E "^/usr/lib/(pkgconfig|cmake|lib[^/]*)(/|$)|^/usr/share/man/.*\.1$|^/usr/lib/debug" \
        <<<"$(contents "$package")"; then
        fail "$package holds the files above"
    fi
done
grep -q '^/usr/include/' <<<"$(contents daxo)$(contents libscreentools1)" && fail "headers outside -dev"
# The headers are exactly those the install rules install.
cmake --install "$build" --prefix "$E2E_WORK/installed" --component screentools >/dev/null ||
    fail "cannot install the toolkit component"
[ "$(cd "$E2E_WORK/installed" && find include -type f | sed 's|^|/usr/|' | sort)" = \
    "$(contents libscreentools-dev | grep '^/usr/include/.*\.h$' | sort)" ] ||
    fail "libscreentools-dev's headers are not the installed set"

for package in $packages; do dpkg -x "$(deb "$package")" "$root" || fail "dpkg -x $package"; done

# The static libraries carry no debugging information.
for library in libscreentools libscreentools-platform; do
    if objdump -h "$root$libdir/$library.a" | grep '\.debug_' >/dev/null; then
        fail "$library.a has debugging sections"
    fi
done
# The programs: linked with BIND_NOW and the distribution's other hardening; no package depends on
# the terminfo library, and no program or library loads it or has it linked in.
# (Output is taken whole before grep: grep -q leaving early would fail the pipe.)
for program in daxointr pcsim screendemo; do
    dynamic=$(readelf -d "$root/usr/bin/$program")
    imports=$(nm -D --undefined-only "$root/usr/bin/$program")
    grep -q 'FLAGS.*BIND_NOW' <<<"$dynamic" || fail "$program is not linked with bindnow"
    grep -qE '__[a-z]+_chk' <<<"$imports" || fail "$program has no fortified calls"
    ! grep -q 'NEEDED.*libtinfo' <<<"$dynamic" || fail "$program loads libtinfo"
    ! grep -qw setupterm < <(nm -D "$root/usr/bin/$program") || fail "$program has terminfo in it"
done
for package in $packages; do
    ! dpkg-deb --field "$(deb "$package")" Depends | grep -q 'libtinfo\|libncurses' ||
        fail "$package depends on terminfo"
done

# The installed programs name the package's version; pcsim's intro without keys ends on the banner.
for program in daxointr pcsim screendemo; do
    answer=$("$root/usr/bin/$program" --version) || fail "$program --version failed"
    [ "$(head -n 1 <<<"$answer")" = "$program (DAXO) $version" ] || fail "$program --version says: $answer"
done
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
tmx kill-server >/dev/null 2>&1 || true

# The guide's program on the unpacked -dev package. Each build shows the headers it reads (-H)
# and the files it links (--trace); every such file outside the package must come from a Debian
# package that libscreentools-dev and libscreentools1 depend on (or from build-essential).
project=$E2E_WORK/project
mkdir -p "$project"
for file in hello_window.cpp CMakeLists.txt; do
    guide_block "file: $file" >"$project/$file"
    [ -s "$project/$file" ] || fail "the guide has no $file"
done
# A check on the test harness, for the static build: a window's corner where it belongs.
cat >"$project/screen_check.cpp" <<'CPP'
#include <screentools/screentools.h>
#include <screentools/test_pc.h>
int main() {
    using namespace screentools;
    TestPc pc;
    const TestRun run = pc.run([] { OpenWindow(Rect{10, 30, 5, 12}, Attribute{Colour::kBrightWhite, Colour::kBlue}, BoxStyle::doubleLine(), true); });
    return run.status == 0 && pc.characterAt({5, 10}) == 201 && pc.attributeAt({5, 10}) == 0x1F ? 0 : 1;
}
CPP
trace=(-H -Wl,--trace)
generator=()
[ -n "${DAXO_GENERATOR:-}" ] && generator=(-G "$DAXO_GENERATOR")
cmake -S "$project" -B "$project/cmake" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_PREFIX_PATH="$root/usr" -DCMAKE_CXX_FLAGS="-H" -DCMAKE_EXE_LINKER_FLAGS="-Wl,--trace" \
    >"$E2E_WORK/cmake-way.log" 2>&1 &&
    cmake --build "$project/cmake" >>"$E2E_WORK/cmake-way.log" 2>&1 ||
    { cat "$E2E_WORK/cmake-way.log"; fail "the guide's program does not build with CMake"; }
# pkg-config finds the unpacked package with its prefix set to where it lies.
pc() { PKG_CONFIG_LIBDIR="$root$libdir/pkgconfig" pkg-config --define-variable=prefix="$root/usr" "$@" screentools; }
[ "$(PKG_CONFIG_LIBDIR="$root$libdir/pkgconfig" pkg-config --cflags --libs screentools | xargs)" = \
    "-lscreentools -lscreentools-platform" ] ||
    fail "screentools.pc gives: $(PKG_CONFIG_LIBDIR="$root$libdir/pkgconfig" pkg-config --cflags --libs screentools)"
# shellcheck disable=SC2046 # pkg-config's output is a list of words
"$cxx" "${trace[@]}" -o "$project/hello_pc" "$project/hello_window.cpp" $(pc --cflags --libs) \
    >"$E2E_WORK/pc-way.log" 2>&1 || { cat "$E2E_WORK/pc-way.log"; fail "no build with pkg-config"; }
# shellcheck disable=SC2046
"$cxx" "${trace[@]}" -static -o "$project/check_static" "$project/screen_check.cpp" \
    $(pc --static --cflags --libs) >"$E2E_WORK/static-way.log" 2>&1 ||
    { cat "$E2E_WORK/static-way.log"; fail "no static build with pkg-config"; }

needed=$({
    for package in libscreentools-dev libscreentools1; do
        dpkg-deb --field "$(deb "$package")" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/ //g'
    done
    echo build-essential
} | grep -v '^libscreentools' | sort -u)
# shellcheck disable=SC2086 # a list of package names
allowed=$(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
    --no-breaks --no-replaces --no-enhances $needed | grep -v '^ ' | sort -u)
owner() { # the package that holds a file, also where /lib and /usr/lib are one folder
    local file=$1 other
    other=$(sed -E 's|^/usr/lib/|/lib/|; t; s|^/lib/|/usr/lib/|' <<<"$file")
    { dpkg-query -S "$file" 2>/dev/null || dpkg-query -S "$other" 2>/dev/null; } |
        head -n 1 | sed 's/:.*//; s/, .*//' || true
}
for log in cmake-way pc-way static-way; do
    grep -E '^\.+ /|^/[^ ]+$|^-l[^ ]+ \(/[^)]+\)$' "$E2E_WORK/$log.log" | grep -oE '/[^ ()]+' |
        xargs -r realpath -s -e 2>/dev/null | sort -u | grep -v -e "^$root/" -e "^$project/" \
        >"$E2E_WORK/$log.files" || true # the compiler's temporary objects are gone
    [ -s "$E2E_WORK/$log.files" ] || fail "$log: no headers or link inputs seen"
    while read -r file; do
        package=$(owner "$file")
        [ -n "$package" ] || fail "$log uses $file, which no Debian package holds"
        grep -qxF "${package%:*}" <<<"$allowed" ||
            fail "$log uses $file of $package, which libscreentools-dev does not depend on"
    done <"$E2E_WORK/$log.files"
done

# The DOS kit, where the package has one: the DOS guide's program links into a .COM through it.
if [ -d "$root$libdir/screentools/dos" ]; then
    mkdir -p "$project/dos"
    for file in hello_window.cpp CMakeLists.txt; do
        guide_block "file: $file" dos-programs.md >"$project/dos/$file"
        [ -s "$project/dos/$file" ] || fail "the DOS guide has no $file"
    done
    cmake -S "$project/dos" -B "$project/dos/build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_PREFIX_PATH="$root/usr" >"$E2E_WORK/dos-way.log" 2>&1 &&
        cmake --build "$project/dos/build" >>"$E2E_WORK/dos-way.log" 2>&1 ||
        { cat "$E2E_WORK/dos-way.log"; fail "the DOS guide's program does not build on the package"; }
    [ -s "$project/dos/build/HELLO.COM" ] || fail "no HELLO.COM from the package's DOS kit"
fi

LD_LIBRARY_PATH="$root$libdir" "$project/check_static" </dev/null || fail "the static harness check"
for program in "$project/cmake/hello_window" "$project/hello_pc"; do
    start_program "$E2E_WORK" xterm env LD_LIBRARY_PATH="$root$libdir" "$program"
    wait_for "Hello, terminal!"
    keys a
    wait_for "Key: a"
    keys Escape
    status=$(wait_for_exit)
    [ "$status" = 0 ] || fail "exit status $status ($program)"
    tmx kill-server >/dev/null 2>&1 || true
done
echo "PASS"
