"""Builds the input file of a scripted hero who uses only what a player can press: the stick held
along one axis for a distance, HUD clicks, keys and waits. Distances turn into frames at the
hero's measured pace, so a script reads as a route: walk("Vertical", 4), click(...), wait(60)."""
import json

import e2e

RUN = 6.5 / 60  # world units per frame while running with the stick fully over, any way
PULL = 2 / 60    # ... while pulling a stone


class Script:
    def __init__(self, start=20):
        self.frame = start
        self.entries = []
        self.marks = {}

    def hold(self, axis, value, frames):
        self.entries.append({"frame": self.frame, "axis": axis, "value": value})
        self.frame += frames
        self.entries.append({"frame": self.frame, "axis": axis, "value": 0.0})
        self.frame += 2
        return self

    def walk(self, axis, units, pace=RUN):
        """Hold the stick along `axis` ("Horizontal" or "Vertical") for `units` (negative: back)."""
        return self.hold(axis, 1.0 if units > 0 else -1.0, max(1, round(abs(units) / pace)))

    def click(self, path, then=10):
        self.entries.append({"frame": self.frame, "click": path})
        self.frame += then
        return self

    def key(self, name, then=10):
        self.entries.append({"frame": self.frame, "key": name, "down": True})
        self.entries.append({"frame": self.frame + 1, "key": name, "down": False})
        self.frame += then
        return self

    def wait(self, frames):
        self.frame += frames
        return self

    def mark(self, name):
        """Remembers the current frame under `name`, for the checks."""
        self.marks[name] = self.frame
        return self

    def write(self, path):
        with open(path, "w") as f:
            json.dump(self.entries, f)


def run(game, scene, script, frames_after=120, dump_every=10):
    """Runs `scene` headless with the script's input; returns the snapshots by frame."""
    import subprocess
    script.write("input.json")
    frames = script.frame + frames_after
    subprocess.run([game, "--headless", "--content", "content", "--data-dir", "data", "--scene", scene,
                    "--frames", str(frames), "--seed", "1", "--clock", "2026-03-01T10:00:00", "--input", "input.json",
                    "--dump", "out.json", "--dump-every", str(dump_every)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return Dump(json.load(open("out.json")), dump_every)


class Dump:
    """Queries over the snapshots of a run: objects by path, component fields, animator parameters."""

    def __init__(self, snaps, every):
        self.at = {s["frame"]: s for s in snaps}
        self.every = every
        self.last = snaps[-1]

    @property
    def failures(self):
        return e2e.failures()

    def snap(self, frame):
        return self.at[min(self.at, key=lambda f: abs(f - frame))] if frame is not None else self.last

    def obj(self, path, frame=None):
        """The object at `path`, or the first named so when no path matches (objects carried along)."""
        objects = self.snap(frame)["objects"]
        return next((o for o in objects if o["path"] == path), None) or next(o for o in objects if o["name"] == path)

    def ever(self, test, first, last):
        """Whether test(frame) holds at some snapshot from `first` to `last`."""
        return any(test(f) for f in sorted(self.at) if first <= f <= last)

    def fields(self, path, component, frame=None):
        return next(c for c in self.obj(path, frame)["components"] if c["type"] == component)["fields"]

    def param(self, path, name, frame=None):
        return next(c for c in self.obj(path, frame)["components"] if c["type"] == "Animator")["parameters"][name]

    def active(self, path, frame=None):
        return self.obj(path, frame)["active"]

    def check(self, name, ok):
        e2e.check(name, ok)
