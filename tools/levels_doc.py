#!/usr/bin/python3
# Debian's own python3, which has python3-matplotlib (tools/setup.sh installs both).
"""Writes docs/LEVELS.md and docs/difficulty.png from the solver's JSON.

    tools/levels_doc.py [--json FILE] [--step DEGREES]

Without --json it runs `build/brimoza solve --json` itself (0.1 degree steps unless --step says
otherwise) over every level of the build.
"""
import argparse
import json
import pathlib
import subprocess
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402 (the backend is chosen first)
from matplotlib.ticker import FuncFormatter  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
BANDS = [(1, "teach: one idea a level"), (17, "combine two ideas"), (33, "need planning"), (49, "hard")]
NARROWEST = 0.5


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
    problems = [(level["level"], problem) for level in solved["levels"] for problem in level["problems"]]
    if problems:
        lines += ["", "## Problems the solver found", ""] + [f"- level {number}: {problem}" for number, problem in problems]
    return "\n".join(lines) + "\n"


def curve(solved, picture):
    numbers = [level["level"] for level in solved["levels"]]
    winning = [100 * level["winningFraction"] for level in solved["levels"]]
    widest = [level["widest"]["width"] if level["widest"] else 0 for level in solved["levels"]]
    figure, (top, bottom) = plt.subplots(2, 1, sharex=True, figsize=(10, 6.5), dpi=100)
    top.plot(numbers, winning, marker="o", color="#3b6fd4")
    top.set_ylabel("winning launches (%)")
    top.set_yscale("log")
    bottom.plot(numbers, widest, marker="o", color="#d0643c")
    bottom.axhline(NARROWEST, color="#999999", linestyle="--", linewidth=1)
    bottom.text(numbers[0] if numbers else 1, NARROWEST, " narrowest allowed", va="bottom", color="#777777", fontsize=8)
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
    options = parser.parse_args()
    solved = json.loads(options.json.read_text()) if options.json else solve(options.step)
    docs = ROOT / "docs"
    (docs / "LEVELS.md").write_text(table(solved))
    curve(solved, docs / "difficulty.png")
    print(f"wrote {docs / 'LEVELS.md'} and {docs / 'difficulty.png'} for {len(solved['levels'])} levels")


if __name__ == "__main__":
    main()
