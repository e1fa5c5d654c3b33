#!/usr/bin/env python3
"""Windowed drawing time of real scenes: the game in a window under Xvfb (Mesa's software
renderer there), at a given size and quality profile, reporting the frame-time split the game
logs once a second (--log): drawing (renderer, overlay and buffer swap) and simulation per frame.

Cases: any shipped scene by name, and "Arena<N>": TrainingGround with its enemies replaced by N
shipped SwordFighter prefabs on a grid in front of the hero, who cannot fall (they approach, then
strike). Each case runs --repeat times; the first seconds of a run (loading, the opening clip of
a level that has one) are dropped.

--layers also measures, before and after the cases, the frame with nothing to draw (the clear and
the swap: "Floor") and one with four blended pictures over the whole window ("Layers4"), both
through every profile's plainest path (full resolution, no post-processing), and gives each case
its pixel work in layers: (all CPU ms - floor) / (one layer's CPU ms).

    bench/draw/draw_bench.py                       # the default cases
    bench/draw/draw_bench.py --case SunkenHall:High --case Arena1000:Optimize --repeat 5
    bench/draw/draw_bench.py --screenshots DIR     # also keep a PNG of each case's last frame
    bench/draw/draw_bench.py --layers --case SunkenHall:High --case SunkenHall:Optimize
    bench/draw/draw_bench.py --against OLD/halvex  # each run paired with one of another build
    bench/draw/draw_bench.py --against OLD/halvex --against-content OLD/content  # with its own content

These machines' load changes from one second to the next: the load average (from, to) is printed
with each case, and --against alternates the two executables run by run and reports the ratio of
each pair (this build's figure over the other's), which load shifts far less than the times.
"main CPU ms" is the CPU time per frame of the game's main thread (where Mesa shades vertices and
sets up triangles, and so what bounds the frame rate of a crowd), "all CPU ms" that of the whole
process: neither counts time spent waiting for a core. "triangles" are the meshes' triangles a
frame sends to the GL (every pass, the shadow map's too): the work load does not change. "3D %" is
the share of the window's side the 3D picture was drawn at in the last second (the profiles lower
it while frames run late; --fixed-resolution keeps it at each profile's resolutionScale). Exit
status 1 when a run fails.
"""
import argparse
import json
import math
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
QUALITY_STEPS = {"Optimize": 0, "Mid": 1, "High": 2}
DEFAULT_CASES = ["SunkenHall:High", "PayitPeak:High", "NatSayarShrine:High", "Arena1000:High", "Arena1000:Optimize"]
SUMMARY = re.compile(r"frame (\d+): ([\d.]+) frames/s, simulation ([\d.]+) ms, drawing ([\d.]+) ms per frame "
                     r"\(slowest ([\d.]+) ms\); (\d+) draw calls, (\d+) of them for (\d+) mesh renderers"
                     r"(?: \(\d+ out of view\), (\d+) triangles)?(?:; 3D at (\d+) %)?")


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


LAYERS = 4
# The reference cases' profile, whichever step the save names: the plainest path to the window.
BARE_PROFILE = {"resolutionScale": 1, "msaa": 1, "smoothEdges": False, "shadows": False, "bloom": False}


def layers_scene(layers):
    """A camera, and `layers` half-transparent pictures over the whole window (one draw call)."""
    full = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    canvas = {"name": "Layers", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
              "children": [{"name": f"Layer{i}", "components": [full, {"type": "Image", "color": "#c0d0e080",
                                                                      "raycastTarget": False}]}
                           for i in range(layers)]}
    camera = {"name": "Lens", "tag": "MainCamera",
              "components": [{"type": "Camera", "backgroundColor": "#405060"}]}
    return {"objects": [camera, canvas]}


def content_with(scenes, base, profile=None):
    """A content folder that is the shipped one plus the generated scenes; with `profile`, each
    quality profile is what that function makes of the shipped one."""
    folder = tempfile.mkdtemp(prefix="halvex-draw-content-")
    for entry in os.listdir(base):
        if entry != "scenes" and not (profile and entry == "quality"):
            os.symlink(os.path.join(base, entry), os.path.join(folder, entry))
    if profile:
        os.mkdir(os.path.join(folder, "quality"))
        for entry in os.listdir(os.path.join(base, "quality")):
            with open(os.path.join(base, "quality", entry)) as f:
                shipped = json.loads(strip_comments(f.read()))
            with open(os.path.join(folder, "quality", entry), "w") as f:
                json.dump(profile(shipped), f)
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


def cpu_ms(pid, thread=None):
    """CPU time (user and system) so far of a process, or of one of its threads, in ms."""
    path = f"/proc/{pid}/task/{thread}/stat" if thread else f"/proc/{pid}/stat"
    try:
        with open(path) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return (int(fields[11]) + int(fields[12])) * 1000.0 / os.sysconf("SC_CLK_TCK")


def run_once(args, game, content, scene, quality, shot):
    """One windowed run. Besides the logged split, the CPU time the game's main thread (where the
    GL driver shades vertices and sets up triangles) and the whole process spend per frame, read
    from /proc at each logged second: time spent waiting for a core on a busy machine is not in it."""
    data = tempfile.mkdtemp(prefix="halvex-draw-data-")
    try:
        save_file(game, args.save_tool, content, data, quality)
        log = os.path.join(data, "run.log")
        pidfile = os.path.join(data, "pid")
        command = ["xvfb-run", "-a", "-s", f"-screen 0 {args.size}x24", "sh", "-c", 'echo $$ >"$0"; exec "$@"',
                   pidfile, game, "--content", content, "--data-dir", data, "--scene", scene, "--window",
                   args.size, "--log", log]
        if shot:
            command += ["--screenshot", shot]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
        seconds, seen, closed = [], 0, False
        while True:
            done = process.poll() is not None
            try:
                with open(log) as f:
                    lines = f.readlines()
                with open(pidfile) as f:
                    pid = int(f.read())
            except (OSError, ValueError):
                lines, pid = [], None
            for line in lines[seen:]:
                m = SUMMARY.search(line)
                if m:
                    seconds.append((m, cpu_ms(pid, pid) if pid else None, cpu_ms(pid) if pid else None))
            seen = len(lines)
            # Enough seconds seen: the window is closed as a player would (SDL turns the signal
            # into a quit), and the last frame is still written as the screenshot.
            if pid and not done and not closed and len(seconds) > args.skip + args.seconds:
                closed = True  # once: a second signal would find the quitting game without its handler
                try:
                    os.kill(pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
            if done:
                break
            time.sleep(0.05)
        stderr = process.stderr.read()
        if process.returncode != 0:
            raise RuntimeError(f"{scene} exited {process.returncode}: {stderr[-2000:]}")
        kept = seconds[args.skip:]
        if len(kept) < 2:
            raise RuntimeError(f"{scene}: under two frame-time summaries after the first {args.skip}")
        (first, main0, all0), (last, main1, all1) = kept[0], kept[-1]
        frames_between = int(last.group(1)) - int(first.group(1))
        per_frame = lambda a, b: (b - a) / frames_between if a is not None and b is not None else float("nan")
        return {
            "fps": statistics.median(float(m.group(2)) for m, _, _ in kept),
            "simulation": statistics.median(float(m.group(3)) for m, _, _ in kept),
            "drawing": statistics.median(float(m.group(4)) for m, _, _ in kept),
            "main_cpu": per_frame(main0, main1),
            "process_cpu": per_frame(all0, all1),
            "calls": int(last.group(6)),
            "renderers": int(last.group(8)),
            "triangles": int(last.group(9)) if last.group(9) else None,
            "scale": int(last.group(10)) if last.group(10) else None,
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
    p.add_argument("--seconds", type=int, default=5, help="seconds measured per run")
    p.add_argument("--skip", type=int, default=6,
                   help="seconds dropped at the start of a run (loading, a level's opening clip)")
    p.add_argument("--repeat", type=int, default=3)
    p.add_argument("--screenshots", help="folder for a PNG of each case's last frame")
    p.add_argument("--against", help="another build's executable, run alternately with --game")
    p.add_argument("--against-content", help="the content folder of the --against build (default: --content)")
    p.add_argument("--fixed-resolution", action="store_true",
                   help="the profiles without their dynamic resolution: the 3D picture always at resolutionScale")
    p.add_argument("--layers", action="store_true",
                   help="measure the floor and one layer before and after the cases, and give each in layers")
    p.add_argument("--json", help="also write the figures to this file")
    args = p.parse_args()
    cases = args.case or DEFAULT_CASES
    references = ["Floor:High", f"Layers{LAYERS}:High"] if args.layers else []
    cases = references + cases + references

    fixed = (lambda p: {k: v for k, v in p.items() if k != "minResolutionScale"}) if args.fixed_resolution else None

    def generated_for(base):
        generated = {}
        for case in cases:
            scene = case.split(":")[0]
            m = re.fullmatch(r"Arena(\d+)", scene)
            if m:
                generated[scene] = arena_scene(base, int(m.group(1)))
        return content_with(generated, os.path.abspath(base), fixed) if generated or fixed else None

    def bare_for(base):
        scenes = {"Floor": layers_scene(0), f"Layers{LAYERS}": layers_scene(LAYERS)}
        return content_with(scenes, os.path.abspath(base), lambda _: BARE_PROFILE) if args.layers else None

    made = {"this": generated_for(args.content), "this-bare": bare_for(args.content)}
    contents = {"this": made["this"] or args.content, "this-bare": made["this-bare"]}
    if args.against:
        against_content = args.against_content or args.content
        made["against"] = generated_for(against_content)
        made["against-bare"] = bare_for(against_content)
        contents["against"] = made["against"] or against_content
        contents["against-bare"] = made["against-bare"]
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
    games = [("this", args.game)] + ([("against", args.against)] if args.against else [])
    print(f"{'case':<20} {'build':<7} {'load':>11} {'drawing ms':>18} {'frames/s':>14} {'main CPU ms':>11} "
          f"{'all CPU ms':>10} {'sim ms':>6} {'calls':>5} {'renderers':>9} {'triangles':>9} {'3D %':>4}")
    spread = lambda v: f"{statistics.median(v):.2f} ({min(v):.1f}-{max(v):.1f})"
    results, failed = [], False
    try:
        for case in cases:
            scene, _, quality = case.partition(":")
            quality = quality or "High"
            if quality not in QUALITY_STEPS:
                sys.exit(f"draw_bench: unknown quality '{quality}' (Optimize, Mid, High)")
            before = load()
            runs = {name: [] for name, _ in games}
            ratios = {"drawing": [], "main_cpu": []}
            for i in range(args.repeat):
                pair = {}
                for name, game in games:
                    shot = None
                    if args.screenshots and i == args.repeat - 1:
                        shot = os.path.join(args.screenshots, f"{scene}-{quality}-{name}.png")
                    content = contents[name + "-bare"] if case in references else contents[name]
                    try:
                        pair[name] = run_once(args, game, content, scene, quality, shot)
                        runs[name].append(pair[name])
                    except (RuntimeError, subprocess.CalledProcessError) as e:
                        print(f"{case}: {e}", file=sys.stderr)
                        failed = True
                if len(pair) == 2:
                    for key in ratios:
                        ratios[key].append(pair["this"][key] / pair["against"][key])
            span = f"{before}-{load()}"
            for name, _ in games:
                r = runs[name]
                if not r:
                    continue
                row = {"case": case, "build": name, "load": span}
                for key in ("drawing", "fps", "main_cpu", "process_cpu", "simulation"):
                    row[key] = sorted(x[key] for x in r)
                row.update(calls=r[-1]["calls"], renderers=r[-1]["renderers"], triangles=r[-1]["triangles"],
                           scale=r[-1]["scale"])
                results.append(row)
                print(f"{case:<20} {name:<7} {span:>11} {spread(row['drawing']):>18} {spread(row['fps']):>14} "
                      f"{statistics.median(row['main_cpu']):>11.2f} {statistics.median(row['process_cpu']):>10.2f} "
                      f"{statistics.median(row['simulation']):>6.2f} {row['calls']:>5} {row['renderers']:>9} "
                      f"{row['triangles'] if row['triangles'] is not None else '-':>9} "
                      f"{row['scale'] if row['scale'] is not None else '-':>4}")
            if ratios["drawing"]:
                results.append({"case": case, "ratio": ratios})
                print(f"{case:<20} {'ratio':<7} {'':>11} {spread(ratios['drawing']):>18} {'':>14} "
                      f"{statistics.median(ratios['main_cpu']):>11.2f}  (this / against, per pair of runs)")
            sys.stdout.flush()
    finally:
        for folder in made.values():
            if folder:
                shutil.rmtree(folder, ignore_errors=True)
    if args.layers:
        print_layers(results, references, [name for name, _ in games])
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=1)
    return 1 if failed else 0


def print_layers(results, references, builds):
    """Each case's pixel work in full-window layers, from the reference runs of the same build."""
    for build in builds:
        rows = [r for r in results if r.get("build") == build]
        cpu = lambda case: [x for r in rows if r["case"] == case for x in r["process_cpu"]]
        floor, layered = cpu(references[0]), cpu(references[1])
        if not floor or not layered:
            continue
        floor_ms = statistics.median(floor)
        layer_ms = (statistics.median(layered) - floor_ms) / LAYERS
        print(f"{build}: floor {floor_ms:.2f} ms, one layer {layer_ms:.2f} ms (all CPU per frame)")
        for r in rows:
            if r["case"] not in references and layer_ms > 0:
                work = (statistics.median(r["process_cpu"]) - floor_ms) / layer_ms
                r["layers"] = work
                print(f"  {r['case']:<20} {work:5.2f} layers")


if __name__ == "__main__":
    sys.exit(main())
