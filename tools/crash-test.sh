#!/usr/bin/env bash
# Kills the headless game (SIGKILL) at random moments while it wins level after level and then buys a
# ball in the shop with the stars won, and checks that every restart boots and finds no outcome
# half-stored: a completed level has its three stars and the next level's record, an uncompleted one
# has none of that, and the ball is either bought and chosen or neither. The moments are writes of
# the store (strace stops the game at its Nth pwrite), the only moments a kill can matter: random
# ones over the whole run, and each write of the purchase, which is over in a few.
#   BUILD_DIR  where the game is built (default: build)
#   KILLS      how many random moments to try (default: 40)
#   SEED       the random seed, so that a failure can be run again (default: 9)
set -euo pipefail
cd "$(dirname "$0")/.."

command -v strace >/dev/null || { echo "crash test: needs strace (tools/setup.sh installs it)" >&2; exit 1; }
game=${BUILD_DIR:-build}/brimoza
[[ -x $game ]] || { echo "crash test: no game at $game; build it first (tools/test.sh)" >&2; exit 1; }
kills=${KILLS:-40}
seed=${SEED:-9}
RANDOM=$seed
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
last=$(find assets/levels -name '*.json' | wc -l)
levels=$((last < 8 ? last : 8))

{
  echo "wait 2"
  for ((n = 1; n <= levels; n++)); do
    printf 'load %d\nwait 2.5\nlaunch-hint\nwait 4\n' $((n + 1))
  done
  # Eight wins are 24 stars, enough for ball 1 (12) and short of the next ball's automatic unlock.
  printf 'load 1\nwait 2\ntap ShopButton\nwait 1\n'
} >"$work/win.scenario"
cp "$work/win.scenario" "$work/shop.scenario"
printf 'tap BallCard1\nwait 0.5\n' >>"$work/win.scenario"
printf 'wait 2\nexpect scene 1\n' >"$work/boot.scenario"

# A player past the tutorial; the advert stand-in's privacy dialog would hold the boot up.
fresh() {
  rm -rf "$work/data"
  "$game" prefs --data-dir "$work/data" set-int isTutorial 2
  echo '{"privacyDialog": false, "loadSeconds": 0.2}' >"$work/data/ads.json"
}

fail() {
  echo "crash test: $1 (seed $seed, kill $kill at store write $at)" >&2
  echo "PlayerData: ${record:-(none)}" >&2
  echo "last lines of debug.log:" >&2
  tail -n 15 "$work/data/debug.log" >&2 || true
  exit 1
}

# How many store writes a run makes, traced, into `counted`.
count_writes() {
  fresh
  strace -f -qq -o "$work/writes" -e trace=pwrite64 "$game" --headless --data-dir "$work/data" --script "$1" \
    >"$work/traced.out" 2>&1 || { cat "$work/traced.out" >&2; echo "crash test: the game failed on $1 unkilled" >&2; exit 1; }
  counted=$(grep -c 'pwrite64(' "$work/writes")
}
count_writes "$work/win.scenario"
writes=$counted
count_writes "$work/shop.scenario"
before_purchase=$counted
((writes > before_purchase)) || { echo "crash test: buying ball 1 in the shop wrote nothing" >&2; exit 1; }
moments=()
for ((kill = 1; kill <= kills; kill++)); do moments+=($((RANDOM % writes + 1))); done
for ((at = before_purchase + 1; at <= writes; at++)); do moments+=("$at"); done
echo "crash test: ${#moments[@]} kills among the $writes store writes of a run winning $levels levels and buying a ball," \
  "$((writes - before_purchase)) of them the purchase's (seed $seed)"

kill=0
for at in "${moments[@]}"; do
  ((++kill))
  fresh
  record=
  # In a subshell of its own, whose report of the kill goes nowhere.
  (strace -f -qq -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=KILL:when=$at \
    "$game" --headless --data-dir "$work/data" --script "$work/win.scenario" || true) >/dev/null 2>&1

  "$game" --headless --data-dir "$work/data" --script "$work/boot.scenario" >"$work/boot.out" 2>&1 ||
    { cat "$work/boot.out" >&2; fail "the restart did not boot to the menu"; }
  record=$("$game" prefs --data-dir "$work/data" get PlayerData) || fail "no player record after the restart"
  if "$game" prefs --data-dir "$work/data" get PlayerData.unreadable >/dev/null 2>&1; then
    fail "the stored record did not read back"
  fi
  for ((n = 1; n <= levels; n++)); do
    if grep -q "{\"LN\":$n,\"TS\":3,\"iC\":true}" <<<"$record"; then
      ((n == last)) || grep -q "{\"LN\":$((n + 1)),\"TS\":" <<<"$record" ||
        fail "level $n is completed but level $((n + 1)) has no record"
    elif grep -q "{\"LN\":$n,\"TS\":[^0]" <<<"$record" || grep -q "{\"LN\":$n,\"TS\":0,\"iC\":true}" <<<"$record"; then
      fail "level $n is half stored"
    fi
  done
  if grep -q '{"id":1}' <<<"$record"; then
    grep -q '"CB":1,' <<<"$record" || fail "ball 1 is bought but not chosen"
  elif grep -q '"CB":1,' <<<"$record"; then
    fail "ball 1 is chosen but not bought"
  fi
done
echo "crash test: every restart booted with whole outcomes"
