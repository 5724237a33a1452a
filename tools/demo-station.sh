#!/usr/bin/env bash
# demo-station.sh start STATE_DIR [database|web [STATION OPTIONS...]] | stop STATE_DIR
# Starts the demo weather station (build it first: target tarnwick-demo-station;
# its --help lists the options passed on to it) and writes STATE_DIR/client/tarnwick-desktop.ini, which points the client at
# it through the database (default) or the web interface. Run the client with
# STATE_DIR/client as its working directory. "stop" ends the station, which
# removes its cluster.
set -euo pipefail
action=$1
state=$2
source_kind=${3:-database}
station_options=("${@:4}")
root=$(cd "$(dirname "$0")/.." && pwd)
station=${TARNWICK_DEMO_STATION:-$root/build/tools/demostation/tarnwick-demo-station}

case $action in
start)
    mkdir -p "$state/client"
    rm -f "$state/station.ready"
    "$station" --ready-file "$state/station.ready" "${station_options[@]}" </dev/null >"$state/station.log" 2>&1 &
    echo $! >"$state/station.pid"
    for _ in $(seq 300); do
        [ -f "$state/station.ready" ] && break
        kill -0 "$(cat "$state/station.pid")" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -f "$state/station.ready" ]; then
        echo "demo-station: the station did not start:" >&2
        cat "$state/station.log" >&2
        exit 1
    fi
    value() { sed -n "s/^$1=//p" "$state/station.ready"; }
    type=0
    [ "$source_kind" = web ] && type=1
    # QSettings' INI form of the client's keys; the first run is done, so the
    # window shows readings at once. The demo cluster needs no password.
    cat >"$state/client/tarnwick-desktop.ini" <<INI
[DataSource]
type=$type
url=$(value URL)
Database\\name=$(value DATABASE)
Database\\hostname=$(value HOST)
Database\\port=$(value PORT)
Database\\username=$(value USER)
Database\\station=$(value STATION)

[SingleShot]
first_run=true
INI
    ;;
stop)
    if [ -f "$state/station.pid" ]; then
        pid=$(cat "$state/station.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        rm -f "$state/station.pid"
    fi
    ;;
*)
    echo "usage: $0 start STATE_DIR [database|web [STATION OPTIONS...]] | stop STATE_DIR" >&2
    exit 2
    ;;
esac
