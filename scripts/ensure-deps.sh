#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, when they are missing.
#   ensure-deps.sh run      building and running the programs (make run, make install)
#   ensure-deps.sh package  that and making the Debian package (make package)
#   ensure-deps.sh web      the web pages (make web): emscripten and the font
#   ensure-deps.sh test     all of it and testing, fuzzing, benchmarks and the 16-bit check
#                           (the default)
# As root it uses apt-get; otherwise it names what is missing and stops.
set -euo pipefail

# A compiler, CMake, the terminal descriptions (ncurses-base) and libpng, which pcsim writes its
# pictures with.
run_packages=(cmake ninja-build g++ ncurses-base libpng-dev)
# dpkg-buildpackage with debhelper, and what every Debian package build takes for granted.
package_packages=(build-essential debhelper dpkg-dev)
# lintian checks the packages that the tests build; git lists the files that go into them;
# the terminfo library (libncurses-dev) is the tests' reference for reading terminal
# descriptions, and ncurses the benchmark's peer; valgrind counts the instructions of the C++
# face's benchmark.
test_packages=(lintian git libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux clang
               libclang-rt-14-dev clang-format libvterm-dev pkg-config python3
               console-data groff-base man-db dosbox xvfb xdotool mtools strace valgrind)
# The web pages: Debian's emscripten, the font of the pictures; their tests in a real browser.
web_packages=(emscripten console-data)
# chromium-sandbox: a browser run by a plain user needs either user namespaces or this setuid helper
# for its sandbox, and a container, a chroot or a kernel that refuses the first leaves only the
# helper (Debian recommends it with chromium; these installs take no recommendations).
browser_packages=(chromium chromium-sandbox chromium-driver python3-selenium)
# The rest of the terminal descriptions (ncurses-term, on most Debian systems): the reading of
# entries is checked against the library's over the whole database.
test_packages+=(ncurses-term)
test_packages+=("${web_packages[@]}")
test_packages+=("${browser_packages[@]}")

case "${1:-test}" in
    run) packages=("${run_packages[@]}") ;;
    package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
    web) packages=("${web_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: $0 [run|package|web|test]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    # A package that two lists share is named once.
    [[ " ${missing[*]} " == *" $p "* ]] && continue
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    install="apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root, then run this again:" >&2
    # A fresh Debian has no sudo: su asks for root's password.
    if command -v sudo >/dev/null 2>&1; then
        echo "    sudo sh -c '$install'" >&2
    else
        echo "    su -c '$install'" >&2
    fi
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# apt's output (its progress lines on standard error too) is shown only when it fails. The log has
# a name of its own: a fixed name in /tmp could be taken beforehand by another user.
log=$(mktemp "${TMPDIR:-/tmp}/daxo-apt.XXXXXX")
trap 'rm -f "$log"' EXIT
{ apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
    </dev/null >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
