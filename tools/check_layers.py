#!/usr/bin/env python3
"""Exits 1 when a source file includes from a folder above its own.

    tools/check_layers.py [REPO_DIR]     # the repository this script lives in by default
    tools/check_layers.py --self-test    # shows on a made-up tree that a bad include is caught

The order of src/'s folders, from the engine up, is the first fenced block under "## Folder order"
in docs/ARCHITECTURE.md, one folder a line (its first word, the trailing slash optional). A file in
src/X may include "X/..." and "Y/..." for any Y written before X, never one written after it. Every
folder of src/ must be in the order, so that a new folder is given its place before it is used.
Quoted includes that name no folder of src/ (a library's own header) are left alone.
"""
import os
import re
import sys
import tempfile

ORDER_HEADING = "## Folder order"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".inl")


def read_order(doc_path):
    """The folders in the written order, lowest first."""
    with open(doc_path, encoding="utf-8") as doc:
        lines = doc.read().split("\n")
    try:
        start = lines.index(ORDER_HEADING)
    except ValueError:
        sys.exit(f"{doc_path}: no '{ORDER_HEADING}' heading to read the folder order from")
    fences = [n for n in range(start + 1, len(lines)) if lines[n].startswith("```")]
    if len(fences) < 2:
        sys.exit(f"{doc_path}: the folder order under '{ORDER_HEADING}' needs a fenced block")
    order = [line.split()[0].rstrip("/") for line in lines[fences[0] + 1:fences[1]] if line.strip()]
    repeated = sorted({folder for folder in order if order.count(folder) > 1})
    if repeated:
        sys.exit(f"{doc_path}: the folder order names {', '.join(repeated)} more than once")
    return order


def problems(repo):
    """Every include against the order, and every folder of src/ the order leaves out."""
    order = read_order(os.path.join(repo, "docs", "ARCHITECTURE.md"))
    rank = {folder: n for n, folder in enumerate(order)}
    src = os.path.join(repo, "src")
    folders = sorted(name for name in os.listdir(src) if os.path.isdir(os.path.join(src, name)))
    found = [f"src/{name}/ is not in the folder order of docs/ARCHITECTURE.md" for name in folders
             if name not in rank]
    for folder in (name for name in folders if name in rank):
        for directory, _, names in os.walk(os.path.join(src, folder)):
            for name in sorted(names):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(directory, name)
                shown = os.path.relpath(path, repo)
                with open(path, encoding="utf-8") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        target = match.group(1) if match else None
                        if target in rank and rank[target] > rank[folder]:
                            found.append(f"{shown}:{number}: {folder}/ includes {target}/, which comes after "
                                         f"it in the folder order")
    return found


def check(repo):
    found = problems(repo)
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} include(s) against the folder order of docs/ARCHITECTURE.md")
        return 1
    return 0


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def self_test():
    """A tree that keeps the order passes; a planted upward include and an unlisted folder do not."""
    with tempfile.TemporaryDirectory() as repo:
        write(os.path.join(repo, "docs", "ARCHITECTURE.md"),
              f"# Layout\n\n{ORDER_HEADING}\n\n```\ncore/   the engine\nlevel/  play\nmenu/   menus\n```\n")
        write(os.path.join(repo, "src", "core", "Entity.h"), '#pragma once\n#include "box2d/box2d.h"\n')
        write(os.path.join(repo, "src", "level", "Ball.h"), '#pragma once\n#include "core/Entity.h"\n')
        write(os.path.join(repo, "src", "menu", "Menu.cpp"), '#include "level/Ball.h"\n#include "menu/Menu.h"\n')
        failures = []
        in_order = problems(repo)
        if in_order:
            failures.append(f"a tree in order was reported: {in_order}")
        write(os.path.join(repo, "src", "level", "Ball.cpp"), '#include "level/Ball.h"\n  #include "menu/Menu.h"\n')
        upward = problems(repo)
        if len(upward) != 1 or "src/level/Ball.cpp:2: level/ includes menu/" not in upward[0]:
            failures.append(f"the upward include in src/level/Ball.cpp was not the one problem: {upward}")
        os.remove(os.path.join(repo, "src", "level", "Ball.cpp"))
        write(os.path.join(repo, "src", "extra", "Thing.h"), '#pragma once\n')
        unlisted = problems(repo)
        if len(unlisted) != 1 or "src/extra/ is not in the folder order" not in unlisted[0]:
            failures.append(f"the unlisted folder src/extra was not the one problem: {unlisted}")
    for failure in failures:
        print("self-test:", failure)
    if not failures:
        print("self-test: the order is read and an upward include is caught")
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1].startswith("-")):
        sys.exit(__doc__.strip().split("\n\n")[1])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    sys.exit(check(sys.argv[1] if len(sys.argv) == 2 else here))
