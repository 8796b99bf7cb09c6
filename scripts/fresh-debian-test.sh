#!/usr/bin/env bash
# The README's steps on a fresh machine, followed literally in a new Debian root made with
# mmdebstrap: root installs git and make, a plain user clones the repository (this tree's
# committed HEAD), root runs `make deps` in the user's clone, and the user runs `make test` (and
# `make test-clang`).
#   fresh-debian-test.sh RELEASE [WORK_DIR]   RELEASE: 12 (bookworm) or 13 (trixie)
# Run as root. The root is made in WORK_DIR (build-debian-RELEASE/ by default) with the kernel's
# file systems it needs (proc, dev with its pts and shm, a tmp); whatever happens, its processes
# are ended, those file systems unmounted and the root removed at the end. Each step's output goes
# to a log in WORK_DIR, shown when the step fails; the times of the steps are printed.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
    12 | bookworm) release=bookworm number=12 ;;
    13 | trixie) release=trixie number=13 ;;
    *)
        echo "usage: $0 12|13 [WORK_DIR]" >&2
        exit 2
        ;;
esac
work=${2:-$source_dir/build-debian-$number}
mirror=${DAXO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security_mirror=${DAXO_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
user=builder

if [ "$(id -u)" -ne 0 ]; then
    echo "$0: making a Debian root and mounting its file systems needs root" >&2
    exit 1
fi
command -v mmdebstrap >/dev/null || {
    echo "$0: needs mmdebstrap (apt-get install mmdebstrap)" >&2
    exit 1
}

mkdir -p "$work"
work=$(cd "$work" && pwd)
root=$work/root

# The processes still running in the root (a test's server, say), by their ids.
root_processes() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}
        pid=${pid%/root}
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] && echo "$pid"
    done
    true
}
# File systems mounted in the root, the innermost first.
root_mounts() {
    findmnt -rn -o TARGET | grep -E "^$root(/|$)" | sort -r || true
}
step_pid=""
clean_up() {
    local pids signal mount
    # A step still running (mmdebstrap, or chroot and what it started) ends first.
    if [ -n "$step_pid" ]; then
        kill -s TERM "$step_pid" 2>/dev/null || true
        for _ in $(seq 10); do
            kill -0 "$step_pid" 2>/dev/null || break
            sleep 0.5
        done
        kill -s KILL "$step_pid" 2>/dev/null || true
    fi
    for signal in TERM KILL; do
        pids=$(root_processes)
        [ -z "$pids" ] && break
        # shellcheck disable=SC2086 # a list of ids
        kill -s "$signal" $pids 2>/dev/null || true
        for _ in $(seq 10); do
            [ -z "$(root_processes)" ] && break
            sleep 0.5
        done
    done
    for mount in $(root_mounts); do
        umount "$mount" 2>/dev/null || umount --lazy "$mount"
    done
    if [ -n "$(root_mounts)" ]; then
        echo "$0: could not unmount: $(root_mounts | xargs); $root is left" >&2
        return 1
    fi
    # --one-file-system: nothing mounted there is ever removed.
    rm -rf --one-file-system "$root"
}
trap 'status=$?; trap - EXIT; clean_up || status=1; exit $status' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
# A root left by a run that was killed outright goes first.
clean_up

# step NAME COMMAND...: runs one step with its output in NAME.log and prints its time.
step() {
    local name=$1 start status=0
    shift
    start=$(date +%s)
    # In the background, so that a signal is taken at once, not when the step is over.
    "$@" >"$work/$name.log" 2>&1 </dev/null &
    step_pid=$!
    wait "$step_pid" || status=$?
    step_pid=""
    printf 'debian-%s %-26s %4d s\n' "$number" "$name" $(($(date +%s) - start))
    if [ "$status" -ne 0 ]; then
        cat "$work/$name.log"
        echo "debian-$number: $name failed (status $status)" >&2
        exit 1
    fi
}
in_root() { chroot "$root" "$@"; }
# A login shell of the user, with the environment a login gives.
as_user() { in_root su --login "$user" --command "$1"; }

sources=("deb $mirror $release main" "deb $mirror $release-updates main"
         "deb $security_mirror $release-security main")
step root-creation mmdebstrap --mode=root --variant=important "$release" "$root" "${sources[@]}"

# The kernel's file systems, as a booted machine has them: /dev a file system of its own with the
# usual devices, its own terminals (a new instance of devpts) and shared memory, and /tmp in memory
# as Debian 13 has it by default.
mount_file_systems() {
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc"
    mount -t tmpfs -o mode=755,nosuid dev "$root/dev"
    mknod -m 666 "$root/dev/null" c 1 3
    mknod -m 666 "$root/dev/zero" c 1 5
    mknod -m 666 "$root/dev/full" c 1 7
    mknod -m 666 "$root/dev/random" c 1 8
    mknod -m 666 "$root/dev/urandom" c 1 9
    mknod -m 666 "$root/dev/tty" c 5 0
    ln -s /proc/self/fd "$root/dev/fd"
    ln -s /proc/self/fd/0 "$root/dev/stdin"
    ln -s /proc/self/fd/1 "$root/dev/stdout"
    ln -s /proc/self/fd/2 "$root/dev/stderr"
    ln -s pts/ptmx "$root/dev/ptmx"
    mkdir "$root/dev/pts" "$root/dev/shm"
    local tty_group
    tty_group=$(in_root getent group tty | cut -d: -f3)
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid="$tty_group" devpts "$root/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
    mount -t tmpfs -o mode=1777,nosuid,nodev,size=50%,nr_inodes=1m tmp "$root/tmp"
    in_root useradd --create-home --shell /bin/bash "$user"
    # The repository as the user finds it: this tree's committed HEAD, in one file.
    git -C "$source_dir" bundle create "$root/srv/daxo.bundle" HEAD
}
step mounts mount_file_systems

# The README's steps: root installs git and make ...
step git-and-make in_root sh -c 'apt-get update && apt-get install -y git make'
# ... the user gets the source ...
step clone as_user 'git clone /srv/daxo.bundle daxo'
# ... root installs the packages (first their download alone, to time it, then `make deps` as the
# README has it) ...
echo 'APT::Get::Download-Only "true";' >"$root/etc/apt/download-only.conf"
step deps-download in_root env APT_CONFIG=/etc/apt/download-only.conf \
    sh -c "cd /home/$user/daxo && make deps"
rm "$root/etc/apt/download-only.conf"
step make-deps in_root sh -c "cd /home/$user/daxo && make deps"
# ... and the user runs every test, then the native ones again built with clang.
step make-test as_user 'cd daxo && make test'
step make-test-clang as_user 'cd daxo && make test-clang'
suite_lines='^[a-z]+ +[a-z0-9]+ +[0-9]+ passed|^total:'
grep -hE "$suite_lines" "$work/make-test.log" "$work/make-test-clang.log"
