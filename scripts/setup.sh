#!/usr/bin/env bash
# Installs the Debian packages the build needs (only when some are missing), then configures and
# builds into build/. Usage: scripts/setup.sh [extra cmake arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config ccache clang clang-format mold
  libsdl2-dev libgl-dev libgl1-mesa-dev libgl1-mesa-dri
  libfreetype-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev
  libogg-dev libvorbis-dev libtheora-dev libjsoncpp-dev libmpg123-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xfonts-base libx11-dev libxtst-dev fonts-liberation
  libcairo2-dev fonts-noto-color-emoji fonts-comic-neue fonts-comfortaa fonts-wqy-microhei
  espeak-ng fluidsynth timgm6mb-soundfont lame
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

build="${VANTOREL_BUILD_DIR:-$here/build}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the checkout. The unity batches include their sources by absolute path, so
  # only a checkout in the same folder hits the cache for them.
  export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
  ccache --max-size=20G >/dev/null 2>&1 || true
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VANTOREL_BUILD_TYPE:-RelWithDebInfo}" \
  "${launcher[@]}" "$@"
cmake --build "$build" --parallel "$(nproc)"
