#!/usr/bin/env bash
# Installs what Lectern needs, builds it and starts the reader.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DBUILD_TESTING=OFF
exec "$root/build/bin/lectern"
