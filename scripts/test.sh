#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through CTest in one run, twice
# over: every test program as built, and its twin linked from the same test objects against the
# layers built with AddressSanitizer and UndefinedBehaviorSanitizer (its tests are named san.*,
# labelled sanitized/<area>). Fails when any test of either fails. Each test gets a virtual
# display of its own (1366 x 768) from a pool of Xvfb servers this command starts, whatever
# display the machine has; sound goes to SDL's dummy driver.
# VANTOREL_SKIP_SANITIZERS=1 leaves the twins out (quick loops only; CI runs both). The
# benchmarks are not built here: no test runs them, and CI's time on two cores has no room for
# them (scripts/setup.sh builds them). Extra arguments go to CMake.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export SDL_AUDIODRIVER=dummy
# CTest runs one test per core: the software rasteriser draws on the test's own thread instead of
# starting a thread per core in every test that opens a window.
export LP_NUM_THREADS=0

build="${VANTOREL_BUILD_DIR:-$here/build}"
twins=ON
[ "${VANTOREL_SKIP_SANITIZERS:-0}" != 1 ] || twins=OFF
VANTOREL_BUILD_DIR="$build" "$here/scripts/setup.sh" -DVANTOREL_TESTS=ON -DVANTOREL_BENCH=OFF \
  -DVANTOREL_SANITIZED_TESTS="$twins" "$@"

# The display pool: one server per job, each on a free display number it picks itself. A server
# never resets: one that resets when its last client leaves drops a client that connects meanwhile,
# and the next test on that display finds no display.
jobs=$(nproc)
servers=()
numbers=()
stop_servers() {
  [ ${#servers[@]} -eq 0 ] || kill "${servers[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop_servers EXIT
for ((i = 0; i < jobs; i++)); do
  numberfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>"$numberfile" 2>/dev/null &
  servers+=($!)
  for ((waited = 0; waited < 100; waited++)); do
    [ -s "$numberfile" ] && break
    sleep 0.1
  done
  number=$(tr -dc 0-9 <"$numberfile")
  rm -f "$numberfile"
  if [ -z "$number" ]; then
    echo "test: a virtual display did not start" >&2
    exit 1
  fi
  numbers+=("$number")
done
# Each test program takes a display of the pool that no other holds, by a lock file per display
# (tests/support/RunConditions); there are as many displays as tests running at once.
export VANTOREL_DISPLAY_POOL="${numbers[*]}"
export VANTOREL_DISPLAY_LOCKS="$build/display-locks"
mkdir -p "$VANTOREL_DISPLAY_LOCKS"
# Anything else the run starts sees the first display, as it would see a desktop.
export DISPLAY=":${numbers[0]}"
unset WAYLAND_DISPLAY

ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
