#!/usr/bin/env bash
# tools/web.sh's first run on a machine whose apt has no source lines: source_of (tools/web-sources.sh)
# adds them beside the binary ones and prints only the unpacked folder, while what it and apt say
# reaches the terminal. apt reads a temporary /etc/apt (APT_CONFIG), and apt-get and sudo are stubs
# on PATH that answer as Debian's do, so nothing of the machine's own apt is read or changed.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 case=

fail() {
  echo "FAIL ($case): $*" >&2
  failures=$((failures + 1))
}

mkdir -p "$work/bin"
# apt-get as Debian's, for what source_of asks of it: the source index appears once source lines are
# in and apt-get update has run, and apt-get source refuses without it. Each call is logged.
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
set -euo pipefail
echo "apt-get $*" >>"$APT_STUB_LOG"
etc=$APT_STUB_ETC
case $1 in
  indextargets)
    echo Packages
    if [[ -f $etc/updated ]]; then echo Sources; fi ;;
  update)
    echo "Hit:1 http://deb.debian.org/debian bookworm InRelease"
    if cat "$etc"/sources.list.d/debian-sources.* 2>/dev/null | grep -q deb-src; then touch "$etc/updated"; fi ;;
  source)
    package=${!#}
    if [[ ! -f $etc/updated ]]; then
      echo "E: You must put some 'deb-src' URIs in your sources.list" >&2
      exit 100
    fi
    echo "dpkg-source: info: extracting $package in $package-2.26.5+dfsg"
    mkdir "$package-2.26.5+dfsg" ;;
  *) echo "apt-get stub: $1 is not expected here" >&2; exit 1 ;;
esac
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
echo "sudo $*" >>"$APT_STUB_LOG"
exec "$@"
STUB
chmod +x "$work/bin/apt-get" "$work/bin/sudo"

# A fresh machine's apt in $work/NAME, with FILE (under its /etc/apt) holding TEXT.
fresh_apt() {
  local here=$work/$1
  mkdir -p "$here/etc/apt/apt.conf.d" "$here/etc/apt/sources.list.d"
  printf 'Dir::Etc "%s/";\n' "$here/etc/apt" >"$here/apt.conf"
  : >"$here/apt.log"
  if (($# > 1)); then printf '%s' "$3" >"$here/etc/apt/$2"; fi
}

# What tools/web.sh does for its first library, on the machine's apt in $work/NAME: a bash of its
# own with web.sh's options, so that any failing step stops it as it would stop web.sh.
source_of_libsdl2_on() {
  local here=$work/$1
  PATH=$work/bin:$PATH APT_CONFIG=$here/apt.conf APT_STUB_ETC=$here/etc/apt APT_STUB_LOG=$here/apt.log \
    deps=$here/deps bash -euo pipefail -O inherit_errexit -c 'source tools/web-sources.sh && source_of libsdl2'
}

# The first run on a machine whose binary lines are FILE holding TEXT: the source lines must go to
# SOURCE_FILE and hold LINE.
check_first_run() {
  local binary_file=$2 binary_text=$3 source_file=$4 source_line=$5
  case=$1
  fresh_apt "$case" "$binary_file" "$binary_text"
  local here=$work/$case etc=$work/$case/etc/apt folder again calls
  folder=$(source_of_libsdl2_on "$case" 2>"$here/terminal") || fail "source_of failed: $(cat "$here/terminal")"

  local expected=$here/deps/src/libsdl2-2.26.5+dfsg
  [[ $folder == "$expected" ]] || fail "source_of printed '$folder', not '$expected'"
  [[ -d $folder ]] || fail "'$folder' is no folder"
  grep -q "web: adding Debian's source package lines to apt's sources" "$here/terminal" ||
    fail "the terminal was not told that source lines are added: $(cat "$here/terminal")"
  grep -q "Hit:1" "$here/terminal" || fail "apt-get update's output did not reach the terminal"
  grep -qxF "$source_line" "$etc/$source_file" 2>/dev/null || fail "$source_file does not hold '$source_line'"
  [[ $(cat "$etc/$binary_file") == "$binary_text" ]] || fail "$binary_file was changed"

  # A second run finds the unpacked folder and asks apt nothing.
  calls=$(wc -l <"$here/apt.log")
  again=$(source_of_libsdl2_on "$case" 2>>"$here/terminal")
  [[ $again == "$expected" ]] || fail "the second run printed '$again'"
  (($(wc -l <"$here/apt.log") == calls)) || fail "the second run asked apt again"
}

check_first_run deb822 sources.list.d/debian.sources \
  $'Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main' \
  sources.list.d/debian-sources.sources 'Types: deb-src'
check_first_run one-line sources.list \
  $'# the installer\'s list\ndeb http://deb.debian.org/debian bookworm main' \
  sources.list.d/debian-sources.list 'deb-src http://deb.debian.org/debian bookworm main'

# A machine with no Debian lines at all is told what to do, and source_of prints no folder.
case=no-lines
fresh_apt "$case"
if folder=$(source_of_libsdl2_on "$case" 2>"$work/$case/terminal"); then
  fail "source_of succeeded and printed '$folder'"
fi
[[ -z $folder ]] || fail "source_of printed '$folder'"
grep -q "add deb-src lines and run again" "$work/$case/terminal" ||
  fail "the terminal was not told why: $(cat "$work/$case/terminal")"

((failures == 0)) || exit 1
echo "first run: source lines added and only the unpacked folder printed, on three kinds of fresh apt"
