#!/usr/bin/env python3
"""Writes a corpus of hostile save files, each named after what it tries, into OUT_DIR.

    make_saves.py HALVEX_SAVE BASE_SAVE OUT_DIR

BASE_SAVE is a valid save (the game's defaults); HALVEX_SAVE is the halvex-save tool, used to turn
edited JSON dumps of the base back into streams. The corpus is deterministic: the same base gives
the same files. Raw byte damage (truncations, trailers, flips, garbage) is made here directly.
"""
import copy
import json
import os
import random
import subprocess
import sys
import tempfile


def dump(tool, path):
    return json.loads(subprocess.run([tool, "dump", path], check=True, capture_output=True).stdout)


def write(tool, graph, out):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(graph, f)
        name = f.name
    try:
        subprocess.run([tool, "write", name, out], check=True, capture_output=True)
    finally:
        os.unlink(name)


def by_class(graph, suffix):
    return [o for o in graph["objects"] if o.get("class", "").endswith(suffix)]


def member(obj, name):
    return next(m for m in obj["members"] if m["name"] == name)


def next_id(graph):
    return max(o["id"] for o in graph["objects"]) + 1


def shared_levels_list(graph, chapters, levels, distinct):
    """Chapters referring to one list of many levels. With `distinct` chapters the list is bound
    once per chapter (small on disk, huge once bound: refused); one chapter met again and again
    stays one shared record (loads)."""
    g = copy.deepcopy(graph)
    chapter = by_class(g, "DataManager+Chapter")[0]
    level = by_class(g, "DataManager+Level")[0]
    level_list = g["objects"][[o["id"] for o in g["objects"]].index(member(chapter, "levels")["value"]["ref"])]
    items = next(o for o in g["objects"] if o["id"] == member(level_list, "_items")["value"]["ref"])
    items["lengths"] = [levels]
    items["items"] = [{"ref": level["id"]}] * levels
    member(level_list, "_size")["value"] = levels
    chapter_items = next(o for o in g["objects"] if o.get("array") and o["element"].get("class", "").endswith("+Chapter"))
    chapter_items["lengths"] = [chapters]
    chapter_items["items"] = [{"ref": chapter["id"]}] * chapters
    if distinct:
        first = next_id(g)
        for i in range(1, chapters):
            twin = copy.deepcopy(chapter)
            twin["id"] = first + i
            member(twin, "chapterName")["value"] = f"C{i}"
            g["objects"].append(twin)
            chapter_items["items"][i] = {"ref": twin["id"]}
    chapter_list = next(o for o in g["objects"] if member_ref(o, "_items") == chapter_items["id"])
    member(chapter_list, "_size")["value"] = chapters
    return g


def member_ref(obj, name):
    for m in obj.get("members", []):
        if m["name"] == name and isinstance(m["value"], dict):
            return m["value"].get("ref")
    return None


def shared_string(graph, size):
    """One long string used by every string field of every level."""
    g = copy.deepcopy(graph)
    sid = next_id(g)
    first = True
    for level in by_class(g, "DataManager+Level"):
        for m in level["members"]:
            if m["type"] == "String":
                m["value"] = {"id": sid, "string": "s" * size} if first else {"ref": sid}
                first = False
    return g


def edited(graph, edit):
    g = copy.deepcopy(graph)
    edit(g)
    return g


def set_member(suffix, name, value):
    def edit(g):
        for o in by_class(g, suffix):
            member(o, name)["value"] = value
    return edit


def main():
    tool, base_path, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    base = open(base_path, "rb").read()
    rng = random.Random(1312)

    def raw(name, data):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

    raw("valid.QK", base)
    raw("empty.QK", b"")
    raw("garbage.QK", bytes(rng.randrange(256) for _ in range(4096)))
    for cut in (1, 17, len(base) // 3, len(base) // 2, len(base) - 1):
        raw(f"truncated-{cut}.QK", base[:cut])
    raw("trailer-2MiB.QK", base + b"\0" * (2 << 20))
    raw("trailer-small.QK", base + b"\x0bjunk")
    for i in range(8):
        flipped = bytearray(base)
        for _ in range(1 + i):
            flipped[rng.randrange(len(flipped))] ^= 1 << rng.randrange(8)
        raw(f"bitflip-{i}.QK", bytes(flipped))
    # Strings are length-prefixed, so same-length replacements keep the stream well formed.
    raw("invalid-utf8.QK", base.replace(b"Valley", b"\xffV\xc3\x28\xed\xa0", 1))
    raw("control-chars.QK", base.replace(b"Valley", b"\x1b[2J\x07\x00", 1))

    graph = dump(tool, base_path)
    cases = {
        "shared-levels-list.QK": shared_levels_list(graph, 3000, 3000, distinct=True),
        "shared-chapter.QK": shared_levels_list(graph, 3000, 3000, distinct=False),
        "shared-string.QK": shared_string(graph, 200_000),
        "nan-and-infinity.QK": edited(graph, lambda g: (set_member("+CharacterProperties", "runSpeed", "NaN")(g),
                                                        set_member("+CharacterProperties", "maxHealth", "Infinity")(g))),
        "huge-numbers.QK": edited(graph, set_member("+CharacterProperties", "coin", 2147483647)),
        "null-chapters.QK": edited(graph, set_member("DataManager+Data", "chapters", None)),
        "null-hero.QK": edited(graph, set_member("DataManager+Data", "playerProperties", None)),
        "wrong-type.QK": edited(graph, lambda g: member(by_class(g, "DataManager+Data")[0], "music").update(
            type="Int32", value=1)),
        "missing-member.QK": edited(graph, lambda g: by_class(g, "DataManager+Data")[0]["members"].pop()),
        "wrong-root.QK": edited(graph, lambda g: g.update(root=by_class(g, "DataManager+Level")[0]["id"])),
    }
    for name, g in cases.items():
        write(tool, g, os.path.join(out, name))
    print(len(os.listdir(out)), "hostile saves in", out)


if __name__ == "__main__":
    main()
