#!/usr/bin/env bash
# The real game in a real window, played with real X input: on a virtual X display (Xvfb) a new
# player picks English, drags to aim along the tutorial's hint and wins it; the game is quit and
# started again on the same data folder, which must keep the progress; and the window's picture of
# the menu must be the headless runner's screenshot of that same menu.
#
# Every wait watches the window: it ends when the window shows (nearly) what the headless runner
# drew for that screen, so a slow machine only waits longer. Where Xvfb cannot start, the test says
# so and is skipped.
#
#   tests/windowed/play_tutorial_in_a_window.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build}
[[ $build == /* ]] || build=$root/$build
game=$build/brimoza

say() { echo "windowed: $*"; }
fail() {
  say "FAILED: $*" >&2
  [[ -n ${work:-} ]] && say "its screenshots and logs are kept in $work" >&2
  for log in "${work:-/nonexistent}"/game-*.log; do
    [[ -f $log ]] && { echo "--- end of $log" >&2; tail -n 15 "$log" >&2; }
  done
  keep=1
  exit 1
}

[[ -x $game ]] || fail "$game is not built (run tools/setup.sh)"
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || fail "$tool is missing: tools/setup.sh installs it"
done

# The screen is taller than the game's 960 pixels, so the window opens at the reference size and its
# pixels can be compared one for one with the headless screenshots.
readonly Width=540 Height=960
# Waits are long enough for a loaded two-core machine; they end as soon as the screen is there.
readonly ScreenTimeout=90
# Drifting motes and the bobbing hand differ between any two moments (up to about 4,700 of the
# 518,400 pixels), the screens this test goes through from each other by 88,000 or more: a screen
# counts as reached when at most this many pixels differ by more than the fuzz.
readonly ReachedPixels=10000 Fuzz=6%
# The menu holds still once it has opened: then the window's picture is the headless one, all but
# this many pixels.
readonly SamePixels=50

work=$(mktemp -d "${TMPDIR:-/tmp}/brimoza-windowed.XXXXXX")
keep=0
xvfb_pid=
game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  ((keep)) || rm -rf "$work"
}
trap cleanup EXIT

start_display() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  local waited=0
  until [[ -s $work/display ]]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || ((waited >= 300)); then
      say "SKIPPED: Xvfb cannot start a virtual display here:"
      sed 's/^/  /' "$work/xvfb.log" | tail -n 5
      xvfb_pid=
      exit 0
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  export DISPLAY=:$(tr -d '[:space:]' <"$work/display")
  say "virtual display $DISPLAY"
}

# The headless runner plays the same steps and draws each screen the window must reach; it also
# prints where the widgets to tap and the hint's aim point lie.
headless() {
  local data=$1 script=$2
  ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen "$game" --headless --data-dir "$data" --script "$script" >"$work/headless.out" 2>&1 ||
    { cat "$work/headless.out" >&2; fail "the headless runner failed on $script"; }
}

point() { awk -v name="$1" '$1 == name { printf "%d %d\n", $2 + 0.5, $3 + 0.5; found = 1 } END { exit !found }' "$work/headless.out" ||
  fail "the headless runner printed no point for $1"; }

start_game() {
  local session=$1
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "$game" --data-dir "$work/data" >"$work/game-$session.log" 2>&1 &
  game_pid=$!
  window=
  local waited=0
  until window=$(xdotool search --onlyvisible --name '^Brimoza$' 2>/dev/null | head -n 1) && [[ -n $window ]]; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window opened"
    ((waited < ScreenTimeout * 10)) || fail "no game window after $ScreenTimeout s"
    sleep 0.1
    waited=$((waited + 1))
  done
  local geometry
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
  [[ $geometry == "${Width}x${Height}" ]] || fail "the window is $geometry, not ${Width}x${Height}"
}

capture() { import -window "$window" "$work/$1.png"; }

differing() { compare -metric AE -fuzz "$3" "$1" "$2" null: 2>&1 || true; }

# Whether the window shows the headless picture `name`, with at most `pixels` differing by more
# than `fuzz`; the count is left in `count`.
shows() {
  local name=$1 pixels=$2 fuzz=$3
  capture "window-$name"
  count=$(differing "$work/window-$name.png" "$work/$name.png" "$fuzz")
  [[ $count =~ ^[0-9]+$ ]] && ((count <= pixels))
}

# Waits until the window shows the headless picture `name` (by default within what reaching a
# screen allows), and still shows it half a second later: the overlay's last faint moments over a
# new screen would pass once, and it still takes the touches meant for that screen.
wait_for_screen() {
  local name=$1 pixels=${2:-$ReachedPixels} fuzz=${3:-$Fuzz} started=$SECONDS
  count=
  while ((SECONDS - started < ScreenTimeout)); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for the $name screen"
    if shows "$name" "$pixels" "$fuzz" && sleep 0.5 && shows "$name" "$pixels" "$fuzz"; then
      say "the window shows the $name screen ($count of $((Width * Height)) pixels differ by more than $fuzz)"
      return
    fi
    sleep 0.25
  done
  fail "the window did not show the $name screen within $ScreenTimeout s (last: $count pixels differ; see window-$name.png)"
}

# A finger down, held for a few frames, and up.
tap() {
  local x y
  read -r x y < <(point "$1")
  xdotool mousemove --window "$window" "$x" "$y" mousedown 1
  sleep 0.15
  xdotool mouseup 1
  say "tapped $1 at $x $y"
}

# Down below the aim point, a drag up to it, held there while the aim dots fly, then let go.
drag_to_aim() {
  local x y step
  read -r x y < <(point hint)
  xdotool mousemove --window "$window" "$x" "$((y + 60))" mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.03
    xdotool mousemove --window "$window" "$x" "$((y + 60 - 6 * step))"
  done
  sleep 0.5
  xdotool mouseup 1
  say "dragged to aim at $x $y and let go"
}

quit_game() {
  # As a window manager's close button does, SIGTERM reaches the game as a request to quit.
  kill -TERM "$game_pid"
  local waited=0
  while kill -0 "$game_pid" 2>/dev/null; do
    ((waited < ScreenTimeout * 10)) || fail "the game did not quit within $ScreenTimeout s"
    sleep 0.1
    waited=$((waited + 1))
  done
  local code=0
  wait "$game_pid" || code=$?
  game_pid=
  ((code == 0)) || fail "the game quit with exit code $code"
}

expect_pref() {
  local key=$1 wanted=$2 stored
  stored=$("$game" prefs --data-dir "$work/data" get "$key") || fail "cannot read $key from the data folder"
  [[ $stored == *"$wanted"* ]] || fail "$key is $stored, which lacks $wanted"
}

new_data_folder() {
  mkdir -p "$1"
  # The advert stand-in's privacy dialog belongs to its own tests.
  echo '{"privacyDialog": false}' >"$1/ads.json"
}

start_display
cd "$work"

# First session: language, the tutorial, its win.
new_data_folder "$work/reference-data"
cat >first.scenario <<'SCRIPT'
wait 3
expect shown LanguagePanel
screenshot language.png
where EnglishToggle
where LanguageSubmit
tap EnglishToggle
tap LanguageSubmit
wait 3
expect scene 2
expect shown TutorialHand
screenshot tutorial.png
where-hint
launch-hint
wait 10
expect analytics Level_Win 1
screenshot won.png
SCRIPT
headless "$work/reference-data" first.scenario
new_data_folder "$work/data"
start_game first
wait_for_screen language
tap EnglishToggle
tap LanguageSubmit
wait_for_screen tutorial
drag_to_aim
wait_for_screen won
grep -q '"event":"Level_Win","parameters":{"Level":1}' data/analytics.jsonl || fail "no Level_Win for level 1 in analytics.jsonl"
quit_game
expect_pref PlayerData '{"LN":1,"TS":3,"iC":true}'
expect_pref isTutorial 2
say "won the tutorial, quit, and the progress is stored"

# Second session on the same data folder: straight to the menu, with the three stars earned.
cp -r data menu-data
rm -f menu-data/brimoza.lock
cat >menu.scenario <<'SCRIPT'
wait 3
expect scene 1
expect shown MainPanel
expect hidden LanguagePanel
expect text TotalStars 3
screenshot menu.png
SCRIPT
headless "$work/menu-data" menu.scenario
start_game second
wait_for_screen menu "$SamePixels" 0
quit_game
say "passed"
