#!/usr/bin/env bash
# Brings a fresh Debian 12 machine to a built Brimoza: installs the Debian
# packages that are missing, then configures (once) and builds.
#   BUILD_DIR   build folder (default: build)
#   CMAKE_ARGS  extra configure arguments, e.g. for the sanitizer build in CI
#   --reconfigure  run the CMake configure step even if the cache exists
set -euo pipefail
# A failure inside $(...) stops the setup too, as source_of's callers rely on.
shopt -s inherit_errexit
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
CMAKE_ARGS=${CMAKE_ARGS:-}
reconfigure=0
for arg in "$@"; do
  case $arg in
    --reconfigure) reconfigure=1 ;;
    *) echo "usage: tools/setup.sh [--reconfigure]" >&2; exit 2 ;;
  esac
done

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev
  libsdl2-image-dev libbox2d-dev libopenal-dev libopenal1 libsqlite3-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth xdotool imagemagick strace python3 python3-matplotlib nodejs
  libcpp-httplib-dev libsodium-dev libpqxx-dev postgresql-15 clang-format-14)

tools/install-packages.sh "${packages[@]}"

# Box2D is built from Debian's source package without its profiling timers (see
# cmake/Box2dWithoutTimers.cmake), unpacked once into build-deps/src/ for every build folder.
tools/install-packages.sh dpkg-dev
deps=$PWD/build-deps sources_for=setup
source tools/web-sources.sh
box2d_source=$(source_of box2d)

# One compile job per core, but no more than memory allows (about 1.5 GiB a
# job, sanitizer builds included), and at least one.
jobs() {
  local cores mem_kib
  cores=$(nproc)
  mem_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)
  local by_mem=$((mem_kib / 1572864))
  local n=$((cores < by_mem ? cores : by_mem))
  echo $((n < 1 ? 1 : n))
}

# Configure once; again only when asked, or when an earlier configure left a
# cache but failed to write the build files. CMAKE_ARGS given to an existing
# build folder need --reconfigure.
# A build folder configured before Box2D came from source is configured again.
if ((reconfigure)) || [[ ! -f $BUILD_DIR/CMakeCache.txt ]] ||
   [[ ! -f $BUILD_DIR/Makefile && ! -f $BUILD_DIR/build.ninja ]] ||
   ! grep -qx "BRIMOZA_BOX2D_SOURCE:PATH=$box2d_source" "$BUILD_DIR/CMakeCache.txt"; then
  # CMAKE_ARGS comes last so that it can override the build type.
  # shellcheck disable=SC2086  # CMAKE_ARGS is a list of words on purpose
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DBRIMOZA_BOX2D_SOURCE="$box2d_source" $CMAKE_ARGS
fi
cmake --build "$BUILD_DIR" -j"$(jobs)"
