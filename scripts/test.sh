#!/usr/bin/env bash
# Installs what Lectern needs, builds it and runs every test against a private
# X server and sound server started for the run, as many at once as there are cores:
# the tests that share the X server or the null sink take turns at it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DBUILD_TESTING=ON
exec "$root/scripts/with-desktop.sh" ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)" "$@"
