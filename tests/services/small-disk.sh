#!/usr/bin/env bash
# small-disk.sh PROGRAM [ARGS...]
# Runs PROGRAM with TARNWICK_TEST_SMALL_DISK naming a folder on a file system
# of 4 MB of its own (a tmpfs), for tests of a disk that fills up. The file
# system lives in a mount namespace of the run's own, so nothing else sees it
# and it is gone with the run; as an ordinary user, in a user namespace too.
set -euo pipefail
if [ "${TARNWICK_SMALL_DISK_NAMESPACE:-}" != 1 ]; then
    namespaces=(--mount --propagation private)
    [ "$(id -u)" -eq 0 ] || namespaces=(--user --map-root-user "${namespaces[@]}")
    exec unshare "${namespaces[@]}" env TARNWICK_SMALL_DISK_NAMESPACE=1 "$0" "$@"
fi
folder=$(mktemp -d /tmp/tarnwick-small-disk.XXXXXX)
trap 'umount "$folder" 2>/dev/null; rmdir "$folder"' EXIT
mount -t tmpfs -o size=4m tarnwick-small-disk "$folder"
status=0
TARNWICK_TEST_SMALL_DISK=$folder "$@" || status=$?
exit "$status"
