"""What the server's load and fault tests share: brimoza-server started on loopback and stopped,
an honest speed run of every level made by the game itself, and a small HTTP client that times
each request.

Everything here talks to 127.0.0.1 only, and every wait is bounded.
"""

import http.client
import json
import os
import select
import signal
import subprocess
import tempfile
import time
import urllib.parse
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parent.parent
LOOPBACK = "127.0.0.1"
# Every client of a test comes from 127.0.0.1, so the per-address limit would stop them all at
# once: the tests raise both limits to the most the server takes.
NO_RATE_LIMIT = ["--address-limit", "1000000", "--player-limit", "1000000"]
GAME_ENVIRONMENT = {"ALSOFT_DRIVERS": "null", "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"}


class HarnessError(Exception):
    pass


def give_up_after(seconds: float, what: str):
    """However a test goes, it ends: past `seconds` the main thread is interrupted, and its
    `finally` stops the servers it started."""
    def interrupt(signum, frame):
        raise HarnessError(f"{what} took over {seconds:.0f} s and was stopped")
    signal.signal(signal.SIGALRM, interrupt)
    signal.alarm(int(seconds) + 1)


def fnv1a64(data: bytes) -> str:
    """The game's content digest, as its replays' `check` uses it."""
    value = 14695981039346656037
    for byte in data:
        value = ((value ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return f"{value:016x}"


def honest_speed_run(build: Path, work: Path) -> bytes:
    """A speed run of every level, each flown by the game along its hint (`check-levels
    --write-replays`), its attempts in the levels' order: what a player following every hint records.
    Played back once through `brimoza replay` before any server sees it."""
    replays = work / "hint-replays"
    environment = dict(os.environ, **GAME_ENVIRONMENT)
    checked = subprocess.run([str(build / "brimoza"), "check-levels", "--write-replays", str(replays)],
                             env=environment, capture_output=True, text=True, timeout=120)
    if checked.returncode != 0:
        raise HarnessError(f"check-levels failed:\n{checked.stdout}{checked.stderr}")
    attempts = []
    for file in sorted(replays.glob("*.replay.json")):
        level_replay = json.loads(file.read_text())
        if len(level_replay["attempts"]) != 1 or level_replay["attempts"][0]["end"] != "won":
            raise HarnessError(f"{file.name}: a hint's replay is not one won attempt")
        attempts.append(level_replay["attempts"][0])
        physics = level_replay["physics"]
    if not attempts:
        raise HarnessError(f"check-levels wrote no replay into {replays}")
    check = fnv1a64(json.dumps(attempts, sort_keys=True, separators=(",", ":")).encode())
    lines = ['{', '  "replay": "brimoza",', '  "version": 1,', f'  "physics": {physics},', '  "speedRun": true,',
             f'  "check": "{check}",', '  "attempts": [']
    lines += ["    " + json.dumps(attempt, sort_keys=True, separators=(",", ":")) + ("," if i + 1 < len(attempts) else "")
              for i, attempt in enumerate(attempts)]
    text = "\n".join(lines + ["  ]", "}", ""])
    run_file = work / "speed-run.replay.json"
    run_file.write_text(text)
    played = subprocess.run([str(build / "brimoza"), "replay", str(run_file)], env=environment,
                            capture_output=True, text=True, timeout=60)
    if played.returncode != 0:
        raise HarnessError(f"the assembled speed run does not play back:\n{played.stdout}{played.stderr}")
    return text.encode()


class Server:
    """One brimoza-server on 127.0.0.1; its request log goes to a file, not to the test's output."""

    def __init__(self, build: Path, store: list, log: Path, port: int = 0, extra: list = ()):
        self.arguments = [str(build / "brimoza-server"), *store, *NO_RATE_LIMIT, *extra]
        self.log = log
        self.process = None
        self.port = port

    @property
    def command(self):
        # Started again, it takes the port it had, for its devices to find it where they left it.
        return [*self.arguments, "--listen", f"{LOOPBACK}:{self.port}"]

    def start(self, timeout: float = 20):
        with open(self.log, "ab") as log:
            self.process = subprocess.Popen(self.command, stdout=subprocess.PIPE, stderr=log,
                                            start_new_session=True)
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        line = self.process.stdout.readline().decode() if ready else ""
        if "listening on http://" not in line:
            self.kill()
            raise HarnessError(f"brimoza-server did not start ({' '.join(self.command)}): {line!r}\n{self.log_tail()}")
        address = urllib.parse.urlparse(line.split("listening on ")[1].strip())
        if address.hostname != LOOPBACK:
            self.kill()
            raise HarnessError(f"brimoza-server listens on {address.hostname}, not on loopback")
        self.port = address.port
        return self

    def alive(self) -> bool:
        return self.process is not None and self.process.poll() is None

    def kill(self):
        """SIGKILL, as a crash or the OOM killer would."""
        if self.alive():
            self.process.send_signal(signal.SIGKILL)
        if self.process:
            self.process.wait(timeout=10)

    def stop(self):
        if self.alive():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.kill()
                raise HarnessError("brimoza-server did not stop within 10 s of SIGTERM")

    def log_tail(self, lines: int = 20) -> str:
        try:
            return "\n".join(self.log.read_text(errors="replace").splitlines()[-lines:])
        except OSError:
            return ""


class Client:
    """A device's connection to one node: keep-alive, opened again after a dropped connection."""

    def __init__(self, port: int, timeout: float = 30):
        self.port = port
        self.timeout = timeout
        self.connection = None
        self.secret = None
        self.player = None

    def request(self, method: str, path: str, body=None, headers=None):
        """(status, parsed answer, seconds); status None when no answer came (the connection failed)."""
        headers = dict(headers or {})
        if self.secret:
            headers["Authorization"] = f"Bearer {self.secret}"
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
            headers["Content-Type"] = "application/json"
        elif body is not None:
            headers["Content-Type"] = "application/json"
        started = time.monotonic()
        try:
            if self.connection is None:
                self.connection = http.client.HTTPConnection(LOOPBACK, self.port, timeout=self.timeout)
            self.connection.request(method, "/v1" + path, body=body, headers=headers)
            response = self.connection.getresponse()
            text = response.read()
            status = response.status
        except (OSError, http.client.HTTPException) as error:
            self.close()
            return None, {"error": type(error).__name__, "message": str(error)}, time.monotonic() - started
        seconds = time.monotonic() - started
        try:
            answer = json.loads(text) if text else None
        except ValueError:
            answer = {"error": "not_json", "message": text[:200].decode(errors="replace")}
        return status, answer, seconds

    def close(self):
        if self.connection is not None:
            self.connection.close()
            self.connection = None


def scratch_folder(prefix: str) -> tempfile.TemporaryDirectory:
    return tempfile.TemporaryDirectory(prefix=prefix)


def progress_of(device: str, level: int) -> dict:
    """A device's progress after winning levels 1 to `level` with three stars each."""
    return {"device": device, "hints": {"earned": 1, "spent": 0},
            "PlayerData": {"CB": 0, "AR": False, "Hints": 4,
                           "LevelsProperty": [{"LN": n, "TS": 3, "iC": True} for n in range(1, level + 1)],
                           "Balls": [{"id": 0}]}}
