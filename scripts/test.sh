#!/usr/bin/env bash
# Builds and runs every test of one preset (default unless given): scripts/test.sh [preset]
# The end-to-end tests start the bundled test server themselves on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
scripts/build.sh "$preset"
ctest --preset "$preset" "$@"
