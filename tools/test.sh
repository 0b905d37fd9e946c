#!/usr/bin/env bash
# Sets the machine up if needed, builds, and runs the whole test suite.
# BUILD_DIR and CMAKE_ARGS are passed on to setup.sh; arguments go to ctest
# (e.g. tools/test.sh -R Physics).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
BUILD_DIR=${BUILD_DIR:-build}

# OpenAL Soft finds no sound device on build machines and opens none at all
# unless its null driver is asked for; SDL likewise gets no window or sound.
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Same job cap as the build: cores, and about 1.5 GiB of memory a job.
cores=$(nproc)
by_mem=$(($(awk '/^MemAvailable:/ {print $2}' /proc/meminfo) / 1572864))
jobs=$((cores < by_mem ? cores : by_mem))
((jobs >= 1)) || jobs=1

# A hung test must not eat the whole CI time; no tests at all is a failure.
exec ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error \
  --timeout "${TEST_TIMEOUT:-600}" -j"$jobs" "$@"
