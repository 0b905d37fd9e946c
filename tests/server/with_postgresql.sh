#!/usr/bin/env bash
# Runs a command beside a PostgreSQL of its own: a fresh cluster in a temporary folder, answering
# only on 127.0.0.1 at a free port, named to the command by BRIMOZA_TEST_POSTGRESQL (and its data
# folder by BRIMOZA_TEST_POSTGRESQL_DATA, for the fault tests to restart it with pg_ctl; its log is
# server.log beside that folder); it is stopped and its folder removed when the command ends, however
# it ends. The command's exit status is the script's.
#   tests/server/with_postgresql.sh ctest --test-dir build -R PostgreSQL
# PostgreSQL refuses to run as root, so under root (as in CI) the cluster is the user "nobody"'s.
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [[ -z $bin || ! -x $bin/initdb ]]; then
  echo "with_postgresql: no PostgreSQL server (install the Debian package postgresql-15)" >&2
  exit 1
fi
as_owner=()
if ((EUID == 0)); then
  as_owner=(runuser -u nobody --)
fi

work=$(mktemp -d -t brimoza-postgresql.XXXXXX)
stop() {
  if [[ -f $work/data/postmaster.pid ]]; then
    (cd "$work" && "${as_owner[@]}" "$bin/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null) ||
      echo "with_postgresql: the cluster in $work did not stop" >&2
  fi
  rm -rf "$work"
}
trap stop EXIT
((EUID == 0)) && chown nobody "$work"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
started=$(date +%s%N)
# The cluster is thrown away after one run, so its writes need not survive a power cut: no fsync.
(cd "$work" && "${as_owner[@]}" "$bin/initdb" -D "$work/data" -U brimoza --auth=trust -E UTF8 --no-locale >"$work/initdb.log") || {
  cat "$work/initdb.log" >&2
  exit 1
}
(cd "$work" && "${as_owner[@]}" "$bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w \
  -o "-c listen_addresses=127.0.0.1 -p $port -k $work -c fsync=off -c full_page_writes=off" start >/dev/null) || {
  cat "$work/server.log" >&2
  exit 1
}
echo "with_postgresql: PostgreSQL ${bin%/bin} on 127.0.0.1:$port, ready in $((($(date +%s%N) - started) / 1000000)) ms" >&2

status=0
BRIMOZA_TEST_POSTGRESQL="postgresql://brimoza@127.0.0.1:$port/postgres" BRIMOZA_TEST_POSTGRESQL_DATA="$work/data" \
  "$@" || status=$?
exit "$status"
