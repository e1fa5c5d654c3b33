#!/usr/bin/python3
"""Designs the game's sound effects with sox: each is a few layers of synthesised tones and
noise, shaped by filters, pitch bends and envelopes, mixed and encoded as Ogg Vorbis. Every
effect has takes that differ in pitch, colour and length, so a sound heard again is not the same
stamp: NAME.ogg is the first take, NAME.2.ogg and on the others (the engine picks among them).
Usage: effects.py OUT_DIR"""
import os
import subprocess
import sys
import tempfile

RATE = 32000


def sox(*args):
    subprocess.run(["sox", "-V1", "-R", *map(str, args)], check=True)


class Layer:
    """One synthesised voice: `synth` arguments, then sox effects; `at` delays it."""

    def __init__(self, seconds, synth, effects="", at=0.0, gain=0.0):
        self.seconds, self.synth, self.effects, self.at, self.gain = seconds, synth, effects, at, gain


def make(path, layers, tmp, peak=-3.0):
    parts = []
    for i, layer in enumerate(layers):
        part = os.path.join(tmp, f"layer{i}.wav")
        sox("-n", "-r", RATE, "-c", 1, "-b", 16, part, "synth", layer.seconds, *layer.synth.split(),
            *layer.effects.split(), "gain", layer.gain, "pad", layer.at, "0")
        parts.append(part)
    mixed = os.path.join(tmp, "mixed.wav")
    if len(parts) > 1:
        sox("-m", *parts, mixed)
    else:
        os.replace(parts[0], mixed)
    shaped = os.path.join(tmp, "shaped.wav")
    sox(mixed, shaped, "gain", "-n", peak, "fade", "t", 0.002, "-0", 0.01)
    subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "2", "-o", path, shaped], check=True)


def decay(seconds):
    """A fade out over the whole length: a struck sound."""
    return f"fade q 0.001 {seconds} {seconds * 0.95:.3f}"


def swing(v):
    f, d = (1500, 1900, 2400)[v], (0.26, 0.3, 0.23)[v]
    return [Layer(d, "pinknoise", f"bandpass {f} 1.4q bend 0,{500 + 150 * v},{d * 0.45:.2f} "
                  f"{d * 0.45:.2f},-900,{d * 0.5:.2f} fade q {d * 0.4:.2f} {d} {d * 0.55:.2f}"),
            Layer(d, f"sine {3200 + 300 * v}-{1900 + 200 * v}", f"fade q {d * 0.4:.2f} {d} {d * 0.5:.2f}", gain=-22)]


def hit_flesh(v):
    f = (130, 150, 115)[v]
    return [Layer(0.2, f"sine {f}:{f // 3}", decay(0.2)),
            Layer(0.09, "brownnoise", f"lowpass {700 + 150 * v} {decay(0.09)}", gain=-4),
            Layer(0.05, "pinknoise", f"bandpass 1800 1q {decay(0.05)}", at=0.005, gain=-12)]


def hit_wood(v):
    f = (520, 610, 455)[v]
    return [Layer(0.22, f"sine {f} sine {f * 2.1:.0f}", decay(0.22)),
            Layer(0.16, f"sine {f // 3}", decay(0.16), gain=-4),
            Layer(0.02, "whitenoise", f"highpass 2500 {decay(0.02)}", gain=-8)]


def hit_stone(v):
    return [Layer(0.14, "whitenoise", f"highpass {1300 + 200 * v} {decay(0.14)}"),
            Layer(0.25, f"sine {95 + 10 * v}:{55 + 5 * v}", decay(0.25), gain=-2),
            Layer(0.1, f"square {300 + 40 * v}", f"bandpass 700 1q {decay(0.1)}", gain=-10)]


def footstep(ground):
    def takes(v):
        if ground == "Grass":
            return [Layer(0.14, "pinknoise", f"bandpass {2600 + 300 * v} 1.5q tremolo {40 + 7 * v} 60 "
                          f"{decay(0.14)}", gain=-2),
                    Layer(0.07, "brownnoise", f"lowpass 500 {decay(0.07)}", gain=-6)]
        if ground == "Stone":
            return [Layer(0.05, "whitenoise", f"bandpass {1900 + 250 * v} 2q {decay(0.05)}"),
                    Layer(0.08, f"sine {170 + 20 * v}:{110 + 10 * v}", decay(0.08), gain=-4)]
        if ground == "Dirt":
            return [Layer(0.11, "brownnoise", f"lowpass {900 + 120 * v} {decay(0.11)}"),
                    Layer(0.08, f"sine {85 + 8 * v}:{55}", decay(0.08), gain=-3),
                    Layer(0.09, "pinknoise", f"bandpass 3200 1q tremolo 60 70 {decay(0.09)}", at=0.01, gain=-16)]
        # Water: a slap, then the splash running off.
        return [Layer(0.26, "pinknoise", f"bandpass {1100 + 200 * v} 0.8q tremolo {22 + 5 * v} 80 "
                      f"fade q 0.01 0.26 0.22"),
                Layer(0.06, f"sine {240 + 30 * v}:{480 + 40 * v}", decay(0.06), at=0.02, gain=-8)]
    return takes


def roll(v):
    d = (0.42, 0.48, 0.38)[v]
    return [Layer(d, "brownnoise", f"lowpass {1100 + 150 * v} tremolo {11 + 2 * v} 70 fade q 0.06 {d} 0.2"),
            Layer(0.12, f"sine {80 + 8 * v}:45", decay(0.12), at=d - 0.12, gain=-2)]


def coin(v):
    a, b = ((1976, 2637), (2093, 2794), (1865, 2489))[v]
    return [Layer(0.1, f"sine {a} sine {a * 2}", decay(0.1), gain=-4),
            Layer(0.5, f"sine {b} sine {b * 2.76:.0f}", f"{decay(0.5)} tremolo 9 25", at=0.07)]


def potion(v):
    bubbles = [Layer(0.07, f"sine {260 + 40 * i + 30 * v}:{800 + 90 * i}", decay(0.07), at=0.08 * i)
               for i in range(3 + v % 2)]
    return bubbles + [Layer(0.5, f"sine {1400 + 100 * v}:{2900 + 150 * v}",
                            f"tremolo 14 60 fade q 0.15 0.5 0.3", at=0.22, gain=-10)]


def spell_slash(v):
    return [Layer(0.35, "whitenoise", f"bandpass {3400 + 300 * v} 1.2q bend 0,-700,0.3 fade q 0.02 0.35 0.3"),
            Layer(0.45, f"sawtooth {880 + 60 * v}:{220}", f"lowpass 2500 {decay(0.45)}", gain=-12),
            Layer(0.6, f"sine {1320 + 80 * v}", f"tremolo 18 40 {decay(0.6)}", at=0.05, gain=-14)]


def spell_dash(v):
    return [Layer(0.6, "pinknoise", f"lowpass 1400 bend 0,+1200,0.45 fade q 0.25 0.6 0.2"),
            Layer(0.6, f"sawtooth {110 + 10 * v}:{440 + 40 * v}", f"lowpass 1200 fade q 0.3 0.6 0.15", gain=-10),
            Layer(0.2, "brownnoise", f"lowpass 600 {decay(0.2)}", at=0.45, gain=-2)]


def spell_spin(v):
    return [Layer(0.8, "pinknoise", f"bandpass {1200 + 150 * v} 1q tremolo {12 + 2 * v} 90 "
                  f"phaser 0.8 0.74 3 0.4 0.5 -t fade q 0.1 0.8 0.35"),
            Layer(0.8, f"sine {440 + 20 * v}:{660 + 30 * v}", f"tremolo {12 + 2 * v} 80 fade q 0.1 0.8 0.4", gain=-10)]


def explosion(v):
    d = (1.3, 1.1, 1.5)[v]
    return [Layer(d, "brownnoise", f"lowpass {380 + 60 * v} overdrive 12 fade q 0.005 {d} {d * 0.9:.2f}"),
            Layer(0.7, f"sine {62 + 6 * v}:28", decay(0.7), gain=-1),
            Layer(0.25, "whitenoise", f"lowpass 3000 {decay(0.25)}", gain=-7)]


def hog_charge(v):
    f = (240, 270, 215)[v]
    squeal = Layer(0.45, f"sawtooth {f}:{f * 1.8:.0f}", f"bandpass 1400 0.7q tremolo 30 50 "
                   f"fade q 0.03 0.45 0.2", gain=-4)
    hooves = [Layer(0.07, "brownnoise", f"lowpass 600 {decay(0.07)}", at=0.12 * i + 0.02 * (i % 2)) for i in range(6)]
    return [squeal] + hooves


def crossbow(v):
    return [Layer(0.35, f"pluck {98 + 12 * v}", f"overdrive 6 {decay(0.35)}"),
            Layer(0.03, "whitenoise", f"highpass 2000 {decay(0.03)}", gain=-4)]


def stone_drag(v):
    """A loop: the grinding keeps its level throughout, and both ends meet at silence."""
    return [Layer(0.8, "brownnoise", "lowpass 700 tremolo 2.5 60 fade q 0.01 0.8 0.01"),
            Layer(0.8, "pinknoise", "bandpass 1600 1q tremolo 7.5 80 fade q 0.01 0.8 0.01", gain=-10)]


def boss_intro(v):
    return [Layer(2.2, "sawtooth 55:82 sawtooth 55.7:82.8", "lowpass 700 fade q 0.4 2.2 0.8 reverb 60"),
            Layer(2.2, "sine 27.5:41", "fade q 0.4 2.2 0.8", gain=-2),
            Layer(1.6, "pinknoise", "lowpass 300 fade q 0.8 1.6 0.6", at=0.5, gain=-10)]


def boss_roar(v):
    f = (85, 95, 75)[v]
    return [Layer(1.4, f"sawtooth {f}:{f * 0.6:.0f}", f"lowpass 900 tremolo {24 + 3 * v} 70 overdrive 14 "
                  f"fade q 0.12 1.4 0.7"),
            Layer(1.4, "brownnoise", f"bandpass 500 0.8q tremolo 17 60 fade q 0.1 1.4 0.6", gain=-4)]


def boss_voice(v):
    f = (105, 122, 92)[v]
    d = (1.1, 1.3, 0.9)[v]
    return [Layer(d, f"sawtooth {f} sawtooth {f * 1.006:.1f}", f"bandpass {650 + 60 * v} 3q tremolo 5 40 "
                  f"fade q 0.08 {d} 0.3"),
            Layer(d, f"sawtooth {f}", f"bandpass {1150 + 80 * v} 4q tremolo 4 50 fade q 0.1 {d} 0.3", gain=-6)]


def ui_tap(v):
    f = (1750, 1900, 1600)[v]
    return [Layer(0.045, f"sine {f}:{f * 0.7:.0f}", decay(0.045)),
            Layer(0.012, "whitenoise", f"highpass 3000 {decay(0.012)}", gain=-10)]


EFFECTS = {
    "SwordSwing": (swing, 3), "HitFlesh": (hit_flesh, 3), "HitWood": (hit_wood, 3), "HitStone": (hit_stone, 3),
    "FootstepGrass": (footstep("Grass"), 3), "FootstepStone": (footstep("Stone"), 3),
    "FootstepDirt": (footstep("Dirt"), 3), "FootstepWater": (footstep("Water"), 3),
    "Roll": (roll, 3), "Coin": (coin, 3), "Potion": (potion, 2),
    "SpellSlash": (spell_slash, 2), "SpellDash": (spell_dash, 2), "SpellSpin": (spell_spin, 2),
    "Explosion": (explosion, 3), "StoneDrag": (stone_drag, 1), "HogCharge": (hog_charge, 3), "Crossbow": (crossbow, 2),
    "BossIntro": (boss_intro, 1), "BossRoar": (boss_roar, 2), "BossVoice": (boss_voice, 3),
    "UITap": (ui_tap, 3),
}


def main():
    out = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        for name, (design, takes) in EFFECTS.items():
            for v in range(takes):
                suffix = f".{v + 1}" if v else ""
                make(os.path.join(out, f"{name}{suffix}.ogg"), design(v), tmp)


if __name__ == "__main__":
    main()
