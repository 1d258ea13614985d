#!/usr/bin/env bash
# Installs everything the build, the tests and the test server need on a fresh Debian machine.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
packages=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libboost-dev libssl-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  mono-runtime mono-mcs
  libsecret-1-dev
  # The window front end; its tests draw through SDL's offscreen driver, no display needed.
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
  # A Secret Service for the credential store's test, on a private session bus.
  dbus gnome-keyring
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
# Node.js may come from elsewhere with its own npm; Debian's npm conflicts with that one.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The test server's packages, exactly as the lock file pins them.
(cd tests/backend && npm ci --no-audit --no-fund)
