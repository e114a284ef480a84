#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through CTest (under a virtual
# display when there is none, with SDL's dummy audio driver).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" -DVANTOREL_TESTS=ON -DVANTOREL_BENCH=ON "$@"
build="${VANTOREL_BUILD_DIR:-$here/build}"

export SDL_AUDIODRIVER=dummy
run=(ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1366x768x24 -nolisten tcp" "${run[@]}"
fi
exec "${run[@]}"
