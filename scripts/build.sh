#!/usr/bin/env bash
# Configures and builds one preset (default unless given), optionally only some targets:
#   scripts/build.sh [preset] [target...]   (VANTOR_JOBS caps the parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
cmake --preset "$preset" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build --preset "$preset" -j "${VANTOR_JOBS:-$(nproc)}" --target "$@"
else
  cmake --build --preset "$preset" -j "${VANTOR_JOBS:-$(nproc)}"
fi
