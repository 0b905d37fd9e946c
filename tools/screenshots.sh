#!/usr/bin/env bash
# Makes the screenshots in docs/screenshots from the real game on the headless runner, in English
# and Russian, so that README shows the screens as they are. Level 17 shows the theme of the second
# band of levels; while the game ships fewer than 17 levels, the last one is played there.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -rL "$BUILD_DIR/assets" "$work/assets"
levels=("$work"/assets/levels/*.json)
for ((n = ${#levels[@]} + 1; n <= 17; n++)); do
  cp "${levels[-1]}" "$work/assets/levels/level$(printf %02d "$n").json"
done

out=docs/screenshots
mkdir -p "$out"
for language in 0 1; do
  name=$([[ $language == 0 ]] && echo en || echo ru)
  data="$work/data-$name"
  mkdir -p "$data"
  echo '{"privacyDialog": false, "loadSeconds": 0.2}' >"$data/ads.json"
  sed -e "s|@LANGUAGE@|$language|" -e "s|@OUT@|$PWD/$out/$name|" tools/screenshots.scenario >"$work/$name.scenario"
  BRIMOZA_ASSETS="$work/assets" "$BUILD_DIR/brimoza" --headless --data-dir "$data" --script "$work/$name.scenario" >/dev/null
done
echo "Screenshots written to $out"
