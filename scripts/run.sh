#!/usr/bin/env bash
# Runs the client. With no host set (--host or VANTOR_HOST) it first starts the bundled
# test server on a free loopback port and points the client at it.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d tests/backend/node_modules ] || scripts/install-deps.sh
echo "building the client..."
build_log="$(mktemp)"
scripts/build.sh default vantor >"$build_log" 2>&1 || { cat "$build_log"; exit 1; }
host="${VANTOR_HOST:-}"
for arg in "$@"; do case "$arg" in --host|--host=*) host=given ;; esac; done
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "$host" ]; then
  log="$(mktemp)"
  node tests/backend/server.js --port 0 >"$log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    port="$(sed -n 's/^LISTENING \([0-9]*\).*/\1/p' "$log" | head -n1)"
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "${port:-}" ] || { echo "the test server did not start:"; cat "$log"; exit 1; }
  set -- --host "http://127.0.0.1:$port" "$@"
  echo "test server on 127.0.0.1:$port (log: $log)"
fi
build/default/vantor "$@"
