"""Queries on the JSON dumps of end-to-end runs (one snapshot, or a list with --dump-every), the
reporting of their checks (each check prints "ok: NAME" or "FAILED: NAME", and done() exits with 1
when any failed), and Walk, the scripted player's stick and keys for an input file."""
import json
import math
import sys

_failures = 0


def check(name, ok, detail=""):
    global _failures
    print(("ok: " if ok else "FAILED: ") + name + ("" if ok or not detail else " " + detail))
    _failures += not ok
    return ok


def failures():
    return _failures


def done():
    sys.exit(1 if _failures else 0)


def load(path):
    with open(path) as f:
        return json.load(f)


def by_frame(path):
    """The snapshots of a --dump-every run keyed by frame."""
    return {s["frame"]: s for s in load(path)}


def find(snap, path):
    """The dumped object at `path` ("Enemies/Hog"), or None."""
    return next((o for o in snap["objects"] if o["path"] == path), None)


def fields(obj, kind):
    """The fields of the object's component of type `kind`, or None."""
    if obj is None:
        return None
    return next((c["fields"] for c in obj["components"] if c["type"] == kind), None)


def dist(a, b):
    """How far apart two positions are on the ground (x and z)."""
    return math.hypot(a[0] - b[0], a[2] - b[2])


def component(snap, path, kind):
    return fields(find(snap, path), kind)


def shown(snap, path):
    """Whether the object at `path` is there and active in the hierarchy."""
    o = find(snap, path)
    return bool(o and o["activeInHierarchy"])


def text(snap, path):
    """The text of the Text component at `path`, or None."""
    return (component(snap, path, "Text") or {}).get("text")


def hero(snap):
    """The hero's Player fields."""
    return next(f for f in (fields(o, "Player") for o in snap["objects"]) if f is not None)


def errors(snap):
    """Lines of the debug log that report an error."""
    return [l for l in snap["log"] if "rror" in l]


class Walk:
    """A scripted player's input, built in order: stick pushes given in world units, key presses
    and waits. `inputs` is the input file's list, `frame` the next free frame, `marks` the frames
    named along the way. Steering is camera-relative: a full push any way runs the hero's 6.5
    units a second."""
    SPEED = 6.5 / 60  # world units per frame

    def __init__(self, frame):
        self.inputs, self.frame, self.marks = [], frame, {}

    def _axes(self, h, v):
        self.inputs += [{"frame": self.frame, "axis": "Horizontal", "value": h},
                        {"frame": self.frame, "axis": "Vertical", "value": v}]

    def stick(self, h, v, units):
        """Pushes the stick along one axis (h or v is 0) for as long as `units` takes, then lets go."""
        self._axes(h, v)
        self.frame += round(units / self.SPEED)
        self._axes(0.0, 0.0)
        self.frame += 1

    def key(self, name, down):
        self.inputs.append({"frame": self.frame, "key": name, "down": down})

    def press(self, name="Space", hold=2):
        self.key(name, True)
        self.frame += hold
        self.key(name, False)
        self.frame += 1

    def wait(self, frames):
        self.frame += frames

    def mark(self, name):
        self.marks[name] = self.frame
