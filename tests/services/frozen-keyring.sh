#!/usr/bin/env bash
# frozen-keyring.sh start STATE_DIR | stop STATE_DIR
# A D-Bus session whose Secret Service owns its name but never answers: a
# keyring daemon stopped with SIGSTOP, as a keyring stuck on an unlock prompt
# looks to the client. Writes the session's address to STATE_DIR/env.
set -euo pipefail
action=$1
state=$2

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

case $action in
start)
    "$0" stop "$state" || true
    rm -rf "$state"
    mkdir -p "$state/home" "$state/runtime"
    chmod 700 "$state/runtime"
    dbus-daemon --session --fork --print-address=3 --print-pid=4 \
        3>"$state/address" 4>"$state/dbus.pid" </dev/null >/dev/null 2>&1
    address=$(head -n 1 "$state/address")
    [ -n "$address" ] || { echo "frozen-keyring: dbus-daemon did not start" >&2; exit 1; }

    # A keyring of its own (the test session's XDG_DATA_HOME holds another,
    # locked with another password), unlocked, so that a test may store in it
    # while it lets the keyring answer.
    printf %s frozen | env DBUS_SESSION_BUS_ADDRESS="$address" HOME="$state/home" \
        XDG_RUNTIME_DIR="$state/runtime" XDG_DATA_HOME="$state/home/.local/share" \
        gnome-keyring-daemon --foreground --unlock --components=secrets \
        >"$state/keyring.log" 2>&1 &
    echo $! >"$state/keyring.pid"
    secrets_owned() {
        DBUS_SESSION_BUS_ADDRESS=$address dbus-send --session --print-reply \
            --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null \
            | grep -q 'boolean true'
    }
    for _ in $(seq 100); do
        secrets_owned && break
        sleep 0.1
    done
    secrets_owned || { echo "frozen-keyring: keyring did not start" >&2; cat "$state/keyring.log" >&2; exit 1; }
    kill -STOP "$(cat "$state/keyring.pid")"
    # The keyring's process, for a test that lets it answer for a while.
    printf 'DBUS_SESSION_BUS_ADDRESS=%s\nTARNWICK_FROZEN_KEYRING_BUS=%s\nTARNWICK_FROZEN_KEYRING_PID=%s\n' \
        "$address" "$address" "$(cat "$state/keyring.pid")" >"$state/env"
    ;;
stop)
    stop_pid "$state/keyring.pid"
    stop_pid "$state/dbus.pid"
    rm -f "$state/env"
    ;;
*)
    echo "usage: $0 start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
