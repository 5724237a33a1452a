#!/usr/bin/env bash
# unprivileged.sh PROGRAM [ARGS...]
# Runs PROGRAM as an ordinary user, for tests of what an ordinary user meets
# (a file it may not write): as it is when not root; as root, as the user
# "nobody", from a copy in a fresh folder of its own (the build folder may lie
# where nobody cannot enter), with its working directory, HOME and XDG folders
# there.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
program=$1
shift
home=$(mktemp -d /tmp/tarnwick-unprivileged.XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/cwd" "$home/config" "$home/runtime"
cp "$program" "$home/"
chown -R nobody:nogroup "$home"
chmod 755 "$home"
chmod 700 "$home/runtime"
cd "$home/cwd"
status=0
HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime \
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$home/$(basename "$program")" "$@" || status=$?
exit "$status"
