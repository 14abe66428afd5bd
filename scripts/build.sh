#!/usr/bin/env bash
# Configures and builds Lectern into build/ (programs and assets in build/bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" "$@" > /dev/null
cmake --build "$root/build" -j "$(nproc)"
