#!/usr/bin/env bash
# desktop-e2e.sh CLIENT DEMO_STATION XCLOSE ARTIFACT_DIR
# The real client on a real X server with a system tray (DISPLAY from the
# x_with_tray fixture), against the demo station: it docks its tray icon, shows
# the station in its title and a new reading in its window, hides on close and
# keeps running, comes back on a click on the tray icon, and ends with status 0
# through "Quit" in the tray menu. Leaves a screenshot in ARTIFACT_DIR.
set -euo pipefail
client=$1
station=$2
xclose=$3
artifacts=$4
root=$(cd "$(dirname "$0")/../.." && pwd)

state=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-e2e.XXXXXX")
client_pid=
cleanup() {
    [ -z "$client_pid" ] || kill "$client_pid" 2>/dev/null || true
    "$root/tools/demo-station.sh" stop "$state" || true
    rm -rf "$state"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    import -window root "$artifacts/desktop-e2e-failure.png" 2>/dev/null || true
    echo "--- client output (last lines) ---" >&2
    tail -n 30 "$state/client.log" >&2 || true
    exit 1
}
# wait_for SECONDS DESCRIPTION COMMAND...: polls COMMAND every 0.1 s.
wait_for() {
    local limit=$1 what=$2
    shift 2
    for _ in $(seq $((limit * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    fail "$what (not within $limit s)"
}
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run through ctest, whose fixture starts Xvfb with trayer"
mkdir -p "$artifacts"

TARNWICK_DEMO_STATION=$station "$root/tools/demo-station.sh" start "$state" database
# The close notice has been seen: closing hides the window at once.
printf 'close_to_systray_info=true\n' >>"$state/client/tarnwick-desktop.ini"

(cd "$state/client" && DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
    exec "$client" >"$state/client.log" 2>&1) &
client_pid=$!

title='^tarnwick - DEMO$'
window_shown() { xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; }
wait_for 30 "the window titled \"tarnwick - DEMO\"" window_shown
window=$(xdotool search --name "$title" | head -n 1)

# The tray icon: the client's other visible window, docked inside trayer's panel.
tray_icon() {
    for w in $(xdotool search --onlyvisible --classname tarnwick-desktop 2>/dev/null); do
        [ "$w" != "$window" ] && [ "$(xdotool getwindowname "$w")" = tarnwick-desktop ] \
            && { echo "$w"; return 0; }
    done
    return 1
}
docked() {
    local w
    w=$(tray_icon) || return 1
    for _ in 1 2 3 4 5 6; do
        w=$(xwininfo -tree -id "$w" 2>/dev/null | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
        case $w in "" | 0x0) return 1 ;; esac
        xprop -id "$w" WM_CLASS 2>/dev/null | grep -q '"trayer"' && return 0
    done
    return 1
}
wait_for 20 "the tray icon docked in the system tray" docked
icon=$(tray_icon)

# A reading written by the station after start reaches the window.
refreshed() { grep -q '^Live data available' "$state/client.log"; }
wait_for 20 "a new reading announced by the database" refreshed
shown_after() { grep -A1 '^Live data available' "$state/client.log" | grep -q '^V2 data load'; }
wait_for 5 "the new reading loaded for the window" shown_after
import -window root "$artifacts/desktop-e2e.png"

# Closing hides the window; the client keeps running.
"$xclose" "$window"
window_hidden() { ! window_shown; }
wait_for 10 "the window hidden after closing it" window_hidden
kill -0 "$client_pid" 2>/dev/null || fail "the client ended when its window was closed"

# A click on the tray icon brings it back.
xdotool mousemove --window "$icon" 8 8 click 1
wait_for 10 "the window shown again after a click on the tray icon" window_shown

# "Quit" in the tray menu ends the client with status 0.
xdotool mousemove --window "$icon" 8 8 click 3
menu_window() {
    for w in $(xdotool search --onlyvisible --classname tarnwick-desktop 2>/dev/null); do
        [ "$w" != "$window" ] && [ "$w" != "$icon" ] && { echo "$w"; return 0; }
    done
    return 1
}
wait_for 10 "the tray menu" menu_window
menu=$(menu_window)
eval "$(xdotool getwindowgeometry --shell "$menu")"
# Its entries: "&Restore", a separator, "&Quit" at the bottom.
xdotool mousemove --window "$menu" 20 $((HEIGHT - 8)) click 1
client_ended() { ! kill -0 "$client_pid" 2>/dev/null; }
wait_for 10 "the client ended through Quit" client_ended
status=0
wait "$client_pid" || status=$?
client_pid=
[ "$status" -eq 0 ] || fail "the client ended with status $status"
echo "desktop end to end: passed"
