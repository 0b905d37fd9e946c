#!/usr/bin/env python3
"""brimoza-server through two faults, on 127.0.0.1, each bounded in time; exits 1 when one fails.

  tools/server-faults.py kill                                          # SQLite
  tests/server/with_postgresql.sh tools/server-faults.py kill --store postgresql
  tests/server/with_postgresql.sh tools/server-faults.py postgresql-restart

kill: devices submit speed runs, each with its own key; the server is killed with SIGKILL while
runs are being verified and stored, and started again on the same port. The devices send every run
that got no answer again, with the same key, as the game does. Then every run that got a 2xx answer
must be stored, under the number it was answered with, and no run stored twice.

postgresql-restart: devices sync progress and submit runs while PostgreSQL is restarted
(pg_ctl restart), then stopped and started again. The same server process must answer 503 while the
database is gone, never anything else that fails, and 2xx again once it is back, on its own.
"""

import argparse
import os
import pwd
import shlex
import shutil
import sqlite3
import subprocess
import sys
import threading
import time
from collections import defaultdict
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import server_harness as harness  # noqa: E402


class Checks:
    def __init__(self):
        self.failed = []

    def expect(self, holds, text, detail=""):
        print(("  ok    " + text) if holds else ("  FAIL  " + text + (f": {detail}" if detail else "")))
        if not holds:
            self.failed.append(text)


def new_player(port):
    client = harness.Client(port, timeout=15)
    status, answer, _ = client.request("POST", "/players")
    if status != 201:
        raise harness.HarnessError(f"POST /players answered {status}: {answer}")
    client.player, client.secret = answer["player"], answer["secret"]
    return client


class RunSubmitter(threading.Thread):
    """One device sending its runs in turn, each until it gets an answer that is not a failure to
    be retried: no answer at all (the server is gone) or 503 (busy, or its database is gone)."""

    def __init__(self, client, keys, replay, deadline, stop_when=None):
        super().__init__(daemon=True)
        self.client, self.keys, self.replay, self.deadline = client, keys, replay, deadline
        self.stop_when = stop_when
        self.answered = {}                 # key -> run number of its first 2xx answer
        self.lost = defaultdict(int)       # key -> tries that got no answer
        self.unexpected = []
        self.sending = None                # the key of the run on its way, if one is

    def run(self):
        for key in self.keys:
            while time.monotonic() < self.deadline:
                self.sending = key
                status, answer, _ = self.client.request("POST", f"/players/{self.client.player}/runs", self.replay,
                                                        {"Idempotency-Key": key})
                self.sending = None
                if status == 201:
                    self.answered[key] = answer["run"]
                    break
                if status is None:
                    self.lost[key] += 1
                elif status != 503:
                    self.unexpected.append(f"{key}: {status} {answer}")
                    return
                time.sleep(0.05)
            if self.stop_when and self.stop_when.is_set():
                return
        self.client.close()


def stored_runs(store, work, players):
    """(player, key) -> run numbers of the test's players, read from the store itself."""
    query = "SELECT player_id, idempotency_key, number FROM runs"
    if store == "sqlite":
        with sqlite3.connect(f"file:{work / 'data' / 'server.sqlite'}?mode=ro", uri=True) as database:
            rows = database.execute(query).fetchall()
    else:
        psql = shutil.which("psql") or str(postgresql_bin() / "psql")
        listed = subprocess.run([psql, "-X", "-A", "-t", "-F", "\t", "-c", query, os.environ["BRIMOZA_TEST_POSTGRESQL"]],
                                capture_output=True, text=True, timeout=20, check=True)
        rows = [line.split("\t") for line in listed.stdout.splitlines() if line]
    stored = defaultdict(list)
    for player, key, number in rows:
        if player in players:
            stored[(player, key)].append(int(number))
    return stored


def kill_test(options, replay, work, checks):
    store = ["--data", str(work / "data")] if options.store == "sqlite" else ["--database", os.environ["BRIMOZA_TEST_POSTGRESQL"]]
    server = harness.Server(options.build, store, work / "server.log").start()
    deadline = time.monotonic() + options.time_limit
    try:
        submitters = [RunSubmitter(new_player(server.port), [f"kill-{d}-{r}" for r in range(options.runs)], replay, deadline)
                      for d in range(options.devices)]
        for submitter in submitters:
            submitter.start()
        # Killed once some runs are stored and while others are on their way.
        while sum(len(s.answered) for s in submitters) < options.devices and time.monotonic() < deadline:
            time.sleep(0.01)
        answered_before = {(s.client.player, k): n for s in submitters for k, n in s.answered.items()}
        on_their_way = sum(1 for s in submitters if s.sending)
        server.kill()
        print(f"  SIGKILL after {len(answered_before)} runs answered 201, with {on_their_way} on their way")
        time.sleep(0.5)
        server.start()
        for submitter in submitters:
            submitter.join(timeout=max(0.1, deadline - time.monotonic()))
        checks.expect(not any(s.is_alive() for s in submitters), f"every device got an answer to each run within {options.time_limit:.0f} s")
        checks.expect(all(not s.unexpected for s in submitters),
                      "no run answered but 201, 503 or not at all", "; ".join(u for s in submitters for u in s.unexpected[:1]))
        lost = sum(sum(s.lost.values()) for s in submitters)
        checks.expect(on_their_way > 0 and lost > 0,
                      f"the kill cut submissions short ({on_their_way} on their way; {lost} tries got no answer and were sent again)")
        answered = {(s.client.player, k): n for s in submitters for k, n in s.answered.items()}
        checks.expect(len(answered) == options.devices * options.runs,
                      f"every run answered 201 in the end ({len(answered)} of {options.devices * options.runs})")
        stored = stored_runs(options.store, work, {s.client.player for s in submitters})
        checks.expect(all(key in stored for key in answered_before),
                      f"every run answered 201 before the kill is stored after the restart ({len(answered_before)})")
        checks.expect(all(stored.get(key) == [number] for key, number in answered.items()),
                      "each run is stored once, under the number it was answered with")
        checks.expect(sum(len(numbers) for numbers in stored.values()) == len(answered),
                      f"no run stored twice, none stored that was not sent ({sum(len(n) for n in stored.values())} stored)")
        # Sent once more after the restart, each key is answered with its stored run.
        again = {}
        for submitter in submitters:
            for key in submitter.keys:
                status, answer, _ = submitter.client.request("POST", f"/players/{submitter.client.player}/runs", replay,
                                                             {"Idempotency-Key": key})
                again[(submitter.client.player, key)] = answer.get("run") if status == 201 else (status, answer)
            submitter.client.close()
        checks.expect(again == answered, "a retry of each run after the restart gets the number it was first answered with",
                      str([(key, got) for key, got in again.items() if answered.get(key) != got][:3]))
        checks.expect(server.alive(), "the restarted server is still running")
    finally:
        server.stop()
        if checks.failed:
            print(server.log_tail(), file=sys.stderr)


def postgresql_bin():
    found = sorted(Path("/usr/lib/postgresql").glob("*/bin/pg_ctl"), key=lambda p: [int(x) for x in p.parent.parent.name.split(".") if x.isdigit()])
    if not found:
        raise harness.HarnessError("no pg_ctl under /usr/lib/postgresql (install the Debian package postgresql-15)")
    return found[-1].parent


def pg_ctl(action, data):
    """pg_ctl as the cluster's owner (PostgreSQL refuses root), its log where with_postgresql.sh keeps it.
    A start takes the options the cluster last ran with (its port, its loopback address), as a
    restart does on its own."""
    owner = pwd.getpwuid(data.stat().st_uid).pw_name
    as_owner = ["runuser", "-u", owner, "--"] if os.geteuid() == 0 and owner != "root" else []
    command = [*as_owner, str(postgresql_bin() / "pg_ctl"), "-D", str(data), "-m", "fast", "-w", "-t", "20"]
    if action != "stop":
        command += ["-l", str(data.parent / "server.log")]
    if action == "start":
        ran_with = shlex.split((data / "postmaster.opts").read_text())[1:]
        at = ran_with.index("-D")
        command += ["-o", shlex.join(ran_with[:at] + ran_with[at + 2:])]
    done = subprocess.run([*command, action], cwd=data.parent, capture_output=True, text=True, timeout=30)
    if done.returncode != 0:
        raise harness.HarnessError(f"pg_ctl {action} failed: {done.stdout}{done.stderr}")


class Syncer(threading.Thread):
    """A device reading and syncing its progress in a loop, each answer noted with its time."""

    def __init__(self, client, index, stop):
        super().__init__(daemon=True)
        self.client, self.index, self.stop = client, index, stop
        self.answers = []     # (time sent, status, error code)

    def run(self):
        level = 0
        while not self.stop.is_set():
            level = level % 64 + 1
            path = f"/players/{self.client.player}/progress"
            method, body = ("PUT", harness.progress_of(f"device-{self.index}", level)) if level % 2 else ("GET", None)
            sent = time.monotonic()
            status, answer, _ = self.client.request(method, path, body)
            self.answers.append((sent, status, (answer or {}).get("error")))
            time.sleep(0.01)
        self.client.close()


def restart_test(options, replay, work, checks):
    data = Path(os.environ["BRIMOZA_TEST_POSTGRESQL_DATA"])
    server = harness.Server(options.build, ["--database", os.environ["BRIMOZA_TEST_POSTGRESQL"]], work / "server.log").start()
    pid = server.process.pid
    stop = threading.Event()
    deadline = time.monotonic() + options.time_limit
    try:
        syncers = [Syncer(new_player(server.port), d, stop) for d in range(options.devices)]
        submitters = [RunSubmitter(new_player(server.port), [f"restart-{d}-{r}" for r in range(options.runs)], replay, deadline, stop)
                      for d in range(max(1, options.devices // 2))]
        for device in syncers + submitters:
            device.start()
        time.sleep(1)
        restarting = time.monotonic()
        pg_ctl("restart", data)
        restarted = time.monotonic()
        print(f"  pg_ctl restart under load, {restarted - restarting:.2f} s")
        time.sleep(2)
        stopping = time.monotonic()
        pg_ctl("stop", data)
        stopped = time.monotonic()
        time.sleep(1)
        starting = time.monotonic()
        pg_ctl("start", data)
        started = time.monotonic()
        print("  pg_ctl stop, 1 s without PostgreSQL, pg_ctl start")
        time.sleep(2.5)
        stop.set()
        for device in syncers + submitters:
            device.join(timeout=max(0.1, deadline - time.monotonic()))
        checks.expect(not any(d.is_alive() for d in syncers + submitters), f"every device stopped within {options.time_limit:.0f} s")
        answers = [a for s in syncers for a in s.answers]
        refused = [a for a in answers if restarting - 0.5 < a[0] < restarted + 1 and a[1] == 503]
        print(f"  {len(refused)} syncs answered 503 around the restart")
        failing = [a for a in answers if not (a[1] in (200, 201) or (a[1] == 503 and a[2] == "unavailable"))]
        checks.expect(not failing, f"every sync answered 2xx or 503 unavailable ({len(answers)} answers)", str(failing[:3]))
        down = [a for a in answers if stopped < a[0] < starting]
        checks.expect(down and all(a[1] == 503 and a[2] == "unavailable" for a in down),
                      f"syncs sent while PostgreSQL was stopped answered 503 unavailable ({len(down)})",
                      str([a for a in down if a[1] != 503][:3]))
        after_restart = [a for a in answers if restarted + 1 < a[0] < stopping]
        checks.expect(after_restart and all(a[1] in (200, 201) for a in after_restart),
                      f"syncs sent a second after pg_ctl restart answered 2xx ({len(after_restart)})",
                      str([(round(a[0] - restarted, 2), a[1], a[2]) for a in after_restart if a[1] not in (200, 201)][:5]))
        after_start = [a for a in answers if a[0] > started + 1]
        checks.expect(after_start and all(a[1] in (200, 201) for a in after_start),
                      f"syncs sent a second after pg_ctl start answered 2xx ({len(after_start)})")
        checks.expect(all(not s.unexpected for s in submitters),
                      "no run answered but 201, 503 or not at all", "; ".join(u for s in submitters for u in s.unexpected[:1]))
        answered = {(s.client.player, k): n for s in submitters for k, n in s.answered.items()}
        stored = stored_runs("postgresql", work, {s.client.player for s in submitters})
        checks.expect(all(stored.get(key) == [number] for key, number in answered.items())
                      and sum(len(n) for n in stored.values()) >= len(answered)
                      and all(len(n) == 1 for n in stored.values()),
                      f"runs answered 201 are stored once each ({len(answered)} answered, {sum(len(n) for n in stored.values())} stored)")
        checks.expect(server.alive() and server.process.pid == pid, "the same server process answered throughout")
    finally:
        stop.set()
        server.stop()
        if checks.failed:
            print(server.log_tail(), file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("fault", choices=["kill", "postgresql-restart"])
    parser.add_argument("--store", choices=["sqlite", "postgresql"], default="sqlite", help="kill: the server's store")
    parser.add_argument("--devices", type=int, default=8)
    parser.add_argument("--runs", type=int, default=6, help="speed runs each device submits")
    parser.add_argument("--time-limit", type=float, default=45)
    parser.add_argument("--build", type=Path, default=harness.REPOSITORY / "build")
    options = parser.parse_args()
    if not 1 <= options.devices <= 100 or not 1 <= options.runs <= 100 or not 0 < options.time_limit <= 300:
        parser.error("--devices takes 1 to 100, --runs 1 to 100, --time-limit up to 300 seconds")
    needs_postgresql = options.fault == "postgresql-restart" or options.store == "postgresql"
    if needs_postgresql and not os.environ.get("BRIMOZA_TEST_POSTGRESQL"):
        parser.error("this needs BRIMOZA_TEST_POSTGRESQL (run it under tests/server/with_postgresql.sh)")
    if options.fault == "postgresql-restart" and not os.environ.get("BRIMOZA_TEST_POSTGRESQL_DATA"):
        parser.error("postgresql-restart needs BRIMOZA_TEST_POSTGRESQL_DATA, the cluster's folder (with_postgresql.sh names it)")

    checks = Checks()
    label = f"{options.fault}" + (f" ({options.store})" if options.fault == "kill" else "")
    print(f"server fault: {label}")
    harness.give_up_after(options.time_limit + 120, f"the fault test {label}")
    with harness.scratch_folder("brimoza-faults.") as scratch:
        work = Path(scratch)
        replay = harness.honest_speed_run(options.build, work)
        (kill_test if options.fault == "kill" else restart_test)(options, replay, work, checks)
    print(f"server fault: {label}: " + ("passed" if not checks.failed else f"{len(checks.failed)} check(s) failed"))
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
