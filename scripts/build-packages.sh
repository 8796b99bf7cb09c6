#!/usr/bin/env bash
# Builds the Debian packages (debian/) of this work tree into OUT (build/packages by default):
# the tracked and untracked-but-not-ignored files are copied into OUT/source/, built there with
# dpkg-buildpackage (scripts/copy-work-tree.sh), and the .deb files (with the .buildinfo and
# .changes) land in OUT.
# Reproducible: SOURCE_DATE_EPOCH is the last commit's time (the changelog's date outside a git
# checkout), and the build path does not reach the packages.
#   build-packages.sh [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/packages}
version=$(sed -n '1s/^daxo (\([^)]*\)).*/\1/p' debian/changelog)
source_dir=$out/source/daxo-$version

rm -rf "$out"
bash scripts/copy-work-tree.sh "$source_dir"
if [ -e .git ]; then
    SOURCE_DATE_EPOCH=$(git -c safe.directory="$PWD" log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi

log=$out/build.log
(cd "$source_dir" &&
    DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)} ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage --build=binary --no-sign) >"$log" 2>&1 ||
    { cat "$log" >&2; echo "dpkg-buildpackage failed (log: $log)" >&2; exit 1; }
mv "$out"/source/*.deb "$out"/source/*.buildinfo "$out"/source/*.changes "$out"/
