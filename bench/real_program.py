#!/usr/bin/env python3
"""The real program beside a bare SDL window, on one private Xvfb screen.

Usage: real_program.py BIN_DIR [ROUNDS [EARLIER_GAME]]

BIN_DIR holds muruka2, muruka2.mid and muruka2-bare-window (an optimised
build); EARLIER_GAME, when given, is another build of muruka2 measured in
the same rounds (to show a change's before and after side by side). Each
round runs the programs one after the other, the same way:
start, a click that cuts the logo short, 10 s on the title, START, then
20 s of play on stage 1 at drop speed 1 with a new drop launched every
1.5 s from the down arrow at (18, 2): the first is absorbed by the target
ten cells below, the others fly eleven cells to the ring, so three or four
drops are always in the air and the stage is neither failed nor cleared
(the bare window ignores all of it).
Measured from outside: the time from start to the first presented frame
(each program logs its presents when MURUKA_PRESENT_LOG names a file), the
CPU time of all the program's threads over the 10 s on the title and over
the first 10 s of play (also per presented frame, which the machine's
other load changes less), peak resident memory, and the intervals between
presents over the 30 s from the title on (title and play). Prints min and
median of each figure over the rounds, the ratios game / bare and the
targets, and the machine's load average before and after.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1920, 1080
PERIOD_MS = 1000 / 60  # Xvfb reports no refresh rate; both programs then pace to 60 Hz
LATE_MS = 1.5 * PERIOD_MS
SCALE = min(SCREEN_W // 640, SCREEN_H // 480)
OFFSET_X, OFFSET_Y = (SCREEN_W - 640 * SCALE) // 2, (SCREEN_H - 480 * SCALE) // 2


def start_x():
    """A private X server on a display number of its own choosing."""
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp"],
        pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        sys.exit("real program: Xvfb did not start")
    return server, ":" + number


def task_ns(pid):
    """CPU time of every thread of a process, nanoseconds, by thread name."""
    times = {}
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return times
    for tid in tasks:
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                ns = int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
        except (FileNotFoundError, ProcessLookupError):
            continue
        times[tid] = (name, ns)
    return times


def cpu_between(pid, before, after, seconds):
    """Share of one core over the window, in all, and by kind of thread."""
    total, kinds = 0, {}
    for tid, (name, ns) in after.items():
        used = ns - before.get(tid, (name, 0))[1]
        total += used
        kind = "main" if tid == str(pid) else "gl" if name.startswith("llvmpipe") else \
            "audio" if name.startswith("SDLAudio") else "other"
        kinds[kind] = kinds.get(kind, 0) + used
    scale = 100 / (seconds * 1e9)
    return total * scale, {k: v * scale for k, v in kinds.items()}


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def presents(log):
    with open(log) as f:
        return [int(line) for line in f if line.strip()]


class Run:
    def __init__(self, program, folder, display, log, game):
        self.log = log
        self.game = game
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", MURUKA_PRESENT_LOG=log)
        self.display = display
        self.start_ns = time.monotonic_ns()
        self.process = subprocess.Popen([program], cwd=folder, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display), check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def click(self, x, y):
        # A move, a small wiggle so the program sees motion there, then the press.
        self.xdotool("mousemove", str(OFFSET_X + x * SCALE), str(OFFSET_Y + y * SCALE),
                     "mousemove_relative", "1", "0", "mousemove_relative", "--", "-1", "0")
        time.sleep(0.25)
        self.xdotool("click", "1")

    def playing(self):
        """Whether the play screen shows: its Reset button is dark blue."""
        x, y = OFFSET_X + 566 * SCALE, OFFSET_Y + 452 * SCALE
        shot = subprocess.run(["import", "-window", "root", "-crop", f"{8 * SCALE}x{8 * SCALE}+{x}+{y}",
                               "-format", "%[fx:mean.b-mean.r]", "info:"],
                              env=dict(os.environ, DISPLAY=self.display), capture_output=True, text=True)
        try:
            return float(shot.stdout) > 0.3
        except ValueError:
            return False

    def first_frame_ms(self):
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                sys.exit(f"real program: {self.process.args[0]} ended at start: "
                         + self.process.stderr.read().decode(errors="replace"))
            try:
                with open(self.log) as f:
                    line = f.readline()
                if line.endswith("\n"):
                    return (int(line) - self.start_ns) / 1e6
            except FileNotFoundError:
                pass
            time.sleep(0.002)
        sys.exit(f"real program: {self.process.args[0]} showed no frame in 120 s")

    def measure(self):
        result = {"startup_ms": self.first_frame_ms()}
        pid = self.process.pid
        time.sleep(1.0)
        self.click(320, 240)  # the logo ends on a click
        time.sleep(1.0)
        windows = {}
        start = (time.monotonic_ns(), task_ns(pid))
        time.sleep(10)
        windows["title"] = (start, (time.monotonic_ns(), task_ns(pid)))

        self.click(320, 296)  # START
        time.sleep(1.5)  # the intro
        if self.game and not self.playing():
            sys.exit("real program: START did not lead to play")
        self.xdotool("key", "1")  # drop speed 1 while no drop flies
        time.sleep(0.2)
        play = (time.monotonic_ns(), task_ns(pid))
        while time.monotonic_ns() - play[0] < 20e9:
            self.click(592, 80)  # the down arrow at (18, 2)
            time.sleep(1.25)
            if "play" not in windows and time.monotonic_ns() - play[0] >= 10e9:
                windows["play"] = (play, (time.monotonic_ns(), task_ns(pid)))
        end_ns = time.monotonic_ns()
        result["rss_mib"] = peak_rss_kib(pid) / 1024

        self.xdotool("key", "Escape")
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        times = presents(self.log)
        for phase, ((t0, before), (t1, after)) in windows.items():
            share, kinds = cpu_between(pid, before, after, (t1 - t0) / 1e9)
            frames = sum(t0 <= t <= t1 for t in times)
            result["cpu_" + phase], result["threads_" + phase] = share, kinds
            # CPU time per presented frame: what a frame costs, whatever
            # share of the processor the machine's load left the program.
            result["frame_cpu_" + phase] = share / 100 * (t1 - t0) / 1e6 / max(1, frames)
        inside = [t for t in times if start[0] <= t <= end_ns]
        result["intervals_ms"] = [(b - a) / 1e6 for a, b in zip(inside, inside[1:])]
        return result


def late_share(intervals):
    return 100 * sum(i > LATE_MS for i in intervals) / max(1, len(intervals))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    bin_dir = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    work = tempfile.mkdtemp(prefix="muruka-real-")
    load_before = load_average()
    server, display = start_x()
    try:
        # The game as installed: its folder holds the program and the music.
        game_dir = os.path.join(work, "game")
        os.makedirs(os.path.join(game_dir, "user"))
        for name in ("muruka2", "muruka2.mid"):
            shutil.copy2(os.path.join(bin_dir, name), game_dir)
        programs = {"bare": os.path.join(bin_dir, "muruka2-bare-window"),
                    "game": os.path.join(game_dir, "muruka2")}
        if len(sys.argv) > 3:
            shutil.copy2(sys.argv[3], os.path.join(game_dir, "muruka2-earlier"))
            programs["earlier"] = os.path.join(game_dir, "muruka2-earlier")
        results = {who: [] for who in programs}
        order = list(programs)
        for r in range(rounds):
            # Turn the order every round, so a change in the machine's load
            # falls on all alike.
            for who in order[r % len(order):] + order[:r % len(order)]:
                log = os.path.join(work, f"{who}-{r}.log")
                results[who].append(Run(programs[who], game_dir, display, log, who != "bare").measure())
                print(f"  round {r + 1} {who}: start-up {results[who][-1]['startup_ms']:.0f} ms, "
                      f"CPU title {results[who][-1]['cpu_title']:.1f} %, play {results[who][-1]['cpu_play']:.1f} %",
                      file=sys.stderr)
        report(results, rounds, load_before, load_average())
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def report(results, rounds, load_before, load_after):
    def figures(who, key):
        values = [r[key] for r in results[who]]
        return min(values), statistics.median(values)

    earlier = "earlier" in results
    print(f"\nThe real program beside a bare SDL window: Xvfb {SCREEN_W}x{SCREEN_H}, picture x{SCALE}, "
          f"{rounds} rounds, min / median (ratios of medians); load average {load_before:.1f} before, "
          f"{load_after:.1f} after, on {os.cpu_count()} cores")
    print(f"{'':<30}{'bare window':>16}" + (f"{'earlier game':>16}{'earlier/bare':>13}" if earlier else "")
          + f"{'game':>16}{'game/bare':>12}  target")
    rows = [("start-up to first frame, ms", "startup_ms", "ratio", 1.5),
            ("CPU on the title, % of a core", "cpu_title", "ratio", 1.5),
            ("CPU in play, % of a core", "cpu_play", "ratio", 1.5),
            ("peak memory, MiB", "rss_mib", "extra", 40),
            ("CPU a frame on the title, ms", "frame_cpu_title", "ratio", None),
            ("CPU a frame in play, ms", "frame_cpu_play", "ratio", None)]
    for label, key, kind, target in rows:
        bmin, bmed = figures("bare", key)

        def beside(who, width):
            gmin, gmed = figures(who, key)
            compared = gmed / bmed if kind == "ratio" else gmed - bmed
            text = f"{compared:.2f}x" if kind == "ratio" else f"{compared:+.0f} MiB"
            return f"{gmin:>8.1f}/{gmed:<7.1f}{text:>{width}}", target is not None and compared > target

        line = f"{label:<30}{bmin:>8.1f}/{bmed:<7.1f}"
        if earlier:
            line += beside("earlier", 13)[0]
        text, missed = beside("game", 12)
        goal = "" if target is None else f"<= {target}x" if kind == "ratio" else f"<= +{target} MiB"
        print(line + text + f"  {goal}" + ("  MISSED" if missed else ""))
    # Where the CPU goes, medians by kind of thread.
    for phase in ("title", "play"):
        for who in results:
            kinds = {}
            for r in results[who]:
                for k, v in r["threads_" + phase].items():
                    kinds.setdefault(k, []).append(v)
            parts = ", ".join(f"{k} {statistics.median(v):.1f}" for k, v in sorted(kinds.items()))
            print(f"  CPU {phase:<5} {who}: {parts}")

    print(f"\nFrame times over 30 s from the title on (all rounds), share of frames; late = over {LATE_MS:.1f} ms")
    bounds = [PERIOD_MS * 1.1, LATE_MS, 2 * PERIOD_MS, 3 * PERIOD_MS]
    labels = [f"<= {b:.1f} ms" for b in bounds] + [f"> {bounds[-1]:.1f} ms"]
    print(f"{'':<14}" + "".join(f"{label:>12}" for label in labels) + f"{'late':>10}")
    for who in results:
        intervals = [i for r in results[who] for i in r["intervals_ms"]]
        counts = [0] * len(labels)
        for i in intervals:
            counts[next((k for k, b in enumerate(bounds) if i <= b), len(bounds))] += 1
        n = max(1, len(intervals))
        late = [late_share(r["intervals_ms"]) for r in results[who]]
        missed = "  MISSED (<= 1 %)" if who != "bare" and statistics.median(late) > 1 else ""
        print(f"{who:<14}" + "".join(f"{100 * c / n:>11.1f}%" for c in counts)
              + f"{statistics.median(late):>9.1f}%{missed}")
        print(f"{'':<14}{len(intervals)} frames, median {statistics.median(intervals):.1f} ms, "
              f"late by round " + ", ".join(f"{v:.1f} %" for v in late))


if __name__ == "__main__":
    main()
