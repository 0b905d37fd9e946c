#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not installed yet (with sudo when
# not run as root), waiting for an apt lock that someone else holds.
set -euo pipefail

missing=()
for p in "$@"; do
  [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) == "install ok installed" ]] || missing+=("$p")
done
((${#missing[@]})) || exit 0

if ((EUID == 0)); then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "install: these Debian packages are missing: ${missing[*]}" >&2
  echo "install: installing them needs root, and sudo is not installed." >&2
  exit 1
fi

apt() {
  local try
  for try in 1 2 3; do
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 "$@" && return 0
    echo "install: apt-get $1 failed (try $try of 3), retrying..." >&2
    sleep 10
  done
  return 1
}
echo "install: installing ${missing[*]}"
apt update
apt install -y --no-install-recommends "${missing[@]}"
