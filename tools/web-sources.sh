# Debian's source packages for the web build's libraries, unpacked into $deps/src/ once; sourced by
# tools/web.sh, and by tools/setup.sh for the native build's Box2D (with sources_for=setup, which
# its messages start with). Callers take what source_of prints as a folder, so everything else said along the
# way (our own messages, apt-get's and dpkg-source's) goes to stderr, where the terminal shows it.
# The caller sets deps (build-web/deps, build-deps).
# shellcheck shell=bash disable=SC2154

# apt-get source needs the source lines beside the binary ones. A fresh machine often has only the
# binary ones: they are copied as source lines into a file of their own, beside them.
ensure_source_lines() {
  # shellcheck disable=SC2016  # apt's own template, not the shell's
  if apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx Sources; then return; fi
  echo "${sources_for:-web}: adding Debian's source package lines to apt's sources" >&2
  local sources_list sources_parts as_root=() lines=
  eval "$(apt-config shell sources_list Dir::Etc::sourcelist/f sources_parts Dir::Etc::sourceparts/d)"
  ((EUID == 0)) || as_root=(sudo)
  if [[ -f ${sources_parts}debian.sources ]]; then
    sed 's/^Types: deb$/Types: deb-src/' "${sources_parts}debian.sources" |
      "${as_root[@]}" tee "${sources_parts}debian-sources.sources" >/dev/null
  else
    if [[ -f $sources_list ]]; then lines=$(sed -n 's/^deb /deb-src /p' "$sources_list"); fi
    if [[ -z $lines ]]; then
      echo "${sources_for:-web}: apt has no Debian lines to copy as source lines (neither ${sources_parts}debian.sources" \
        "nor deb lines in $sources_list); add deb-src lines and run again" >&2
      return 1
    fi
    "${as_root[@]}" tee "${sources_parts}debian-sources.list" >/dev/null <<<"$lines"
  fi
  "${as_root[@]}" apt-get update -qq >&2
}

unpacked_source() {
  [[ -d $deps/src ]] || return 0
  find "$deps/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1
}

# Prints the folder of Debian's source package PACKAGE, unpacking it first if need be.
source_of() {
  local package=$1 folder
  folder=$(unpacked_source "$package")
  if [[ -z $folder ]]; then
    ensure_source_lines
    mkdir -p "$deps/src"
    (cd "$deps/src" && apt-get source -qq "$package") >&2
    folder=$(unpacked_source "$package")
    if [[ -z $folder ]]; then
      echo "${sources_for:-web}: apt-get source $package left no $package-VERSION folder in $deps/src" >&2
      return 1
    fi
  fi
  echo "$folder"
}
