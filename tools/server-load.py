#!/usr/bin/env python3
"""Load on brimoza-server from many devices at once, all on 127.0.0.1.

Each client is a device: it creates a player, sets a name, syncs progress and reads it back,
submits honest speed runs (each with a key of its own, sent again with the same key after a busy
answer or a lost connection), and reads the leaderboard. Each client stops after its runs, and
all of them at the time limit, whichever comes first.

  tools/server-load.py --store sqlite
  tests/server/with_postgresql.sh tools/server-load.py --store postgresql
  tests/server/with_postgresql.sh tools/server-load.py --store two-nodes    # clients split over both

Both rate limits are raised for the run: every client shares the address 127.0.0.1. Prints
requests a second, p50 and p99 latency per route and verified runs a second; exits 1 when a
request got an answer it should not have, or a client did not finish in the time limit.
"""

import argparse
import json
import os
import statistics
import sys
import threading
import time
from collections import defaultdict
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import server_harness as harness  # noqa: E402

ROUTES = ["POST /players", "PUT name", "PUT progress", "GET progress", "POST runs", "GET leaderboard"]


class Tally:
    """Every answer of the run, by route; shared by the clients' threads."""

    def __init__(self):
        self.lock = threading.Lock()
        self.latencies = defaultdict(list)      # route -> seconds of its 2xx answers
        self.statuses = defaultdict(lambda: defaultdict(int))
        self.failures = []
        self.verified_runs = 0
        self.finished_clients = 0
        self.first_sent = None
        self.last_answered = None

    def add(self, route, status, seconds, started):
        with self.lock:
            self.statuses[route][status] += 1
            if status is not None and 200 <= status < 300:
                self.latencies[route].append(seconds)
            self.first_sent = started if self.first_sent is None else min(self.first_sent, started)
            self.last_answered = max(self.last_answered or 0, started + seconds)

    def fail(self, text):
        with self.lock:
            if len(self.failures) < 20:
                self.failures.append(text)


def client_session(index, port, replay, runs, deadline, tally, start_together):
    client = harness.Client(port)

    def send(route, method, path, body=None, headers=None, expected=(200, 201)):
        if time.monotonic() > deadline:
            return None, None
        started = time.monotonic()
        status, answer, seconds = client.request(method, path, body, headers)
        tally.add(route, status, seconds, started)
        if status not in expected:
            tally.fail(f"client {index}: {route} answered {status}: {answer}")
            return None, None
        return status, answer

    start_together.wait()
    try:
        _, player = send("POST /players", "POST", "/players", expected=(201,))
        if not player:
            return
        client.player, client.secret = player["player"], player["secret"]
        base = f"/players/{client.player}"
        if not send("PUT name", "PUT", base + "/name", {"name": f"Load {index}"})[0]:
            return
        if not send("PUT progress", "PUT", base + "/progress", harness.progress_of(f"load-{index}", index % 64 + 1))[0]:
            return
        if not send("GET progress", "GET", base + "/progress")[0]:
            return
        for run in range(runs):
            key = f"load-{index}-{run}"
            while True:
                if time.monotonic() > deadline:
                    return
                started = time.monotonic()
                status, answer, seconds = client.request("POST", base + "/runs", replay, {"Idempotency-Key": key})
                tally.add("POST runs", status, seconds, started)
                if status == 201 and answer.get("ranked"):
                    with tally.lock:
                        tally.verified_runs += 1
                    break
                if status == 503 and answer.get("error") == "busy":
                    time.sleep(0.05)    # the same run, the same key, as the game sends it again
                    continue
                tally.fail(f"client {index}: run {key} answered {status}: {answer}")
                return
        if not send("GET leaderboard", "GET", f"/leaderboard?player={client.player}")[0]:
            return
        with tally.lock:
            tally.finished_clients += 1
    finally:
        client.close()


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def report(tally, store, clients, runs, elapsed, nodes):
    answered = sum(count for route in tally.statuses.values() for status, count in route.items() if status is not None)
    lines = [f"brimoza-server under load: {store}, {nodes} node(s), {clients} clients x {runs} run(s), "
             f"{elapsed:.1f} s",
             f"  {answered} answers, {answered / elapsed:.0f} requests/s; {tally.verified_runs} runs verified and ranked, "
             f"{tally.verified_runs / elapsed:.1f} verifications/s; {tally.finished_clients}/{clients} clients finished",
             f"  {'route':<16} {'2xx':>6} {'503 busy':>9} {'p50 ms':>8} {'p99 ms':>8}"]
    summary = {"store": store, "nodes": nodes, "clients": clients, "runsPerClient": runs, "seconds": round(elapsed, 2),
               "requestsPerSecond": round(answered / elapsed, 1),
               "verificationsPerSecond": round(tally.verified_runs / elapsed, 2), "routes": {}}
    for route in ROUTES:
        times = tally.latencies.get(route, [])
        if not times:
            continue
        p50, p99 = 1000 * statistics.median(times), 1000 * percentile(times, 0.99)
        busy = tally.statuses[route].get(503, 0)
        lines.append(f"  {route:<16} {len(times):>6} {busy:>9} {p50:>8.1f} {p99:>8.1f}")
        summary["routes"][route] = {"ok": len(times), "busy": busy, "p50ms": round(p50, 1), "p99ms": round(p99, 1)}
    return "\n".join(lines), summary


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--store", choices=["sqlite", "postgresql", "two-nodes"], default="sqlite")
    parser.add_argument("--clients", type=int, default=200)
    parser.add_argument("--runs", type=int, default=5, help="speed runs each client submits (default 5)")
    parser.add_argument("--time-limit", type=float, default=120, help="seconds before every client stops (default 120)")
    parser.add_argument("--verifiers", type=int, default=2, help="verifier processes a node (default 2, as the server's)")
    parser.add_argument("--build", type=Path, default=harness.REPOSITORY / "build")
    parser.add_argument("--json", type=Path, help="also write the figures to this file")
    options = parser.parse_args()
    if not 1 <= options.clients <= 1000 or not 0 <= options.runs <= 100 or not 0 < options.time_limit <= 900:
        parser.error("--clients takes 1 to 1000, --runs 0 to 100, --time-limit up to 900 seconds")

    database = os.environ.get("BRIMOZA_TEST_POSTGRESQL")
    if options.store != "sqlite" and not database:
        parser.error(f"--store {options.store} needs BRIMOZA_TEST_POSTGRESQL (run it under tests/server/with_postgresql.sh)")

    # Making the run, starting the nodes, the clients' time and their last requests' socket timeout.
    harness.give_up_after(options.time_limit + 180, "the load test")
    with harness.scratch_folder("brimoza-load.") as scratch:
        work = Path(scratch)
        replay = harness.honest_speed_run(options.build, work)
        store = ["--data", str(work / "data")] if options.store == "sqlite" else ["--database", database]
        node_count = 2 if options.store == "two-nodes" else 1
        extra = ["--verifiers", str(options.verifiers), "--verify-queue", str(max(32, options.clients))]
        servers = [harness.Server(options.build, store, work / f"node{n}.log", extra=extra) for n in range(node_count)]
        try:
            for server in servers:
                server.start()
            tally = Tally()
            start_together = threading.Barrier(options.clients)
            deadline = time.monotonic() + options.time_limit
            threads = [threading.Thread(target=client_session, daemon=True,
                                        args=(i, servers[i % node_count].port, replay, options.runs, deadline, tally,
                                              start_together))
                       for i in range(options.clients)]
            for thread in threads:
                thread.start()
            for thread in threads:
                # A request already sent when the limit comes may take its socket timeout to end.
                thread.join(timeout=max(0.1, deadline + 35 - time.monotonic()))
            for server in servers:
                if not server.alive():
                    tally.fail(f"a server node died:\n{server.log_tail()}")
        finally:
            for server in servers:
                server.stop()
    elapsed = (tally.last_answered or 0) - (tally.first_sent or 0)
    text, summary = report(tally, options.store, options.clients, options.runs, max(elapsed, 1e-3), node_count)
    print(text)
    if options.json:
        options.json.write_text(json.dumps(summary, indent=2) + "\n")
    if tally.failures:
        print("failures:\n  " + "\n  ".join(tally.failures), file=sys.stderr)
    if tally.finished_clients < options.clients:
        print(f"server-load: {options.clients - tally.finished_clients} clients did not finish within "
              f"{options.time_limit:.0f} s", file=sys.stderr)
    return 1 if tally.failures or tally.finished_clients < options.clients else 0


if __name__ == "__main__":
    sys.exit(main())
