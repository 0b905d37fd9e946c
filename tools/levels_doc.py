#!/usr/bin/python3
# Debian's own python3, which has python3-matplotlib (tools/setup.sh installs both).
"""Writes docs/LEVELS.md and docs/difficulty.png from the solver's JSON.

    tools/levels_doc.py [--json FILE] [--step DEGREES] [--check]

Without --json it runs `build/brimoza solve --json` itself (0.1 degree steps unless --step says
otherwise) over every level of the build. With --check it writes nothing and exits 1 when a level
or a band misses the figures that keep the levels fair (FAIREST below).
"""
import argparse
import json
import pathlib
import subprocess
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402 (the backend is chosen first)
from matplotlib.ticker import FuncFormatter  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
BANDS = [(1, "teach: one idea a level"), (17, "combine two ideas"), (33, "need planning"), (49, "hard")]
# What keeps the levels hard by planning rather than by a steady finger: every level has a winning
# window of at least WIDEST_AT_LEAST degrees; each band's median widest window is at least its
# figure, and its median winning share at most its figure, falling band by band, so that a late level
# has few routes, each wide enough for a finger.
WIDEST_AT_LEAST = 2.0
BAND_MEDIAN_WIDEST_AT_LEAST = [4.0, 3.5, 3.0, 2.5]
BAND_MEDIAN_WINNING_AT_MOST = [2.0, 1.5, 1.2, 1.0]

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import level_layouts  # noqa: E402 (found beside this script)


def solve(step):
    game = ROOT / "build" / "brimoza"
    run = subprocess.run([str(game), "solve", "--json", "--step", str(step)], stdout=subprocess.PIPE, check=False)
    if run.returncode not in (0, 1):
        sys.exit(f"levels_doc: {game} solve failed with exit code {run.returncode}")
    return json.loads(run.stdout)


def band_of(level):
    return max(i for i, (first, _) in enumerate(BANDS) if level >= first)


def widest_text(level):
    widest = level["widest"]
    if not widest:
        return "none"
    moment = f" at {widest['launchAt']:.2f} s" if len(level["moments"]) > 1 else ""
    return f"{widest['width']:.1f}° around {widest['centre']:.1f}°{moment}"


def walls_text(level):
    kinds = ", ".join(f"{count} {kind}" for kind, count in level["wallKinds"].items())
    return f"{level['walls']}: {kinds}" if kinds else str(level["walls"])


def widest_of(level):
    return level["widest"]["width"] if level["widest"] else 0


def band_figures(solved):
    """Per band: (median widest window in degrees, median winning share in percent)."""
    figures = []
    for band in range(len(BANDS)):
        levels = [level for level in solved["levels"] if band_of(level["level"]) == band]
        if levels:
            figures.append((statistics.median(widest_of(level) for level in levels),
                            statistics.median(100 * level["winningFraction"] for level in levels)))
    return figures


def unfair(solved):
    found = [f"level {level['level']}: widest window {widest_of(level):.2f}° is under {WIDEST_AT_LEAST}°"
             for level in solved["levels"] if widest_of(level) < WIDEST_AT_LEAST]
    for band, (widest, winning) in enumerate(band_figures(solved)):
        if widest < BAND_MEDIAN_WIDEST_AT_LEAST[band]:
            found.append(f"band {band + 1}: median widest window {widest:.2f}° is under {BAND_MEDIAN_WIDEST_AT_LEAST[band]}°")
        if winning > BAND_MEDIAN_WINNING_AT_MOST[band]:
            found.append(f"band {band + 1}: median winning share {winning:.2f}% is over {BAND_MEDIAN_WINNING_AT_MOST[band]}%")
        if band and winning >= band_figures(solved)[band - 1][1]:
            found.append(f"band {band + 1}: median winning share {winning:.2f}% does not fall below band {band}'s")
    return found


def layouts_section():
    levels = level_layouts.read_levels(ROOT / "assets" / "levels")
    closest = level_layouts.nearest(levels)
    most = max(closest.values(), default=(0, ""))[0]
    return [
        "",
        "## Telling layouts apart",
        "",
        "Every level has a layout of its own. `tools/level_layouts.py` (run by the tests) draws each level's inner "
        "walls, all but the long frame walls along the edges of the view, grown by a quarter of a unit, on cells a "
        "quarter of a unit square, and compares every pair of levels: the cells both have over the cells either has. "
        f"Two levels share a layout at {level_layouts.SAME_LAYOUT:.2f} or more, and no two levels may; nor may two "
        f"share an idea. Today the most alike pair is at {most:.2f}. The number catches copies; the eye catches the "
        "rest: no two levels of the contact sheet below should read as the same picture (the same room, the gate "
        "in the same place, the same plan). It is drawn by `tools/contact-sheet.sh` through the headless game.",
        "",
        "![Every level at its start](levels.png)",
    ]


def table(solved):
    lines = [
        "# The levels",
        "",
        "Written by `tools/levels_doc.py` from `brimoza solve --json` "
        f"(launch angles {solved['step']}° apart; levels with moving walls also at up to 20 launch moments). "
        "Do not edit by hand: change the level files and run the script again.",
        "",
        "Winning is the share of all launches (angles, and moments for moving walls) that win; the widest "
        "window is the widest run of winning angles at one moment; bounces are the wall hits along the hint.",
        "",
        "![Difficulty curve](difficulty.png)",
    ]
    band = None
    for level in solved["levels"]:
        if band_of(level["level"]) != band:
            band = band_of(level["level"])
            first, name = BANDS[band]
            lines += ["", f"## Levels {first} to {first + 15}: {name}", "",
                      "| Level | Idea | Walls | Gate | Winning | Widest window | Bounces along the hint |",
                      "| ---: | --- | --- | ---: | ---: | --- | ---: |"]
        idea = level["idea"].replace("|", "/") or "—"
        lines.append(f"| {level['level']} | {idea} | {walls_text(level)} | {level['gateHits']} | "
                     f"{100 * level['winningFraction']:.2f}% | {widest_text(level)} | {level['hint']['bounces']} |")
    lines += ["", "## The bands in figures", "",
              "| Band | Median widest window | Median winning share |", "| ---: | --- | --- |"]
    for band, (widest, winning) in enumerate(band_figures(solved)):
        lines.append(f"| {BANDS[band][0]}-{BANDS[band][0] + 15} | {widest:.2f}° (at least {BAND_MEDIAN_WIDEST_AT_LEAST[band]}°) | "
                     f"{winning:.2f}% (at most {BAND_MEDIAN_WINNING_AT_MOST[band]}%) |")
    lines += ["", f"Every level's widest window is at least {WIDEST_AT_LEAST}°: at a 200 px drag one degree is about "
              "3.5 px on the 540x960 canvas, less than a finger moves as it lifts."]
    lines += layouts_section()
    problems = [(level["level"], problem) for level in solved["levels"] for problem in level["problems"]]
    problems += [("", problem) for problem in unfair(solved)]
    if problems:
        lines += ["", "## Problems the solver found", ""] + [f"- level {number}: {problem}" if number else f"- {problem}" for number, problem in problems]
    return "\n".join(lines) + "\n"


def curve(solved, picture):
    numbers = [level["level"] for level in solved["levels"]]
    winning = [100 * level["winningFraction"] for level in solved["levels"]]
    widest = [widest_of(level) for level in solved["levels"]]
    figure, (top, bottom) = plt.subplots(2, 1, sharex=True, figsize=(10, 6.5), dpi=100)
    top.plot(numbers, winning, marker="o", color="#3b6fd4")
    top.set_ylabel("winning launches (%)")
    top.set_yscale("log")
    bottom.plot(numbers, widest, marker="o", color="#d0643c")
    bottom.axhline(WIDEST_AT_LEAST, color="#999999", linestyle="--", linewidth=1)
    bottom.text(numbers[0] if numbers else 1, WIDEST_AT_LEAST, " least widest window allowed", va="bottom", color="#777777", fontsize=8)
    bottom.set_ylabel("widest window (degrees)")
    bottom.set_yscale("log")
    bottom.set_xlabel("level")
    plain = FuncFormatter(lambda value, _: f"{value:g}")
    for axes in (top, bottom):
        axes.set_xlim(0.5, 64.5)
        axes.yaxis.set_major_formatter(plain)
        axes.yaxis.set_minor_formatter(plain)
        axes.tick_params(axis="y", which="minor", labelsize=7)
        for first, _ in BANDS[1:]:
            axes.axvline(first - 0.5, color="#cccccc", linewidth=1)
        axes.grid(True, which="major", axis="y", color="#eeeeee")
    for first, name in BANDS:
        top.annotate(name, (first - 0.3, 1.02), xycoords=("data", "axes fraction"), fontsize=8, color="#555555")
    figure.suptitle("Brimoza: difficulty by level, as the solver measures it")
    figure.tight_layout()
    figure.savefig(picture)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--json", type=pathlib.Path, help="the solver's JSON; the solver runs when it is not given")
    parser.add_argument("--step", type=float, default=0.1, help="degrees between launches when the solver runs")
    parser.add_argument("--check", action="store_true", help="write nothing; exit 1 when a level or band misses its figures")
    options = parser.parse_args()
    solved = json.loads(options.json.read_text()) if options.json else solve(options.step)
    if options.check:
        found = unfair(solved)
        for problem in found:
            print(problem)
        if not found:
            print("every level and band keeps its figures: " + ", ".join(
                f"band {band + 1} {widest:.2f}° / {winning:.2f}%" for band, (widest, winning) in enumerate(band_figures(solved))))
        sys.exit(1 if found else 0)
    docs = ROOT / "docs"
    (docs / "LEVELS.md").write_text(table(solved))
    curve(solved, docs / "difficulty.png")
    print(f"wrote {docs / 'LEVELS.md'} and {docs / 'difficulty.png'} for {len(solved['levels'])} levels")


if __name__ == "__main__":
    main()
