#!/usr/bin/env bash
# Installs what is missing, builds the client and starts it on the desktop.
# Without a desktop session (no DISPLAY or WAYLAND_DISPLAY) it starts the client
# on a virtual X server with a system tray instead, and saves a screenshot of it.
# Extra arguments go to the client (Qt's standard options).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build"
cmake --build "$build" --parallel "$(nproc)" --target tarnwick-desktop
client=$build/src/app/tarnwick-desktop

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$client" "$@"
fi

echo "run: no desktop session (DISPLAY and WAYLAND_DISPLAY are unset)."
echo "run: starting the client on a virtual X server with a system tray instead."
state=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-run.XXXXXX")
client_pid=
cleanup() {
    [ -z "$client_pid" ] || kill "$client_pid" 2>/dev/null || true
    "$root/tests/services/xserver.sh" stop "$state/x" >/dev/null 2>&1 || true
    rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
"$root/tests/services/xserver.sh" start "$state/x" --tray
display=$(sed -n 's/^DISPLAY=//p' "$state/x/env")

DISPLAY=$display QT_QPA_PLATFORM=xcb "$client" "$@" &
client_pid=$!
sleep 3
if kill -0 "$client_pid" 2>/dev/null; then
    DISPLAY=$display import -window root "$build/screenshot.png"
    echo "run: the client runs on display $display; a screenshot is in $build/screenshot.png."
    echo "run: press Ctrl+C to stop it."
fi
wait "$client_pid"
