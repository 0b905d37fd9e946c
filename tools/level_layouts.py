#!/usr/bin/env python3
"""Tells the levels' layouts apart, and exits 1 when two levels share one or an idea.

    tools/level_layouts.py [LEVELS_DIR]      # assets/levels by default

A level's layout is the picture of its inner walls: every wall but the long frame walls along the
view's edges (which many levels share, as a room shares its walls), each grown by a quarter of a
unit so that walls a little apart still meet, drawn on cells a quarter of a unit square. A level
made of frame walls alone is pictured by those. Two levels
share a layout when their pictures have SAME_LAYOUT or more of their cells in common (the cells of
both over the cells of either). Every level's `idea` must be its own as well.
"""
import glob
import itertools
import json
import math
import os
import sys

CELL = 0.25
GROWTH = 0.25
SAME_LAYOUT = 0.40
VIEW_HALF_WIDTH, VIEW_HALF_HEIGHT = 4.5, 8


def is_frame(wall):
    """A long upright wall along an edge of the view: the room, not the puzzle."""
    x, y = wall["at"]
    width, height = wall.get("size", [1, 0.4])
    turn = wall.get("rotation", 0) % 180
    if turn not in (0, 90):
        return False
    if turn == 90:
        width, height = height, width
    return (width >= 6 and abs(y) > 4.5) or (height >= 6 and abs(x) > 3.3)


def picture(level):
    walls = level.get("walls", [])
    inner = [wall for wall in walls if not is_frame(wall)]
    return cells_of(inner or walls)


def cells_of(walls):
    cells = set()
    columns, rows = int(2 * VIEW_HALF_WIDTH / CELL), int(2 * VIEW_HALF_HEIGHT / CELL)
    for wall in walls:
        cx, cy = wall["at"]
        width, height = (side + 2 * GROWTH for side in wall.get("size", [1, 0.4]))
        radians = math.radians(wall.get("rotation", 0))
        cos, sin = math.cos(radians), math.sin(radians)
        reach = math.hypot(width, height) / 2
        for column in range(max(0, int((cx - reach + VIEW_HALF_WIDTH) / CELL)), min(columns, int((cx + reach + VIEW_HALF_WIDTH) / CELL) + 1)):
            for row in range(max(0, int((cy - reach + VIEW_HALF_HEIGHT) / CELL)), min(rows, int((cy + reach + VIEW_HALF_HEIGHT) / CELL) + 1)):
                x = -VIEW_HALF_WIDTH + (column + 0.5) * CELL - cx
                y = -VIEW_HALF_HEIGHT + (row + 0.5) * CELL - cy
                if abs(x * cos + y * sin) <= width / 2 and abs(-x * sin + y * cos) <= height / 2:
                    cells.add((column, row))
    return cells


def similarity(first, second):
    either = first | second
    return len(first & second) / len(either) if either else 1.0


def nearest(levels):
    """Each level's most alike other level: {name: (similarity, other name)}."""
    pictures = {name: picture(level) for name, level in levels.items()}
    closest = {}
    for a, b in itertools.combinations(pictures, 2):
        alike = similarity(pictures[a], pictures[b])
        for one, other in ((a, b), (b, a)):
            if one not in closest or alike > closest[one][0]:
                closest[one] = (alike, other)
    return closest


def problems(levels):
    found = []
    pictures = {name: picture(level) for name, level in levels.items()}
    for a, b in itertools.combinations(pictures, 2):
        alike = similarity(pictures[a], pictures[b])
        if alike >= SAME_LAYOUT:
            found.append(f"{a} and {b} share a layout ({alike:.2f} of their inner walls alike)")
    ideas = {}
    for name, level in levels.items():
        ideas.setdefault(level.get("idea", ""), []).append(name)
    for idea, names in ideas.items():
        if len(names) > 1:
            found.append(f"{', '.join(names)} share the idea {idea!r}")
    return found


def read_levels(folder):
    return {os.path.basename(path): json.load(open(path, encoding="utf-8")) for path in sorted(glob.glob(os.path.join(folder, "*.json")))}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "levels")
    levels = read_levels(folder)
    if not levels:
        sys.exit(f"level_layouts: no level files in {folder}")
    found = problems(levels)
    for problem in found:
        print(problem)
    if not found:
        print(f"{len(levels)} levels, every layout and idea its own (most alike pair below {SAME_LAYOUT:.2f})")
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
