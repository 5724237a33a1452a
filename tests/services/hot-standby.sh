#!/usr/bin/env bash
# hot-standby.sh start STATE_DIR | stop STATE_DIR
# A hot standby of the test run's PostgreSQL server (pg_virtualenv's, named by
# PGHOST, PGPORT, PGUSER, PGPASSWORD and PGVERSION): it streams the server's
# changes and answers queries, but refuses what would write, LISTEN included,
# as a read-only replica does. Listens on 127.0.0.1 only; writes its port to
# STATE_DIR/env as TARNWICK_STANDBY_PORT.
set -euo pipefail
action=$1
state=$2

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

bin=/usr/lib/postgresql/${PGVERSION:?run the suite through scripts/test.sh}/bin
# The cluster's files and its log: where their owner, the postgres user when
# the suite runs as root, can reach them (not under root's home).
home_link=$state/home
slot=tarnwick_standby

as_owner() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

case $action in
start)
    "$0" stop "$state" || true
    rm -rf "$state"
    mkdir -p "$state"
    home=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-standby.XXXXXX")
    ln -s "$home" "$home_link"
    data=$home/data
    log=$home/log
    # Through a replication slot: the server keeps what the standby has not
    # yet replayed, also across the restarts that tests make.
    pg_basebackup -h 127.0.0.1 -p "$PGPORT" -U "$PGUSER" -D "$data" -R -X stream -C -S "$slot" \
        >"$state/basebackup.log" 2>&1 \
        || { echo "hot-standby: pg_basebackup failed" >&2; cat "$state/basebackup.log" >&2; exit 1; }
    # The server's own configuration lives outside its data (Debian's
    # clusters): the standby gets its own, as strict as the server's.
    : >"$data/postgresql.conf"
    : >"$data/pg_ident.conf"
    echo "host all all 127.0.0.1/32 scram-sha-256" >"$data/pg_hba.conf"
    [ "$(id -u)" = 0 ] && chown -R postgres: "$home"
    chmod 700 "$data"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    as_owner "$bin/pg_ctl" -D "$data" -l "$log" -w -t 60 \
        -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories= -c hot_standby=on" \
        start >/dev/null \
        || { echo "hot-standby: the standby did not start" >&2; cat "$log" >&2; exit 1; }
    printf 'TARNWICK_STANDBY_PORT=%s\n' "$port" >"$state/env"
    ;;
stop)
    if [ -L "$home_link" ]; then
        home=$(readlink "$home_link")
        as_owner "$bin/pg_ctl" -D "$home/data" -m immediate -w stop >/dev/null 2>&1 || true
        rm -rf "$home"
    fi
    psql -h 127.0.0.1 -p "$PGPORT" -U "$PGUSER" -d postgres -qAt -c \
        "SELECT pg_drop_replication_slot(slot_name) FROM pg_replication_slots
         WHERE slot_name = '$slot'" >/dev/null 2>&1 || true
    rm -rf "$state"
    ;;
*)
    echo "usage: $0 start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
