#!/usr/bin/env bash
# Sets the machine up if needed, builds, and starts the game.
# Arguments go to the game, e.g. tools/play.sh --data-dir /tmp/brimoza
# It stays in the caller's folder so that relative paths in them still work.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/setup.sh"
BUILD_DIR=${BUILD_DIR:-build}
[[ $BUILD_DIR == /* ]] || BUILD_DIR=$root/$BUILD_DIR
game=$BUILD_DIR/brimoza

# The headless runner and the prefs tool need no window.
needs_display=1
for arg in "$@"; do
  [[ $arg == --headless || $arg == prefs ]] && needs_display=0
done

if ((needs_display)) && [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  cat >&2 <<MSG
play: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set),
so the game has nowhere to open its window. To play anyway:
  xvfb-run -a $0        # on a virtual X display
  ${game#"$PWD"/} --headless --script FILE
                        # run a scenario script, without window or sound
MSG
  exit 1
fi

exec "$game" "$@"
