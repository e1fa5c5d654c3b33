#!/usr/bin/env python3
"""What starting a story level costs, headless: the game started afresh with --scene LEVEL for a
few frames (Boot, then the level's load and first frames), each run its own process, so that
what a process does once (loading a library, reading the content) is counted as a player's
start pays it. Reports per level the median CPU time of the whole process (user + system, which
load on the machine shifts far less than wall time) and its peak resident memory, then the
levels that open with a clip (their scene names a "video/" asset) against the others.

    bench/load/level_load_bench.py                     # every story level, 5 runs each
    bench/load/level_load_bench.py --repeat 9 --level TrainingGround --level RiverCrossing
    bench/load/level_load_bench.py --against OLD/halvex  # each run paired with one of another build

Runs go level by level in turns (and build by build with --against), so a change in the
machine's load falls on every level alike. Exit status 1 when a run fails.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS = ["TrainingGround", "RiverCrossing", "StoneGate", "NatSayarShrine", "EscortPath", "HogRidge", "PayitPeak",
          "SunkenHall", "TwinGates", "LastStand"]


def opens_with_clip(content, level):
    with open(os.path.join(content, "scenes", level + ".json")) as f:
        return re.search(r'"video/', f.read()) is not None


def run_once(game, content, level, frames):
    """CPU seconds and peak resident MiB of one headless start of `level`."""
    data = tempfile.mkdtemp(prefix="halvex-load-")
    try:
        cmd = [game, "--headless", "--content", content, "--data-dir", data, "--scene", level, "--frames",
               str(frames), "--seed", "1", "--clock", "2026-03-01T10:00:00"]
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(proc.pid, 0)
        err = proc.stderr.read().decode(errors="replace")
        proc.stderr.close()
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"level_load_bench: {' '.join(cmd)} failed:\n{err}")
        return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    build = os.path.join(ROOT, "build", "release")
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", default=os.path.join(build, "app", "halvex"))
    p.add_argument("--content", default=os.path.join(ROOT, "content"))
    p.add_argument("--level", action="append", help="a story level (default: all ten)")
    p.add_argument("--frames", type=int, default=3, help="frames run: the level loads at the end of the first")
    p.add_argument("--repeat", type=int, default=5)
    p.add_argument("--against", help="another build's executable, run alternately with --game")
    args = p.parse_args()
    levels = args.level or LEVELS
    games = {"this": args.game}
    if args.against:
        games["other"] = args.against
    figures = {(g, level): [] for g in games for level in levels}
    for _ in range(args.repeat):
        for level in levels:
            for name, game in games.items():
                figures[(name, level)].append(run_once(game, args.content, level, args.frames))

    clip = {level: opens_with_clip(args.content, level) for level in levels}
    for name in games:
        print(f"== {name} build: {games[name]}")
        print(f"{'level':16} {'clip':5} {'CPU ms':>8} {'peak MiB':>9}")
        cpu, rss = {}, {}
        for level in levels:
            runs = figures[(name, level)]
            cpu[level] = statistics.median(r[0] for r in runs) * 1000
            rss[level] = statistics.median(r[1] for r in runs)
            print(f"{level:16} {'yes' if clip[level] else 'no':5} {cpu[level]:8.1f} {rss[level]:9.1f}")
        with_clip = [level for level in levels if clip[level]]
        without = [level for level in levels if not clip[level]]
        if with_clip and without:
            def mean(table, group):
                return statistics.mean(table[level] for level in group)
            print(f"levels with a clip / without: CPU {mean(cpu, with_clip) / mean(cpu, without):.2f}x "
                  f"({mean(cpu, with_clip):.1f} / {mean(cpu, without):.1f} ms), peak memory "
                  f"{mean(rss, with_clip) / mean(rss, without):.2f}x "
                  f"({mean(rss, with_clip):.1f} / {mean(rss, without):.1f} MiB)")


if __name__ == "__main__":
    main()
