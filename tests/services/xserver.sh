#!/usr/bin/env bash
# xserver.sh start STATE_DIR [--tray [COLOUR]] | stop STATE_DIR
# Starts an Xvfb server on a free display, with trayer as the system tray when
# --tray is given (its panel in COLOUR, such as 0xf2f2f2, when one is given),
# and writes the variables a test needs to STATE_DIR/env.
set -euo pipefail
action=$1
state=$2
shift 2

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

case $action in
start)
    "$0" stop "$state" || true
    rm -rf "$state"
    mkdir -p "$state"
    # -displayfd picks a free display and writes its number once the server is
    # ready. -noreset: without a tray nothing stays connected, and a server
    # that resets whenever its last client leaves refuses the next one for a
    # moment.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 100); do
        [ -s "$state/display" ] && break
        sleep 0.1
    done
    [ -s "$state/display" ] || { echo "xserver: Xvfb did not start" >&2; cat "$state/xvfb.log" >&2; exit 1; }
    display=":$(head -n 1 "$state/display")"

    if [ "${1:-}" = --tray ]; then
        tint=()
        [ -z "${2:-}" ] || tint=(--transparent true --alpha 0 --tint "$2")
        DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=disabled: \
            trayer --edge top --align right --widthtype request --height 24 "${tint[@]}" \
            </dev/null >"$state/trayer.log" 2>&1 &
        echo $! >"$state/trayer.pid"
        for _ in $(seq 100); do
            DISPLAY=$display xdotool search --classname trayer >/dev/null 2>&1 && break
            sleep 0.1
        done
        DISPLAY=$display xdotool search --classname trayer >/dev/null 2>&1 \
            || { echo "xserver: trayer did not start" >&2; cat "$state/trayer.log" >&2; exit 1; }
    fi
    printf 'DISPLAY=%s\nQT_QPA_PLATFORM=xcb\n' "$display" >"$state/env"
    ;;
stop)
    stop_pid "$state/trayer.pid"
    stop_pid "$state/xvfb.pid"
    rm -f "$state/env"
    ;;
*)
    echo "usage: $0 start|stop STATE_DIR [--tray]" >&2
    exit 2
    ;;
esac
