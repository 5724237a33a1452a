#!/usr/bin/env bash
# run.sh [--web] [CLIENT ARGUMENTS...]
# Installs what is missing, builds the client and the demo weather station,
# starts the station and opens the client on it, reading through the database
# (or, with --web, through the web interface). Closing the client with "Quit"
# in its tray menu, or Ctrl+C here, stops everything.
# Without a desktop session it shows the client on a virtual X server with a
# system tray instead, and saves a screenshot of it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}
source_kind=database
if [ "${1:-}" = --web ]; then
    source_kind=web
    shift
fi

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build"
cmake --build "$build" --parallel "$(nproc)" --target tarnwick-desktop tarnwick-demo-station
client=$build/src/app/tarnwick-desktop

state=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-run.XXXXXX")
client_pid=
cleanup() {
    [ -z "$client_pid" ] || kill "$client_pid" 2>/dev/null || true
    "$root/tools/demo-station.sh" stop "$state" || true
    "$root/tests/services/xserver.sh" stop "$state/x" >/dev/null 2>&1 || true
    rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

TARNWICK_DEMO_STATION=$build/tools/demostation/tarnwick-demo-station \
    "$root/tools/demo-station.sh" start "$state" "$source_kind"
sed -n 's/^/run: demo station /p' "$state/station.log"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: the client needs a desktop session, and there is none (DISPLAY and WAYLAND_DISPLAY are unset)."
    echo "run: showing it on a virtual X server with a system tray instead."
    "$root/tests/services/xserver.sh" start "$state/x" --tray
    export DISPLAY=$(sed -n 's/^DISPLAY=//p' "$state/x/env") QT_QPA_PLATFORM=xcb
    headless=1
fi

(cd "$state/client" && exec "$client" "$@") &
client_pid=$!
if [ -n "${headless:-}" ]; then
    sleep 5
    if kill -0 "$client_pid" 2>/dev/null; then
        import -window root "$build/screenshot.png"
        echo "run: the client runs on display $DISPLAY; a screenshot is in $build/screenshot.png."
    fi
fi
echo "run: press Ctrl+C to stop (or choose Quit in the client's tray menu)."
status=0
wait "$client_pid" || status=$?
client_pid=
exit "$status"
