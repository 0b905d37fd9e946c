#!/usr/bin/env python3
"""Applies the renames that clang-tidy's readability-identifier-naming exported (tools/house-style.sh
rename runs it and hands this the folder of its fixes).

clang-tidy's own new name only re-cases the old one, so a name written in another house style keeps
its marks as letters: kRetries would become KRetries, m_open mOpen and g_start GStart. Here the new
name is made again from the old one's words, without those marks, in the case and prefix that
.clang-tidy asks of its kind. Every place is renamed once, and only where the old name is written
there; a name clang-tidy could not fix anywhere is listed, to be renamed by hand.

usage: house_style_rename.py FIXES_DIR [--dry-run]
"""
import collections
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def tidy_options():
    """Kind as clang-tidy writes it in its message ("private member") -> (case, prefix)."""
    options = dict(re.findall(r"readability-identifier-naming\.(\w+), value: ([^ }]*)",
                              (ROOT / ".clang-tidy").read_text()))
    kinds = {}
    for key, case in options.items():
        if key.endswith("Case"):
            kind = key[: -len("Case")]
            spoken = re.sub(r"(?<!^)([A-Z])", r" \1", kind).lower()
            kinds[spoken] = (case, options.get(kind + "Prefix", ""))
    return kinds


def words(name):
    """The words of a name, without another style's marks (m_, s_, g_, a k before a capital, a
    trailing underscore)."""
    name = re.sub(r"^(m|s|g)_(?=[a-zA-Z])", "", name)
    name = re.sub(r"^k(?=[A-Z][a-z0-9])", "", name)
    name = name.strip("_")
    shouting = name.upper() == name
    parts = []
    for chunk in filter(None, name.split("_")):
        parts += re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z0-9]+|[0-9]+", chunk)
    return [p.lower() for p in parts] if shouting else parts


# Where the restyled name is taken or reads badly, the name given instead (kind, old name -> new).
CHOSEN = {
    # The store's keys of the two records: PlayerData and OfflineLeaderboard are the records' own
    # operations on DataSaver.
    ("constexpr variable", "PLAYER_DATA"): "PlayerDataKey",
    ("constexpr variable", "OFFLINE_LEADERBOARD"): "OfflineLeaderboardKey",
    # The SQL text beside the store's QuickCheck(), which it runs.
    ("constexpr variable", "kQuickCheck"): "QuickCheckSql",
    # The hint's dots and the words a cue or a suggestion shows: path and words are the locals
    # their components read them into.
    ("public member", "Path"): "hintPath",
    ("public member", "Words"): "caption",
    # A colour's CIELAB lightness: a lone l reads as a 1.
    ("public member", "L"): "lightness",
}


def restyled(name, case, prefix):
    parts = words(name)
    if not parts:
        return name
    if case == "CamelCase":
        body = "".join(p[0].upper() + p[1:] for p in parts)
    elif case == "camelBack":
        first = parts[0].lower() if parts[0].isupper() else parts[0][0].lower() + parts[0][1:]
        body = first + "".join(p[0].upper() + p[1:] for p in parts[1:])
    elif case == "lower_case":
        body = "_".join(p.lower() for p in parts)
    else:
        raise SystemExit(f"house_style_rename: no rule for {case} names")
    return prefix + body


def owned(file):
    """Whether a file is one of this tree's own sources."""
    path = pathlib.Path(file).resolve()
    return any(path.is_relative_to(ROOT / folder) for folder in ("src", "tests", "bench"))


def unquote(text):
    text = text.strip()
    if text.startswith("'") and text.endswith("'"):
        return text[1:-1].replace("''", "'")
    return text


def diagnostics(fixes_file):
    """(message, [(file, offset, length)]) for each diagnostic of a clang-tidy --export-fixes file."""
    diagnostic = None
    replacement = None
    for line in fixes_file.read_text().splitlines():
        if re.match(r"^\s+- DiagnosticName:", line):
            if diagnostic:
                yield diagnostic
            diagnostic = {"message": "", "replacements": []}
        elif diagnostic is None:
            continue
        elif m := re.match(r"^\s+Message:\s+(.*)$", line):
            diagnostic["message"] = unquote(m.group(1))
        elif m := re.match(r"^\s+- FilePath:\s+(.*)$", line):
            replacement = {"file": unquote(m.group(1))}
            diagnostic["replacements"].append(replacement)
        elif replacement is not None and (m := re.match(r"^\s+(Offset|Length):\s+(\d+)", line)):
            replacement[m.group(1).lower()] = int(m.group(2))
    if diagnostic:
        yield diagnostic


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    dry_run = "--dry-run" in sys.argv[2:]
    kinds = tidy_options()
    edits = collections.defaultdict(dict)  # file -> offset -> (length, old, new)
    renamed = {}                            # (kind, old) -> new
    unfixable = set()
    for fixes_file in sorted(pathlib.Path(sys.argv[1]).glob("*.yaml")):
        for d in diagnostics(fixes_file):
            m = re.match(r"invalid case style for (.+?) '([^']+)'(.*)", d["message"])
            if not m:
                continue
            kind, old, note = m.groups()
            if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", old):
                continue
            if not d["replacements"] or "cannot be fixed" in note:
                unfixable.add(f"{kind} {old}{note}")
                continue
            # A name declared outside this tree's sources (a library's) is not ours to rename.
            if not all(owned(r["file"]) for r in d["replacements"]):
                continue
            case, prefix = kinds[kind]
            new = CHOSEN.get((kind, old)) or restyled(old, case, prefix)
            renamed[(kind, old)] = new
            for r in d["replacements"]:
                path = pathlib.Path(r["file"])
                taken = edits[path].get(r["offset"])
                if taken and taken[2] != new:
                    raise SystemExit(f"house_style_rename: {path}:{r['offset']} is renamed both {taken[2]} and {new}")
                edits[path][r["offset"]] = (r["length"], old, new)
    places = 0
    for path, at in sorted(edits.items()):
        text = path.read_bytes()
        for offset in sorted(at, reverse=True):
            length, old, new = at[offset]
            if text[offset:offset + length] != old.encode():
                raise SystemExit(f"house_style_rename: {path} does not read {old} at byte {offset}")
            text = text[:offset] + new.encode() + text[offset + length:]
            places += 1
        if not dry_run:
            path.write_bytes(text)
    changed = {k: v for k, v in renamed.items() if k[1] != v}
    by_kind = collections.Counter(kind for kind, _ in changed)
    print(f"house-style: {len(changed)} names renamed at {places} places in {len(edits)} files "
          + "(" + ", ".join(f"{n} {k}" for k, n in by_kind.most_common()) + ")")
    for (kind, old), new in sorted(changed.items()):
        print(f"  {kind}: {old} -> {new}")
    if unfixable:
        print("house-style: clang-tidy could not rename these; rename them by hand:")
        for line in sorted(unfixable):
            print("  " + line)


if __name__ == "__main__":
    main()
