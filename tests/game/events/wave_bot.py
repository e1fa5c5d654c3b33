"""A scripted hero for end-to-end runs of fights, steered in closed loop by replaying.

A headless run is a pure function of its inputs, so the bot runs the game to a frame, reads
where everyone stands from the dump, decides what a player would press for the next moment and
runs again from the start with that added. It presses only what a player can: the two axes, the
Space key and HUD buttons; it never calls a method or moves anything itself.
"""
import json
import subprocess

import e2e
from e2e import dist, fields

ENEMY_KINDS = ("MeleeAI", "RangeAI", "HogAI", "ExplodeAI")
REACH = 2.2   # the sword's reach, about, centre to centre
SPEED = 6.0   # the hero's run on the ground, world units per second
SWING = 45    # frames given to one swing (its clip lasts 36)


class Bot:
    def __init__(self, game, args, inputs=()):
        self.game, self.args, self.inputs = game, list(args), list(inputs)

    def run(self, frames):
        """Runs from the start to `frames` with every input so far; the last frame's snapshot."""
        json.dump(self.inputs, open("bot.input.json", "w"))
        subprocess.run([self.game, "--headless", *self.args, "--frames", str(frames), "--input", "bot.input.json",
                        "--dump", "bot.out.json"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return json.load(open("bot.out.json"))

    @staticmethod
    def view(snap):
        """What a player sees: objects by path, the hero, and the live enemies' positions."""
        objs = {o["path"]: o for o in snap["objects"]}
        hero = objs.get("Hero")
        enemies = []
        for o in snap["objects"]:
            f = next((c["fields"] for c in o["components"] if c["type"] in ENEMY_KINDS), None)
            if f and o["name"].startswith("Enemy") and f["state"] != "Dead" and f["baseProperties"]["health"] > 0:
                enemies.append(o["position"])
        return {"objects": objs, "hero": hero["position"] if hero else None,
                "player": fields(hero, "Player") if hero else None, "enemies": enemies}

    def move(self, frame, a, b, frames):
        """Pushes the stick from a toward b for `frames`, then lets go."""
        dx, dz = b[0] - a[0], b[2] - a[2]
        n = max(abs(dx), abs(dz)) or 1
        self.axes(frame, dx / n, dz / n)
        self.axes(frame + frames, 0, 0)

    def axes(self, frame, h, v):
        self.inputs += [{"frame": frame, "axis": "Horizontal", "value": round(h, 3)},
                        {"frame": frame, "axis": "Vertical", "value": round(v, 3)}]

    def fight(self, frame, v):
        """One moment of a fight: a potion when hurt, a swing at the nearest enemy within reach,
        else a run toward it. The frames until the next decision, or None with nobody to fight."""
        p = v["player"]
        if p["baseProperties"]["health"] < 0.4 * p["cProps"]["maxHealth"] and p["cProps"]["healthPortionAmount"] > 0:
            self.inputs.append({"frame": frame, "click": "Canvas/GameUI/HealthPotionButton"})
            return 10
        if not v["enemies"]:
            return None
        near = min(v["enemies"], key=lambda e: dist(e, v["hero"]))
        d = dist(near, v["hero"])
        if d > REACH:
            step = max(4, min(45, int((d - REACH + 0.5) / SPEED * 60)))
            self.move(frame, v["hero"], near, step)
            return step
        self.inputs += [{"frame": frame, "key": "Space", "down": True}, {"frame": frame + 2, "key": "Space", "down": False}]
        return SWING


class Checks:
    """The run's checks, reported through e2e."""

    @property
    def failures(self):
        return e2e.failures()

    def __call__(self, name, ok):
        e2e.check(name, ok)
