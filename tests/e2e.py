"""Queries on the JSON dumps of end-to-end runs (one snapshot, or a list with --dump-every) and
the reporting of their checks: each check prints "ok: NAME" or "FAILED: NAME", and done() exits
with 1 when any failed."""
import json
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


def component(snap, path, kind):
    return fields(find(snap, path), kind)


def hero(snap):
    """The hero's Player fields."""
    return next(f for f in (fields(o, "Player") for o in snap["objects"]) if f is not None)


def errors(snap):
    """Lines of the debug log that report an error."""
    return [l for l in snap["log"] if "rror" in l]
