#!/usr/bin/env bash
# Keeps Brimoza's house style: the layout of .clang-format and the names of .clang-tidy, over the
# C++ of src/, tests/ and bench/.
#   tools/house-style.sh format   lays every file out (clang-format 14)
#   tools/house-style.sh --check  lists the files that are not laid out so and fails (the ctest
#                                 house_style.format; a few seconds)
#   tools/house-style.sh rename   renames what .clang-tidy's naming asks (clang-tidy 14 over every
#                                 translation unit, minutes), then lays out again
#   tools/house-style.sh all      format, then rename
# Files that embed JavaScript (EM_JS, EM_ASM) are left as they are: clang-format would split its
# === into == =. The web build's files are renamed too, parsed natively with emscripten's headers.
#   BUILD_DIR  the build folder whose compile database the renames use (default: build)
#   JOBS       parallel clang-tidy runs (default: 4)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-4}

tool() {
  local name=$1 package=$2
  if ! command -v "$name-14" >/dev/null; then
    tools/install-packages.sh "$package" >&2
  fi
  echo "$name-14"
}

# The C++ files (those git tracks, in a checkout), without those that hold JavaScript.
sources() {
  { if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
      git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h'
    else
      find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0
    fi; } |
    while IFS= read -r -d '' file; do
      [[ -f $file ]] && ! grep -qE 'EM_JS|EM_ASM' "$file" && printf '%s\0' "$file"
    done
}

format() {
  local clang_format
  clang_format=$(tool clang-format clang-format-14)
  sources | xargs -0 -n 50 -P "$JOBS" "$clang_format" -i
}

check() {
  local clang_format unformatted
  clang_format=$(tool clang-format clang-format-14)
  unformatted=$(sources | xargs -0 -n 50 -P "$JOBS" "$clang_format" --dry-run 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
  if [[ -n $unformatted ]]; then
    echo "house-style: not laid out as .clang-format asks (run tools/house-style.sh format):" >&2
    printf '  %s\n' $unformatted >&2
    return 1
  fi
  echo "house-style: every file is laid out as .clang-format asks"
}

# The build's compile database, plus the web build's files (compiled only by emscripten), parsed
# natively with emscripten's headers after the system's.
compile_database() {
  local into=$1 emscripten_include=/usr/share/emscripten/cache/sysroot/include
  cmake -S . -B "$BUILD_DIR" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  python3 - "$BUILD_DIR/compile_commands.json" "$into/compile_commands.json" "$emscripten_include" "$PWD" <<'EOF'
import json, pathlib, sys
native, into, emscripten, root = sys.argv[1:]
# Only this tree's own sources: the Box2D built from Debian's source keeps its own names.
own = tuple(str(pathlib.Path(root, folder)) + "/" for folder in ("src", "tests", "bench"))
entries = [e for e in json.load(open(native)) if e["file"].startswith(own)]
web = sorted(pathlib.Path(root, "src").glob("**/web/*.cpp"))
if web and not pathlib.Path(emscripten, "emscripten.h").exists():
    sys.exit(f"house-style: {emscripten}/emscripten.h is missing (Debian's emscripten): the web files cannot be renamed")
like = next(e for e in entries if e["file"].endswith("/src/core/platform/FrameLoop.cpp"))
for file in web:
    flags = like["command"].split(" -o ")[0]
    entries.append({"directory": like["directory"], "file": str(file),
                    "command": f"{flags} -D__EMSCRIPTEN__ -idirafter {emscripten} -c {file}"})
json.dump(entries, open(into, "w"), indent=1)
print(f"house-style: {len(entries)} translation units ({len(web)} of the web build)", file=sys.stderr)
EOF
}

rename() {
  local clang_tidy work
  clang_tidy=$(tool clang-tidy clang-tidy-14)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  compile_database "$work"
  mkdir "$work/fixes"
  # Each unit exports its fixes to a file of its own; a unit that does not parse fails the run, since
  # its renames would be missing.
  python3 -c 'import json, sys
for n, e in enumerate(json.load(open(sys.argv[1]))):
    print(e["file"], f"{sys.argv[2]}/fixes/{n:05}.yaml", sep="\0", end="\0")' "$work/compile_commands.json" "$work" |
    xargs -0 -n 2 -P "$JOBS" sh -c '"$0" -p "$1" --quiet --export-fixes="$3" "$2" >"$3.log" 2>&1 ||
      { echo "house-style: clang-tidy failed on $2:" >&2; grep -E "error:" "$3.log" | head -20 >&2; exit 1; }' \
      "$clang_tidy" "$work" || { echo "house-style: nothing renamed" >&2; return 1; }
  python3 tools/house_style_rename.py "$work/fixes"
  format
}

case ${1:-} in
  format) format ;;
  --check) check ;;
  rename) rename ;;
  all) format && rename ;;
  *) echo "usage: tools/house-style.sh format | --check | rename | all" >&2; exit 2 ;;
esac
