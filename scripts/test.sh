#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through CTest (under a virtual
# display when there is none, with SDL's dummy audio driver); then builds the same suite with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-san/ and runs it again. Fails when
# either run fails. VANTOREL_SKIP_SANITIZERS=1 skips the second run (quick loops only; CI runs
# both). Extra arguments go to CMake in both builds.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export SDL_AUDIODRIVER=dummy

# run_suite <build folder> <cmake arguments...>
run_suite() {
  local build=$1
  shift
  VANTOREL_BUILD_DIR="$build" "$here/scripts/setup.sh" -DVANTOREL_TESTS=ON "$@"
  local run=(ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)")
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1366x768x24 -nolisten tcp" "${run[@]}"
  else
    "${run[@]}"
  fi
}

run_suite "${VANTOREL_BUILD_DIR:-$here/build}" -DVANTOREL_BENCH=ON "$@"
if [ "${VANTOREL_SKIP_SANITIZERS:-0}" != 1 ]; then
  echo "test: the same suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  # With the software GL driver's rasterising threads alive at exit, LeakSanitizer's exit-time
  # tracer crashes ("Tracer caught signal 11") after a drawing test has passed; the driver
  # rasterises on the drawing thread instead.
  export LP_NUM_THREADS=0
  run_suite "${VANTOREL_SAN_BUILD_DIR:-$here/build-san}" -DVANTOREL_BENCH=OFF \
    -DVANTOREL_SANITIZE=ON "$@"
fi
