#!/usr/bin/env bash
# with-service-env.sh ENV_FILE COMMAND...
# Runs COMMAND with the variables a service fixture wrote to ENV_FILE (KEY=VALUE
# lines). A missing file means the fixture did not start: that is a failure.
set -euo pipefail
env_file=$1
shift
if [ ! -r "$env_file" ]; then
    echo "with-service-env: $env_file missing; the service fixture did not start" >&2
    exit 1
fi
while IFS= read -r line; do
    [ -n "$line" ] && export "${line?}"
done <"$env_file"
exec "$@"
