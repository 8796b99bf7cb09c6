#!/usr/bin/env bash
# Runs a command as root in a work tree that belongs to OWNER (uid:gid), then hands every file of
# the tree that root owns (what the command made) to OWNER, also when the command fails or is
# interrupted.
#   for-tree-owner.sh OWNER COMMAND...
set -uo pipefail
owner=$1
shift
hand_back() {
    find . -xdev -uid 0 -exec chown -h "$owner" {} + 2>/dev/null || true
}
trap hand_back EXIT
# A trapped signal (unlike an ignored one) is the default again in the command, which gets it too.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
"$@"
