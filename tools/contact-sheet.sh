#!/usr/bin/env bash
# Makes docs/levels.png, a contact sheet of every level in assets/levels at its start, from the real
# game on the headless runner: eight levels a row, each labelled with its number, in level order.
#   BUILD_DIR  build folder (default: build)
#   OUT        the sheet (default: docs/levels.png)
#   TILE       the width of one level in pixels (default: 120; the screen is 540x960)
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
OUT=${OUT:-docs/levels.png}
TILE=${TILE:-120}
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

levels=(assets/levels/*.json)
[[ -e ${levels[0]} ]] || { echo "contact-sheet: no level files in assets/levels" >&2; exit 1; }
count=${#levels[@]}

# The build's assets with exactly today's level files: the build folder keeps files that were
# renamed or removed since.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -rL "$BUILD_DIR/assets" "$work/assets"
rm -f "$work"/assets/levels/*
cp "${levels[@]}" "$work/assets/levels/"

# A player who has every level open and has passed the tutorial, so each level starts as it does
# when picked from the grid (level N is scene N + 1).
records='{"LN":1,"TS":3,"iC":true}'
for ((n = 2; n <= count; n++)); do records+=",{\"LN\":$n,\"TS\":3,\"iC\":true}"; done
{
  echo "set-pref isTutorial 2"
  echo "set-pref PlayerData {\"CB\":0,\"AR\":false,\"Hints\":3,\"LevelsProperty\":[$records],\"Balls\":[{\"id\":0}]}"
  echo "wait 2"
  for ((n = 1; n <= count; n++)); do
    echo "load $((n + 1))"
    echo "wait 3"
    echo "screenshot $work/level$(printf %03d "$n").png"
  done
} >"$work/sheet.scenario"
mkdir -p "$work/data"
echo '{"privacyDialog": false}' >"$work/data/ads.json"
BRIMOZA_ASSETS="$work/assets" "$BUILD_DIR/brimoza" --headless --data-dir "$work/data" --script "$work/sheet.scenario" >"$work/run.log" ||
  { echo "contact-sheet: the headless game failed:" >&2; tail -n 20 "$work/run.log" >&2; exit 1; }

tiles=()
for ((n = 1; n <= count; n++)); do
  tiles+=(-label "$n" "$work/level$(printf %03d "$n").png")
done
mkdir -p "$(dirname "$OUT")"
montage -font "$work/assets/fonts/DejaVuSans.ttf" -pointsize 14 -fill white -background '#101426' \
  "${tiles[@]}" -tile 8x -geometry "${TILE}x$((TILE * 16 / 9))+4+4" "$OUT"
echo "Contact sheet of $count levels written to $OUT ($(du -k "$OUT" | cut -f1) KB)"
