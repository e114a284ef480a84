#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game on the data tree the build assembles.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF
build="${VANTOREL_BUILD_DIR:-$here/build}"
exec "$build/bin/vantorel" "$@"
