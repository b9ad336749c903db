#!/usr/bin/env bash
# Installs what is needed, builds the game in release form and runs it,
# passing on any arguments ("+set", "+map", ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORN3_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN3_TESTS=OFF
cmake --build "$build/release" -j "$(nproc)"
exec "$build/release/vorn3" "$@"
