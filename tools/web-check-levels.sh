#!/usr/bin/env bash
# Plays every level along its hint twice, in the native game and in the WebAssembly build under node,
# each writing the flight it saw into its own copy of the level files and its replay into a folder of
# its own, and compares the two: a launch must fly the same path in a phone's browser as on the
# desktop, and be recorded as the same replay (which each build has played back already). Each build
# then plays the other's replays. Uses the level files of this tree.
#   BUILD_DIR  the native build (default: build); tools/web.sh must have built build-web/ already
set -euo pipefail
cd "$(dirname "$0")/.."

native=${BUILD_DIR:-build}/brimoza
web=build-web/game/brimoza-node.js
for program in "$native" "$web"; do
  [[ -f $program ]] || { echo "web-check-levels: $program is missing; build it first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The native build's assets hold the font beside this tree's level files.
cp -r "${BUILD_DIR:-build}/assets" "$work/native"
cp -r "${BUILD_DIR:-build}/assets" "$work/web"
export ALSOFT_DRIVERS=null
failed=0
BRIMOZA_ASSETS=$work/native "$native" check-levels --write-hints --write-replays "$work/native-replays" >"$work/native.out" ||
  { echo "the native check-levels failed:"; cat "$work/native.out"; failed=1; }
# Node's own fetch cannot read the .wasm beside the script; the file system can.
BRIMOZA_ASSETS=$work/web node --no-experimental-fetch "$web" check-levels --write-hints --write-replays "$work/web-replays" >"$work/web.out" ||
  { echo "check-levels in WebAssembly failed:"; cat "$work/web.out"; failed=1; }

same=0 different=$failed
for level in "$work"/native/levels/*.json; do
  name=$(basename "$level")
  if cmp -s "$level" "$work/web/levels/$name"; then
    echo "$name: the same flight in both builds"
    same=$((same + 1))
  else
    echo "$name: the WebAssembly flight differs from the native one:"
    diff "$level" "$work/web/levels/$name" | head -n 20 || true
    different=$((different + 1))
  fi
done
for replay in "$work"/native-replays/*.replay.json; do
  name=$(basename "$replay")
  if ! cmp -s "$replay" "$work/web-replays/$name"; then
    echo "$name: the WebAssembly build recorded another replay than the native one:"
    diff "$replay" "$work/web-replays/$name" | head -n 20 || true
    different=$((different + 1))
  elif ! BRIMOZA_ASSETS=$work/web node --no-experimental-fetch "$web" replay "$replay" >/dev/null ||
       ! BRIMOZA_ASSETS=$work/native "$native" replay "$work/web-replays/$name" >/dev/null; then
    echo "$name: a build does not reproduce the other's replay"
    different=$((different + 1))
  fi
done
if ! cmp -s "$work/native.out" "$work/web.out"; then
  echo "check-levels reports differ between the builds:"
  diff "$work/native.out" "$work/web.out" || true
  different=$((different + 1))
fi
echo "web flights: $same passed, $different failed"
((different == 0))
