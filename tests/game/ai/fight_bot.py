#!/usr/bin/env python3
"""Plays the boss levels with player inputs only and records them, for boss_fights_test.sh.

    fight_bot.py veteran SAVE.json
        Gives a dumped save the upgraded hero of the boss runs (200 damage, 3000 health).
    fight_bot.py natsayar|payit GAME CONTENT DATA OUT.json
        Plays the fight: before each decision the recorded inputs are replayed up to the decision
        frame (runs are deterministic) and the dump is read, so the hero reacts as a player would
        to what is on screen. CONTENT must refuse the version check (as the test's copy does);
        DATA must hold the veteran save. Writes the --input file; fails when the hero dies or the
        fight does not end in the menu.
"""
import json
import math
import subprocess
import sys

from e2e import dist, fields


def veteran(path):
    d = json.load(open(path))
    props = next(o for o in d["objects"] if o.get("class", "").endswith("Player+CharacterProperties"))
    for m in props["members"]:
        if m["name"] == "baseDamage":
            m["value"] = 200
        if m["name"] == "maxHealth":
            m["value"] = 3000.0
    json.dump(d, open(path, "w"))


class Plan:
    """Timed player inputs: the stick held for a while, sword presses, HUD clicks, waits."""

    def __init__(self, start=10):
        self.f = start
        self.ev = []
        self.won = False

    def wait(self, frames):
        self.f += frames

    def move(self, dx, dz, frames):
        n = math.hypot(dx, dz) or 1
        for axis, v in (("Horizontal", dx / n), ("Vertical", dz / n)):
            self.ev.append({"frame": self.f, "axis": axis, "value": round(v, 3)})
        self.f += frames
        for axis in ("Horizontal", "Vertical"):
            self.ev.append({"frame": self.f, "axis": axis, "value": 0.0})
        self.f += 2

    def swing(self):
        self.ev.append({"frame": self.f, "key": "Space", "down": True})
        self.ev.append({"frame": self.f + 2, "key": "Space", "down": False})
        self.f += 40

    def click(self, path, after):
        self.ev.append({"frame": self.f, "click": path})
        self.f += after

    def save(self, path):
        json.dump(self.ev, open(path, "w"), indent=0)


class Game:
    def __init__(self, game, content, data, scene, out):
        self.cmd = [game, "--headless", "--content", content, "--data-dir", data, "--seed", "1",
                    "--clock", "2026-03-01T10:00:00", "--scene", scene]
        self.out = out

    def look(self, plan):
        """The objects by path at the plan's current frame."""
        plan.save(self.out)
        subprocess.run(self.cmd + ["--frames", str(plan.f), "--input", self.out, "--dump", self.out + ".dump"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return {o["path"]: o for o in json.load(open(self.out + ".dump"))["objects"]}


def enemies(objs, hero):
    """Living sword fighters (minions, creeps) by distance from the hero to their edge."""
    out = []
    for path, o in objs.items():
        if "/" in path or not path.startswith("Enemy") or not o["activeInHierarchy"]:
            continue
        e = fields(o, "MeleeAI")
        if e and e["state"] != "Dead" and e["baseProperties"]["health"] > 0:
            out.append((dist(hero, o["position"]) - 0.4, o["position"]))
    return sorted(out)


def strike(plan, hero, target, reach):
    """Walks up to `target` (edge distance `reach`), or faces it and swings."""
    d, t = target
    dx, dz = t[0] - hero[0], t[2] - hero[2]
    if d > reach:
        plan.move(dx, dz, max(3, min(20, int((d - 1.0) / 6.5 * 60))))
    else:
        plan.move(dx, dz, 3)
        plan.swing()


def common(plan, objs, drunk):
    """Stops when the hero is gone or dead; drinks a potion when low. Returns 'done', 'acted' or
    None."""
    hero = objs.get("Hero")
    if not hero or fields(hero, "Player")["state"] in ("Dead", "SpikeDead"):
        return "done"
    player = fields(hero, "Player")
    if player["baseProperties"]["health"] < 0.45 * player["cProps"]["maxHealth"] and drunk[0] < 8:
        plan.click("Canvas/GameUI/HealthPotionButton", 10)
        drunk[0] += 1
        return "acted"
    return None


def walk_out(plan, objs, gap_z, gap_x):
    """The walk to the checkpoint through the gap in the arena's far wall, then the win panel."""
    h = objs["Hero"]["position"]
    if objs["Canvas/WinUI"]["activeInHierarchy"]:
        plan.wait(60)
        plan.click("Canvas/WinUI/MenuButton", 120)
        plan.won = True
        return "done"
    if abs(h[0]) > gap_x and h[2] < gap_z:
        plan.move(-h[0], 0.3, 10)
    else:
        plan.move(-h[0] / 10, 1, 30)
    return "acted"


def walk(g, plan, points):
    """Walks through the points in turn (the trail's bends), each within a unit."""
    for x, z in points:
        while True:
            h = g.look(plan)["Hero"]["position"]
            d = math.hypot(x - h[0], z - h[2])
            if d < 1:
                break
            plan.move(x - h[0], z - h[2], max(2, min(30, int(d / 6.5 * 60))))


def natsayar(g):
    p = Plan()
    p.move(0, 1, 110)  # up the corridor into the shrine gate
    p.wait(430)        # the cut-scene
    p.move(0, 1, 160)  # into the arena: the fight's trigger
    drunk = [0]
    while p.f < 9000:
        objs = g.look(p)
        step = common(p, objs, drunk)
        if step == "done":
            break
        if step:
            continue
        h = objs["Hero"]["position"]
        boss = objs["NatSayar"]
        if not boss["active"]:
            if walk_out(p, objs, 62, 4) == "done":
                break
            continue
        if fields(boss, "NatSayarAI")["state"] == "Dead":
            p.wait(20)
            continue
        near = [e for e in enemies(objs, h) if e[0] < 5]
        totems = sorted((dist(h, o["position"]) - 0.6, o["position"]) for path, o in objs.items()
                        if path.startswith("Totem") and "/" not in path)
        target = near[0] if near else totems[0] if totems else (dist(h, boss["position"]) - 1.8, boss["position"])
        strike(p, h, target, 1.2)
    return p


def payit(g):
    bows = {1: ["CrossBow1", "CrossBow2"], 2: ["CrossBow3", "CrossBow4"]}
    p = Plan()
    walk(g, p, [(9, -9), (9, -0.5), (-9, -0.5), (-9, 6), (0, 16)])  # up the trail into the arena: the intro
    p.wait(560)
    drunk = [0]
    while p.f < 12000:
        objs = g.look(p)
        step = common(p, objs, drunk)
        if step == "done":
            break
        if step:
            continue
        hero = fields(objs["Hero"], "Player")
        h = objs["Hero"]["position"]
        boss = objs["Payit"]
        b = fields(boss, "PayitAI")
        if not boss["active"]:
            if walk_out(p, objs, 38, 1) == "done":
                break
            continue
        if b["state"] == "Dead" or hero["state"] == "Triggering":
            p.wait(10)
            continue
        # Spikes about to fall where the hero stands: step aside.
        danger = [o["position"] for path, o in objs.items() if path.startswith("FallingSpikes") and "/" not in path
                  and dist(h, o["position"]) < 2.6]
        if danger:
            dx, dz = h[0] - danger[0][0], h[2] - danger[0][2]
            p.move(dx or (1 if h[0] < 0 else -1), dz, 16)
            continue
        near = [e for e in enemies(objs, h) if e[0] < 3]
        if near:
            strike(p, h, near[0], 1.2)
            continue
        loaded = [objs[n] for n in bows.get(b["position"], [])
                  if not fields(objs[n + "/Bow"], "CrossBowHandaler")["launched"]]
        if b["drop"] or b["state"] in ("Stun", "Intro") or not b["ready"] or not loaded:
            p.wait(15)
            continue
        t = min(loaded, key=lambda o: dist(h, o["position"]))["position"]
        d = dist(h, t)
        if d > 0.6:
            p.move(t[0] - h[0], t[2] - h[2], max(2, min(25, int(d / 6.5 * 60))))
        elif objs["Canvas/GameUI/PullCrossBowButton"]["activeInHierarchy"]:
            p.click("Canvas/GameUI/PullCrossBowButton", 8)
        else:
            p.wait(5)
    return p


if __name__ == "__main__":
    if sys.argv[1] == "veteran":
        veteran(sys.argv[2])
    else:
        game, content, data, out = sys.argv[2:6]
        scene = {"natsayar": "NatSayarShrine", "payit": "PayitPeak"}[sys.argv[1]]
        plan = {"natsayar": natsayar, "payit": payit}[sys.argv[1]](Game(game, content, data, scene, out))
        plan.save(out)
        if not plan.won:
            sys.exit(sys.argv[1] + ": the hero did not win by frame %d" % plan.f)
