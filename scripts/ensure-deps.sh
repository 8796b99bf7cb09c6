#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they are missing.
# As root it uses apt-get; otherwise it names what is missing and stops.
set -euo pipefail

packages=(cmake ninja-build g++ g++-multilib libgtest-dev libgmock-dev libbenchmark-dev
          libncurses-dev tmux clang libclang-rt-14-dev clang-format libvterm-dev pkg-config
          python3
          libpng-dev console-data groff-base man-db)

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/tmp/daxo-apt.log || { cat /tmp/daxo-apt.log >&2; exit 1; }
