#!/usr/bin/env bash
# with-test-session.sh COMMAND...
# Runs COMMAND in a private world for the tests: HOME and the XDG folders in a
# temporary folder, no display, and a private D-Bus session with an unlocked
# gnome-keyring as the credential store. Everything is stopped and removed
# afterwards; nothing of the user's own settings or keyring is touched.
set -euo pipefail

world=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-test.XXXXXX")
trap 'rm -rf "$world"' EXIT
mkdir -p "$world/home" "$world/config" "$world/data" "$world/cache" "$world/runtime"
chmod 700 "$world/runtime"

export HOME=$world/home
export XDG_CONFIG_HOME=$world/config
export XDG_DATA_HOME=$world/data
export XDG_CACHE_HOME=$world/cache
export XDG_RUNTIME_DIR=$world/runtime
# Tests that need an X server get their own from a fixture; nothing else may
# reach the user's display (or autolaunch a D-Bus session through it).
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER
export TARNWICK_KEYRING_PASSWORD=tarnwick-test-keyring
export TARNWICK_TEST_SESSION=1

# Not exec: the trap above removes the temporary world afterwards.
status=0
dbus-run-session -- bash -c '
    set -euo pipefail
    printf %s "$TARNWICK_KEYRING_PASSWORD" \
        | gnome-keyring-daemon --foreground --unlock --components=secrets \
            >"$HOME/keyring.log" 2>&1 &
    keyring=$!
    trap "kill \$keyring 2>/dev/null || true; wait \$keyring 2>/dev/null || true" EXIT
    for _ in $(seq 100); do
        if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
               org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null \
               | grep -q "boolean true"; then
            break
        fi
        sleep 0.1
    done
    "$@"
' with-test-session "$@" || status=$?
exit "$status"
