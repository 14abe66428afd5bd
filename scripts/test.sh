#!/usr/bin/env bash
# Installs what Lectern needs, builds it and runs every test against a private
# X server and sound server started for the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DBUILD_TESTING=ON
exec "$root/scripts/with-desktop.sh" ctest --test-dir "$root/build" --output-on-failure "$@"
