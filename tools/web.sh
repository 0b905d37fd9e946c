#!/usr/bin/env bash
# Builds the game for phone browsers (WebAssembly) into build-web/site/, or serves that site.
#   tools/web.sh                 install what is missing, build the libraries once, build the site
#   tools/web.sh --serve [PORT]  the same, then serve the site on 127.0.0.1:PORT (default 8080)
#   tools/web.sh --check-levels  the same, then play every level along its hint in the WebAssembly
#                                build under node and compare each flight with the native game's
# Debian's emscripten cannot download its library ports here, so SDL2, SDL2_ttf, SDL2_image,
# FreeType, Box2D and SQLite are built from Debian's source packages into build-web/deps/, once.
set -euo pipefail
# A failure inside $(...) stops the build too, as source_of's callers rely on.
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD

serve=0 port=8080 check=0
while (($#)); do
  case $1 in
    --serve)
      serve=1
      if [[ ${2:-} =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
    --check-levels) check=1 ;;
    *) echo "usage: tools/web.sh [--serve [PORT]] [--check-levels]" >&2; exit 2 ;;
  esac
  shift
done

tools/install-packages.sh emscripten nodejs dpkg-dev tcl cmake make build-essential \
  fonts-dejavu-core nlohmann-json3-dev python3-fonttools

out=$root/build-web
deps=$out/deps
prefix=$deps/prefix
mkdir -p "$deps" "$prefix/include" "$prefix/lib"
export NODE_PATH=/usr/share/nodejs
# JOBS caps the parallel compiles on a shared machine.
jobs=${JOBS:-$(nproc)}

source tools/web-sources.sh

# Runs the build of one library unless its stamp says it is done.
build_once() {
  local name=$1; shift
  [[ -f $deps/$name.done ]] && return
  echo "web: building $name for WebAssembly (once)"
  "$@"
  touch "$deps/$name.done"
}

# The same floating-point rules as the native game, so that flights match bit for bit.
lib_flags="-O2 -ffp-contract=off"

# Builds and installs Debian's source package PACKAGE with CMake, for WebAssembly.
cmake_lib() {
  local package=$1 build=$2 source; shift 2
  source=$(source_of "$package")
  emcmake cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$lib_flags" -DCMAKE_CXX_FLAGS="$lib_flags" "$@" >/dev/null
  cmake --build "$build" -j"$jobs" >/dev/null
  cmake --install "$build" >/dev/null
}

build_sdl2() {
  cmake_lib libsdl2 "$deps/build/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF
}

build_freetype() {
  cmake_lib freetype "$deps/build/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
  cmake_lib libsdl2-ttf "$deps/build/sdl2-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

# Only saving PNG screenshots is needed, which SDL2_image does with its own miniz.
build_sdl2_image() {
  local options=()
  for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    options+=(-DSDL2IMAGE_$format=OFF)
  done
  cmake_lib libsdl2-image "$deps/build/sdl2-image" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    "${options[@]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

build_box2d() {
  cmake_lib box2d "$deps/build/box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
}

# Debian's sqlite3 source is the full tree: its amalgamation is made with the native tools, then
# compiled for WebAssembly. The browser tab is the only user of its file, so locking is exclusive,
# which also lets WAL mode work without shared memory.
build_sqlite() {
  local source build=$deps/build/sqlite
  source=$(source_of sqlite3)
  mkdir -p "$build"
  (cd "$build" && "$source/configure" --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c >/dev/null)
  emcc $lib_flags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -c "$build/sqlite3.c" -o "$build/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$prefix/include/"
}

build_once sdl2 build_sdl2
build_once freetype build_freetype
build_once sdl2-ttf build_sdl2_ttf
build_once sdl2-image build_sdl2_image
build_once box2d build_box2d
build_once sqlite build_sqlite

echo "web: building the game"
if [[ ! -f $out/game/build.ninja && ! -f $out/game/Makefile ]]; then
  emcmake cmake -S . -B "$out/game" -DCMAKE_BUILD_TYPE=Release -DBRIMOZA_WEB_PREFIX="$prefix" \
    -DBRIMOZA_SITE_DIR="$out/site" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
fi
cmake --build "$out/game" -j"$jobs"
echo "web: the site is in build-web/site/"

if ((check)); then
  tools/web-check-levels.sh
fi

if ((serve)); then
  echo "web: serving build-web/site/ on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec node web/serve.mjs "$out/site" "$port"
fi
