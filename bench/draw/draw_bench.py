#!/usr/bin/env python3
"""Windowed drawing time of real scenes: the game in a window under Xvfb (Mesa's software
renderer there), at a given size and quality profile, reporting the frame-time split the game
logs once a second (--log): drawing (renderer, overlay and buffer swap) and simulation per frame.

Cases: any shipped scene by name, and "Arena<N>": TrainingGround with its enemies replaced by N
shipped SwordFighter prefabs on a grid in front of the hero, who cannot fall (they approach, then
strike). Each case runs --repeat times; the first seconds of a run (loading, spawn) are dropped.

    bench/draw/draw_bench.py                       # the default cases
    bench/draw/draw_bench.py --case SunkenHall:High --case Arena1000:Optimize --repeat 5
    bench/draw/draw_bench.py --screenshots DIR     # also keep a PNG of each case's last frame
    bench/draw/draw_bench.py --against OLD/halvex  # each run paired with one of another build

These machines' load changes from one second to the next: the load average (from, to) is printed
with each case, and --against alternates the two executables run by run and reports the ratio of
each pair (this build's drawing time over the other's), which load shifts far less than the
times. Exit status 1 when a run fails.
"""
import argparse
import json
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
QUALITY_STEPS = {"Optimize": 0, "Mid": 1, "High": 2}
DEFAULT_CASES = ["SunkenHall:High", "PayitPeak:High", "NatSayarShrine:High", "Arena1000:High", "Arena1000:Optimize"]
SUMMARY = re.compile(r"frame (\d+): ([\d.]+) frames/s, simulation ([\d.]+) ms, drawing ([\d.]+) ms per frame "
                     r"\(slowest ([\d.]+) ms\); (\d+) draw calls, (\d+) of them for (\d+) mesh renderers")


def strip_comments(text):
    return re.sub(r"^\s*//.*$", "", text, flags=re.M)


def arena_scene(content, fighters):
    """TrainingGround with N sword fighters in rows in front of the hero."""
    with open(os.path.join(content, "scenes", "TrainingGround.json")) as f:
        scene = json.loads(strip_comments(f.read()))
    columns = math.ceil(math.sqrt(fighters * 1.6))
    spacing = 1.2
    crowd = []
    for i in range(fighters):
        x = (i % columns - (columns - 1) / 2) * spacing
        z = -4 + (i // columns) * spacing
        crowd.append({"prefab": "SwordFighter", "name": f"SwordFighter{i}", "position": [round(x, 2), 0, round(z, 2)],
                      "rotation": [0, 180, 0], "components": [{"type": "MeleeAI", "standalone": True}]})
    for o in scene["objects"]:
        if o.get("name") == "Enemies":
            o["children"] = crowd
    return scene


def content_with(scenes, base):
    """A content folder that is the shipped one plus the generated scenes."""
    folder = tempfile.mkdtemp(prefix="halvex-draw-content-")
    for entry in os.listdir(base):
        if entry != "scenes":
            os.symlink(os.path.join(base, entry), os.path.join(folder, entry))
    os.mkdir(os.path.join(folder, "scenes"))
    for entry in os.listdir(os.path.join(base, "scenes")):
        os.symlink(os.path.join(base, "scenes", entry), os.path.join(folder, "scenes", entry))
    for name, scene in scenes.items():
        with open(os.path.join(folder, "scenes", name + ".json"), "w") as f:
            json.dump(scene, f)
    return folder


def save_file(game, save_tool, content, folder, quality):
    """A fresh save with the quality step set and a hero who does not fall."""
    subprocess.run([game, "--headless", "--content", content, "--data-dir", folder, "--frames", "1"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = os.path.join(folder, "halvex.QK")
    graph = json.loads(subprocess.run([save_tool, "dump", path], check=True, capture_output=True, text=True).stdout)
    for o in graph["objects"]:
        for m in o.get("members", []):
            if m["name"] == "resoValue":
                m["value"] = QUALITY_STEPS[quality]
            if m["name"] == "maxHealth":
                m["value"] = 1e9
    with open(os.path.join(folder, "save.json"), "w") as f:
        json.dump(graph, f)
    subprocess.run([save_tool, "write", os.path.join(folder, "save.json"), path], check=True,
                   stdout=subprocess.DEVNULL)


def load():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def run_once(args, game, content, scene, quality, frames, shot):
    data = tempfile.mkdtemp(prefix="halvex-draw-data-")
    try:
        save_file(game, args.save_tool, content, data, quality)
        log = os.path.join(data, "run.log")
        command = ["xvfb-run", "-a", "-s", f"-screen 0 {args.size}x24", game, "--content", content, "--data-dir",
                   data, "--scene", scene, "--frames", str(frames), "--window", args.size, "--log", log]
        if shot:
            command += ["--screenshot", shot]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
        if result.returncode != 0:
            raise RuntimeError(f"{scene} exited {result.returncode}: {result.stderr[-2000:]}")
        with open(log) as f:
            lines = [SUMMARY.search(line) for line in f]
        seconds = [m for m in lines if m]
        kept = seconds[args.skip:]
        if not kept:
            raise RuntimeError(f"{scene}: no frame-time summary after the first {args.skip} seconds; more --frames")
        return {
            "fps": statistics.median(float(m.group(2)) for m in kept),
            "simulation": statistics.median(float(m.group(3)) for m in kept),
            "drawing": statistics.median(float(m.group(4)) for m in kept),
            "calls": int(kept[-1].group(6)),
            "renderers": int(kept[-1].group(8)),
        }
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    build = os.path.join(ROOT, "build", "release")
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", default=os.path.join(build, "app", "halvex"))
    p.add_argument("--save-tool", default=os.path.join(build, "tools", "halvex-save", "halvex-save"))
    p.add_argument("--content", default=os.path.join(ROOT, "content"))
    p.add_argument("--case", action="append", help="SCENE:QUALITY (Optimize, Mid, High); Arena<N> for the arena")
    p.add_argument("--size", default="1280x720")
    p.add_argument("--seconds", type=float, default=8, help="seconds of frames per run at 60 frames/s")
    p.add_argument("--skip", type=int, default=3, help="summaries (seconds) dropped at the start of a run")
    p.add_argument("--repeat", type=int, default=3)
    p.add_argument("--screenshots", help="folder for a PNG of each case's last frame")
    p.add_argument("--against", help="another build's executable, run alternately with --game")
    p.add_argument("--json", help="also write the figures to this file")
    args = p.parse_args()
    cases = args.case or DEFAULT_CASES

    generated = {}
    for case in cases:
        scene = case.split(":")[0]
        m = re.fullmatch(r"Arena(\d+)", scene)
        if m:
            generated[scene] = arena_scene(args.content, int(m.group(1)))
    content = content_with(generated, os.path.abspath(args.content)) if generated else args.content
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
    games = [("", args.game)] + ([("against-", args.against)] if args.against else [])
    header = f"{'case':<22} {'load':>11} {'drawing ms':>20} {'simulation ms':>13} {'frames/s':>15} {'calls':>5} " \
             f"{'renderers':>9}"
    print(header + (f" {'drawing ms, --against':>22} {'frames/s':>15} {'ratio':>16}" if args.against else ""))
    results, failed = [], False
    try:
        for case in cases:
            scene, _, quality = case.partition(":")
            quality = quality or "High"
            if quality not in QUALITY_STEPS:
                sys.exit(f"draw_bench: unknown quality '{quality}' (Optimize, Mid, High)")
            before = load()
            runs = {prefix: [] for prefix, _ in games}
            ratios = []
            for i in range(args.repeat):
                pair = {}
                for prefix, game in games:
                    shot = None
                    if args.screenshots and i == args.repeat - 1:
                        shot = os.path.join(args.screenshots, f"{prefix}{scene}-{quality}.png")
                    try:
                        pair[prefix] = run_once(args, game, content, scene, quality, int(args.seconds * 60), shot)
                        runs[prefix].append(pair[prefix])
                    except (RuntimeError, subprocess.CalledProcessError) as e:
                        print(f"{case}: {e}", file=sys.stderr)
                        failed = True
                if len(pair) == 2:
                    ratios.append(pair[""]["drawing"] / pair["against-"]["drawing"])
            if not all(runs.values()):
                continue
            row = {"case": case, "load": f"{before}-{load()}"}
            line = f"{case:<22} {row['load']:>11}"
            for prefix, _ in games:
                r = runs[prefix]
                drawing, fps = sorted(x["drawing"] for x in r), sorted(x["fps"] for x in r)
                row.update({prefix + "drawing_ms": drawing, prefix + "frames_per_second": fps,
                            prefix + "simulation_ms": statistics.median(x["simulation"] for x in r),
                            prefix + "draw_calls": r[-1]["calls"], prefix + "mesh_renderers": r[-1]["renderers"]})
                line += f" {statistics.median(drawing):>8.2f} ({drawing[0]:.1f}-{drawing[-1]:.1f})".ljust(21)
                if not prefix:
                    line += f" {row['simulation_ms']:>13.2f}"
                line += f" {statistics.median(fps):>6.1f} ({fps[0]:.0f}-{fps[-1]:.0f})".ljust(16)
                if not prefix:
                    line += f" {row['draw_calls']:>5} {row['mesh_renderers']:>9}"
            if ratios:
                ratios.sort()
                row["ratio"] = ratios
                line += f" {statistics.median(ratios):>5.2f} ({ratios[0]:.2f}-{ratios[-1]:.2f})"
            results.append(row)
            print(line, flush=True)
    finally:
        if generated:
            shutil.rmtree(content, ignore_errors=True)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=1)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
