#!/usr/bin/python3
"""Replays a random sample of the solver's launches one by one through the scenario runner's `aim`.

    tools/replay_solve_sample.py SOLVE.json [--count N] [--seed S]

Takes angles inside the reported winning windows and angles outside them, each at least one step
from a window's edge, on the solver's own grid of angles, and plays each in a game of its own, as a
player would: a fresh data folder, the level loaded from the menu, the aim held and let go. An angle
inside must win the level, one outside must not. Levels with moving walls are left out: their
windows belong to launch moments of the solver's own start, which a scenario does not reproduce.
Exits 1 when any replay disagrees with the solver.
"""
import argparse
import json
import pathlib
import random
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
GAME = ROOT / "build" / "brimoza"
# Longer than the solver's time limit, and the win panel's two and a half seconds after it.
FLIGHT_SECONDS = 34


def grid_index(degrees, step, angles):
    return round(degrees / step) % angles


def winning_grid(level, step, angles):
    wins = [False] * angles
    for window in level["moments"][0]["windows"]:
        first = grid_index(window["from"], step, angles)
        for i in range(round(window["width"] / step)):
            wins[(first + i) % angles] = True
    return wins


def samples(level, step, count, rng):
    """(degrees, should win) pairs: angles whose neighbours on both sides share their outcome."""
    angles = round(360 / step)
    wins = winning_grid(level, step, angles)
    settled = [i for i in range(angles) if wins[i - 1] == wins[i] == wins[(i + 1) % angles]]
    inside = [i for i in settled if wins[i]]
    outside = [i for i in settled if not wins[i]]
    chosen = rng.sample(inside, min(count, len(inside))) + rng.sample(outside, min(count, len(outside)))
    return [(round(i * step, 4), wins[i]) for i in chosen]


def replay(level_number, degrees, should_win, work):
    data = work / "data"
    data.mkdir()
    (data / "ads.json").write_text('{"privacyDialog": false}\n')
    subprocess.run([str(GAME), "prefs", "--data-dir", str(data), "set-int", "isTutorial", "2"], check=True,
                   stdout=subprocess.DEVNULL)
    expectation = f"expect analytics Level_Win {level_number}" if should_win else "expect hidden LevelCompletePanel"
    script = work / "replay.scenario"
    script.write_text(f"wait 2\nload {level_number + 1}\nwait 2\naim {degrees}\nwait {FLIGHT_SECONDS}\n{expectation}\n")
    run = subprocess.run([str(GAME), "--headless", "--data-dir", str(data), "--script", str(script)],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)
    return run.returncode == 0, run.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("solved", type=pathlib.Path, help="the JSON of brimoza solve --json")
    parser.add_argument("--count", type=int, default=2, help="angles inside and as many outside, per level")
    parser.add_argument("--seed", type=int, default=8, help="the sample's seed, so that a failure can be replayed")
    options = parser.parse_args()
    solved = json.loads(options.solved.read_text())
    rng = random.Random(options.seed)
    played = disagreed = 0
    with tempfile.TemporaryDirectory(prefix="brimoza-replay-") as folder:
        for level in solved["levels"]:
            if level["movingWalls"] > 0:
                continue
            for degrees, should_win in samples(level, solved["step"], options.count, rng):
                work = pathlib.Path(folder) / f"level{level['level']}-{degrees}"
                work.mkdir()
                agreed, output = replay(level["level"], degrees, should_win, work)
                played += 1
                if not agreed:
                    disagreed += 1
                    said = "wins" if should_win else "does not win"
                    print(f"level {level['level']} at {degrees} degrees: the solver says it {said}, the replay disagrees\n{output}")
    print(f"{played} launches replayed through the scenario runner, {disagreed} disagreed with the solver")
    sys.exit(1 if disagreed else 0)


if __name__ == "__main__":
    main()
