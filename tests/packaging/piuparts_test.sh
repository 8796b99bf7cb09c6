#!/usr/bin/env bash
# The packages that the Debian package test has just built (its copy in
# DAXO_BUILD_DIR/packages-tested), in fresh roots of this system's release (mmdebstrap, minbase;
# kept under the build folder as a tarball, made once): piuparts installs, removes and purges
# them; then apt installs them with its default options (recommends on), as the README says, and
# they pull no package that sets up the console or the keyboard and register no debconf question;
# pcsim --png names the package of its font, and draws once that package is installed.
# Needs root, mount namespaces and the distribution's archive; skipped where the system refuses
# them (a container without the rights, say), with the reason.
set -euo pipefail
build=${DAXO_BUILD_DIR:?}
skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*"
    exit 1
}
[ "$(id -u)" = 0 ] || skip "piuparts needs root"
for tool in piuparts mmdebstrap unshare; do
    command -v "$tool" >/dev/null || fail "no $tool (make deps installs it)"
done
packages=$build/packages-tested
ls "$packages"/*.deb >/dev/null 2>&1 || fail "no packages in $packages (the Debian package test makes them)"
work=$(mktemp -d "${TMPDIR:-/tmp}/daxo-piuparts.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT
unshare --mount --propagation private sh -c 'mount -t proc proc "$1"' sh "$work" 2>/dev/null ||
    skip "this system lets no process mount /proc in a mount namespace of its own (a container?)"

# The base root: this system's release, from its own package sources.
. /etc/os-release
suite=${VERSION_CODENAME:?no release name in /etc/os-release}
base=$build/debian-roots/$suite-minbase.tar.gz
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && grep -qE '^[[:space:]]*(deb|URIs:)' "$file" && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || skip "this system has no package sources"
if [ ! -f "$base" ]; then
    mkdir -p "$(dirname "$base")"
    started=$SECONDS
    # Made under a name of its own (its ending chooses the compression), then put in place whole.
    partial=${base%.tar.gz}.partial.tar.gz
    mmdebstrap --variant=minbase --quiet "$suite" "$partial" "${sources[@]}" </dev/null \
        >"$work/mmdebstrap.log" 2>&1 ||
        { cat "$work/mmdebstrap.log"; rm -f "$partial"; fail "mmdebstrap cannot make a $suite root"; }
    mv "$partial" "$base"
    echo "made the $suite base root in $((SECONDS - started)) s"
fi

# piuparts: install, remove and purge, all packages at once (they depend on each other).
started=$SECONDS
piuparts --basetgz="$base" --distribution="$suite" --keep-sources-list --no-upgrade-test \
    --tmpdir="$work" --log-file="$work/piuparts.log" "$packages"/*.deb >/dev/null 2>&1 ||
    { tail -n 60 "$work/piuparts.log"; fail "piuparts fails the packages"; }
grep -q 'PASS: All tests' "$work/piuparts.log" || { tail -n 20 "$work/piuparts.log"; fail "piuparts did not pass"; }
echo "piuparts passed in $((SECONDS - started)) s"

# apt's default install in a fresh root.
root=$work/root
mkdir -p "$root" && tar -xzf "$base" -C "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/tmp/debs" && cp "$packages"/*.deb "$root/tmp/debs/"
in_root() {
    unshare --mount --propagation private sh -c 'mount -t proc proc "$1/proc" && shift && exec chroot "$@"' \
        sh "$root" "$root" "$@"
}
installed() { in_root dpkg-query -W -f '${Package}\n' | sort; }
# The packages that hold debconf questions.
asking() { sed -n 's/^Owners: //p' "$root/var/cache/debconf/config.dat" | tr ', ' '\n\n' | grep . | sort -u; }
before=$(installed)
asking_before=$(asking)
in_root apt-get update -qq </dev/null >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get update in the root"; }
# shellcheck disable=SC2016 # expanded in the root
in_root sh -c 'apt-get install -y /tmp/debs/*.deb' </dev/null >>"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get install of the packages"; }
ours=$(cd "$packages" && ls ./*.deb | sed 's|^\./||; s|_.*||' | sort)
pulled=$(comm -13 <(echo "$before") <(installed) | grep -vxF -f <(echo "$ours") || true)
echo "apt install (recommends on) pulled: $(echo $pulled)"
# The packages that set up the console's font and keymap, and ask how.
console_set='console-data|console-common|console-setup(-linux)?|keyboard-configuration|kbd'
console=$(grep -xE "$console_set" <<<"$pulled" || true)
[ -z "$console" ] || fail "the install pulled packages that set up the console: $(echo $console)"
# Questions of our packages or of that set. (Others that the compiler's packages bring, such as
# ca-certificates', have answers of their own and are asked at low priority only.)
new_questions() { comm -13 <(echo "$asking_before") <(asking) | grep -xE "$console_set|$(echo $ours | tr ' ' '|')" || true; }
[ -z "$(new_questions)" ] || fail "the install brought debconf questions of: $(echo $(new_questions))"

# pcsim --png without the font names the package that gives it; with it, it draws.
in_root pcsim --png /tmp/screen.png >"$work/pcsim.out" 2>&1 && status=0 || status=$?
[ "$status" = 2 ] && grep -q 'console-data' "$work/pcsim.out" ||
    { cat "$work/pcsim.out"; fail "pcsim --png without the font: status $status"; }
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends console-data \
    </dev/null >>"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install console-data"; }
in_root pcsim --png /tmp/screen.png >"$work/pcsim.out" 2>&1 || { cat "$work/pcsim.out"; fail "pcsim --png with console-data"; }
[ "$(head -c 8 "$root/tmp/screen.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "pcsim --png wrote no PNG file"
# The check of debconf questions sees one where a package has it: console-common (which
# console-data recommends) asks how the keymaps are handled.
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends console-common \
    </dev/null >>"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install console-common"; }
grep -qx console-common <<<"$(new_questions)" ||
    fail "console-common's debconf questions are not seen"
echo "PASS"
