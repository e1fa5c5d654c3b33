#!/usr/bin/python3
"""Writes the game's scores as General MIDI files: four loops (menu, level, battle, boss) and three
stingers (a won level, a lost life, a boss's fall). Each loop ends on the bar that leads back into
its first, and carries a "loop" marker there; render.py plays it round to make the loop seamless.

The pieces are built from chord progressions in a key and short motifs that follow the chords, so
a musician can open the files in any sequencer and rework them; running this script again
overwrites them. Usage: compose.py OUT_DIR"""
import os
import random
import sys

import mido

TPB = 480  # ticks per beat
MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
PHRYGIAN = [0, 1, 3, 5, 7, 8, 10]
DRUMS = 9  # the GM percussion channel


class Key:
    def __init__(self, tonic, mode):
        self.tonic, self.mode = tonic, mode

    def pitch(self, degree, octave=0):
        """MIDI pitch of a scale degree (0 = tonic; may run past 6 or below 0)."""
        o, d = divmod(degree, 7)
        return self.tonic + 12 * (o + octave) + self.mode[d]

    def triad(self, root, octave=0, seventh=False):
        degrees = [root, root + 2, root + 4] + ([root + 6] if seventh else [])
        return [self.pitch(d, octave) for d in degrees]


class Part:
    def __init__(self, name, channel, program, volume=100, pan=64, reverb=50):
        self.name, self.channel, self.program = name, channel, program
        self.volume, self.pan, self.reverb = volume, pan, reverb
        self.notes = []  # (beat, length, pitch, velocity)

    def note(self, beat, length, pitch, velocity=90):
        self.notes.append((beat, length, pitch, max(1, min(127, int(velocity)))))

    def chord(self, beat, length, pitches, velocity=80):
        for p in pitches:
            self.note(beat, length, p, velocity)


class Song:
    def __init__(self, name, bpm, beats, seed):
        self.name, self.bpm, self.beats = name, bpm, beats
        self.parts = []
        self.rng = random.Random(seed)

    def part(self, *args, **kw):
        p = Part(*args, **kw)
        self.parts.append(p)
        return p

    def human(self, velocity, spread=6):
        return velocity + self.rng.randint(-spread, spread)

    def write(self, path, loop):
        mid = mido.MidiFile(ticks_per_beat=TPB)
        end = round(self.beats * TPB)
        head = mido.MidiTrack()
        head.append(mido.MetaMessage("track_name", name=self.name, time=0))
        head.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(self.bpm), time=0))
        head.append(mido.MetaMessage("time_signature", numerator=4, denominator=4, time=0))
        if loop:
            head.append(mido.MetaMessage("marker", text="loop", time=end))
            head.append(mido.MetaMessage("end_of_track", time=0))
        else:
            head.append(mido.MetaMessage("end_of_track", time=end))
        mid.tracks.append(head)
        for p in self.parts:
            track = mido.MidiTrack()
            track.append(mido.MetaMessage("track_name", name=p.name, time=0))
            ch = p.channel
            if ch != DRUMS:
                track.append(mido.Message("program_change", channel=ch, program=p.program, time=0))
            for cc, value in ((7, p.volume), (10, p.pan), (91, p.reverb), (93, 0)):
                track.append(mido.Message("control_change", channel=ch, control=cc, value=value, time=0))
            events = []
            for beat, length, pitch, vel in p.notes:
                on = round(beat * TPB)
                off = round((beat + length) * TPB)
                if loop:  # a loop's notes end by its last bar: the tail rings into the next pass
                    off = min(off, end)
                if on >= off or on >= end:
                    continue
                events.append((off, 0, mido.Message("note_off", channel=ch, note=pitch, velocity=0)))
                events.append((on, 1, mido.Message("note_on", channel=ch, note=pitch, velocity=vel)))
            events.sort(key=lambda e: (e[0], e[1]))
            now = 0
            for tick, _, msg in events:
                track.append(msg.copy(time=tick - now))
                now = tick
            track.append(mido.MetaMessage("end_of_track", time=max(0, end - now) if not loop else 0))
            mid.tracks.append(track)
        mid.save(path)


def arpeggio(part, song, beat, bars_len, pitches, step, pattern, velocity):
    """Plays `pitches` (low to high) in the index `pattern`, one note every `step` beats."""
    t, i = beat, 0
    while t < beat + bars_len - 1e-9:
        part.note(t, step * 1.5, pitches[pattern[i % len(pattern)] % len(pitches)], song.human(velocity))
        t += step
        i += 1


def motif(part, song, key, beat, root, shape, octave, velocity):
    """A melodic figure: (beat offset, length, scale steps above the chord's root)."""
    for off, length, step in shape:
        part.note(beat + off, length, key.pitch(root + step, octave), song.human(velocity))


# The menu: a calm, wide theme in D major at 80 beats a minute; harp and strings under a flute,
# an oboe answering in the middle, horns taking the tune in the last third.
def menu():
    s = Song("Menu", 80, 96, 1)
    k = Key(62, MAJOR)  # D4
    strings = s.part("Strings", 0, 49, 78, 64, 80)
    harp = s.part("Harp", 1, 46, 88, 40, 70)
    flute = s.part("Flute", 2, 73, 96, 80, 70)
    oboe = s.part("Oboe", 3, 68, 90, 84, 70)
    horns = s.part("Horns", 4, 60, 92, 56, 70)
    cello = s.part("Cello", 5, 42, 84, 60, 60)
    chords = [0, 5, 3, 4, 0, 2, 3, 4,  5, 3, 0, 4, 1, 3, 4, 4,  3, 4, 2, 5, 3, 1, 4, 4]
    tune_a = [(0, 1.5, 4), (1.5, 0.5, 5), (2, 2, 4), (4, 1, 2), (5, 1, 4), (6, 2, 7)]
    tune_b = [(0, 1, 7), (1, 1, 6), (2, 1.5, 4), (3.5, 0.5, 2), (4, 4, 4)]
    answer = [(0, 2, 2), (2, 1, 4), (3, 1, 5), (4, 3, 4), (7, 1, 2)]
    for bar, root in enumerate(chords):
        b = bar * 4
        strings.chord(b, 4, k.triad(root, -1), s.human(62, 4))
        cello.note(b, 4, k.pitch(root, -2), s.human(70, 4))
        arpeggio(harp, s, b, 4, k.triad(root, 0) + [k.pitch(root + 7)], 0.5, [0, 1, 2, 3, 2, 1], 62)
        if bar % 2 == 0:
            shape = tune_a if (bar // 2) % 2 == 0 else tune_b
            if bar < 8:
                motif(flute, s, k, b, root, shape, 1, 84)
            elif bar < 16:
                motif(oboe, s, k, b, root, answer, 0, 80)
            else:
                motif(horns, s, k, b, root, shape, 0, 86)
                motif(flute, s, k, b + 4, chords[bar + 1], answer, 1, 66)
    return s


# The level: an easy-going walk in G major at 120; nylon guitar strums, pizzicato bass and a
# recorder tune over hand drums and a shaker, a marimba picking up the second half.
def level():
    s = Song("Level", 120, 128, 2)
    k = Key(55, MAJOR)  # G3
    guitar = s.part("Guitar", 0, 24, 92, 50, 40)
    pizz = s.part("Pizzicato", 1, 45, 96, 70, 40)
    recorder = s.part("Recorder", 2, 74, 100, 76, 50)
    marimba = s.part("Marimba", 3, 12, 90, 36, 40)
    drums = s.part("Hand drums", DRUMS, 0, 92, 64, 30)
    chords = [0, 3, 4, 0, 5, 3, 1, 4] * 4
    strum = [(0, 96), (1, 70), (1.5, 78), (2.5, 74), (3, 84), (3.5, 66)]
    tunes = [[(0, 0.5, 4), (0.5, 0.5, 5), (1, 1, 7), (2, 0.5, 5), (2.5, 0.5, 4), (3, 1, 2)],
             [(0, 1, 2), (1, 0.5, 4), (1.5, 0.5, 2), (2, 1.5, 0), (3.5, 0.5, -1)],
             [(0, 0.5, 7), (0.5, 0.5, 6), (1, 0.5, 4), (1.5, 0.5, 6), (2, 2, 4)],
             [(0, 1.5, 4), (1.5, 0.5, 2), (2, 2, 0)]]
    for bar, root in enumerate(chords):
        b = bar * 4
        for off, v in strum:
            for i, p in enumerate(k.triad(root, 0) + [k.pitch(root + 7)]):
                guitar.note(b + off + i * 0.02, 0.45, p, s.human(v - 14, 4))
        for off, step in ((0, 0), (1, 4), (2, 7), (3, 4)):
            pizz.note(b + off, 0.4, k.pitch(root + step, -1), s.human(88))
        section = bar // 8
        if section in (0, 2, 3):
            motif(recorder, s, k, b, root, tunes[bar % 4], 1, 88 if section != 3 else 80)
        if section >= 2:
            arpeggio(marimba, s, b, 4, k.triad(root, 1), 0.5, [0, 2, 1, 2], 70)
        if section == 1:
            motif(marimba, s, k, b, root, tunes[(bar + 2) % 4], 1, 84)
        for off in (0, 1.5, 2, 3.5):
            drums.note(b + off, 0.25, 64 if off in (0, 2) else 63, s.human(84))  # congas
        for i in range(8):
            drums.note(b + i * 0.5, 0.2, 70, s.human(58 if i % 2 else 72))  # maracas
        if bar % 2 == 1:
            drums.note(b + 3, 0.2, 54, s.human(70))  # tambourine
    return s


# The battle: a driving E minor at 150; staccato strings in sixteenths, brass stabs off the beat,
# a trumpet call, taiko and toms pounding, a crash every eight bars.
def battle():
    s = Song("Battle", 150, 160, 3)
    k = Key(52, MINOR)  # E3
    strings = s.part("Staccato strings", 0, 48, 96, 64, 50)
    brass = s.part("Brass", 1, 61, 100, 52, 50)
    trumpet = s.part("Trumpet", 2, 56, 100, 76, 50)
    bass = s.part("Contrabass", 3, 43, 104, 64, 40)
    taiko = s.part("Taiko", 4, 116, 110, 64, 40)
    timp = s.part("Timpani", 5, 47, 100, 64, 50)
    kit = s.part("Toms", DRUMS, 0, 96, 64, 40)
    chords = [0, 5, 6, 4, 0, 5, 3, 4] * 5
    call = [[(0, 1.5, 7), (1.5, 0.5, 6), (2, 1, 7), (3, 1, 9)],
            [(0, 0.5, 11), (0.5, 0.5, 9), (1, 1, 7), (2, 2, 4)],
            [(0, 1, 4), (1, 1, 7), (2, 0.5, 9), (2.5, 0.5, 7), (3, 1, 6)],
            [(0, 3, 7), (3, 0.5, 6), (3.5, 0.5, 4)]]
    for bar, root in enumerate(chords):
        b = bar * 4
        tri = k.triad(root, 0)
        for i in range(16):
            p = tri[[0, 0, 1, 0, 2, 0, 1, 0][i % 8]]
            strings.note(b + i * 0.25, 0.14, p, s.human(84 if i % 4 == 0 else 66))
        for off in (0, 0.75, 1.5, 2.5, 3.25):
            bass.note(b + off, 0.3, k.pitch(root, -2), s.human(96))
        for off in (1.5, 3.5) if bar % 2 else (0.5, 2, 3.5):
            brass.chord(b + off, 0.35, k.triad(root, 0), s.human(92))
        section = bar // 8
        if section in (1, 2, 4):
            motif(trumpet, s, k, b, 0, call[bar % 4], 1, 96)
        for off in (0, 1, 2, 2.5, 3):
            taiko.note(b + off, 0.5, 40 if off in (0, 2) else 45, s.human(100 if off == 0 else 82))
        timp.note(b, 1, k.pitch(root, -2), s.human(94))
        if bar % 4 == 3:
            for i, tom in enumerate((50, 48, 47, 45, 43, 41, 41, 43)):
                kit.note(b + 2 + i * 0.25, 0.2, tom, s.human(92))
        if bar % 8 == 0:
            kit.note(b, 2, 49, 100)  # crash
        kit.note(b + 1, 0.2, 38, s.human(70))
        kit.note(b + 3, 0.2, 38, s.human(78))
    return s


# The boss: a heavy C phrygian at 96; organ and a choir over trombones grinding on the flat second,
# tubular bells tolling, timpani rolls and a taiko heartbeat in three-three-two.
def boss():
    s = Song("Boss", 96, 112, 4)
    k = Key(48, PHRYGIAN)  # C3
    organ = s.part("Organ", 0, 19, 84, 64, 70)
    choir = s.part("Choir", 1, 52, 100, 70, 80)
    trombones = s.part("Trombones", 2, 57, 104, 54, 50)
    tuba = s.part("Tuba", 3, 58, 100, 64, 40)
    bells = s.part("Bells", 4, 14, 84, 84, 80)
    timp = s.part("Timpani", 5, 47, 104, 64, 50)
    taiko = s.part("Taiko", 6, 116, 108, 64, 40)
    tremolo = s.part("Tremolo strings", 7, 44, 84, 76, 60)
    chords = [0, 1, 0, 6, 5, 1, 4, 4] * 3 + [0, 1, 5, 4]
    chant = [[(0, 2, 4), (2, 1, 5), (3, 1, 4)],
             [(0, 3, 2), (3, 1, 1)],
             [(0, 1, 0), (1, 1, 1), (2, 2, 2)],
             [(0, 4, 1)]]
    riff = [(0, 0.75, 0), (0.75, 0.75, 0), (1.5, 0.5, 1), (2, 0.75, 0), (2.75, 0.75, 0), (3.5, 0.5, 4)]
    for bar, root in enumerate(chords):
        b = bar * 4
        organ.chord(b, 4, k.triad(root, 0), s.human(70, 3))
        organ.note(b, 4, k.pitch(root, -1), s.human(74, 3))
        section = bar // 8
        if section >= 1:
            motif(choir, s, k, b, root, chant[bar % 4], 1, 86)
        if section != 1:
            for off, length, step in riff:
                pitch = k.pitch(step, -1) if step != 4 else k.tonic - 12 + 6  # the tritone
                trombones.note(b + off, length * 0.9, pitch, s.human(100 if off == 0 else 84))
        tuba.note(b, 3, k.pitch(root, -2), s.human(96))
        if bar % 2 == 0:
            bells.note(b, 3, k.pitch(0, 1), s.human(90))
        tremolo.chord(b, 4, [k.pitch(root + 2, 1), k.pitch(root + 4, 1)], s.human(54, 4))
        for off in (0, 1.5, 3):
            taiko.note(b + off, 0.5, 38, s.human(104 if off == 0 else 86))
        if bar % 4 == 3:
            for i in range(16):
                timp.note(b + 2 + i / 8, 0.15, k.pitch(0, -1), 50 + i * 4)
        else:
            timp.note(b, 1, k.pitch(0, -1), s.human(90))
    return s


# Stingers: short pieces over the music, each ending with a held chord.
def won():
    s = Song("Won", 120, 8, 5)
    k = Key(60, MAJOR)
    brass = s.part("Brass", 0, 61, 110, 60, 60)
    trumpet = s.part("Trumpet", 1, 56, 110, 70, 60)
    timp = s.part("Timpani", 2, 47, 110, 64, 60)
    kit = s.part("Cymbal", DRUMS, 0, 100, 64, 60)
    for i, (beat, step) in enumerate([(0, 0), (0.5, 2), (1, 4), (1.5, 7)]):
        trumpet.note(beat, 0.45, k.pitch(step, 1), 100)
    trumpet.note(2, 4, k.pitch(9, 1) - 0, 112)
    brass.chord(2, 4, k.triad(3, 0) + [k.pitch(0, 0)], 104)
    brass.chord(3, 3.5, k.triad(0, 0), 108)
    trumpet.note(3, 3.5, k.pitch(7, 1), 116)
    for t in (0, 1, 2):
        timp.note(t, 0.8, k.pitch(4, -2) if t == 1 else k.pitch(0, -2), 110)
    for i in range(8):
        timp.note(2.25 + i / 8, 0.12, k.pitch(0, -2), 70 + i * 5)
    timp.note(3.25, 2, k.pitch(0, -2), 120)
    kit.note(3, 3, 49, 110)
    return s


def lost():
    s = Song("Lost", 72, 6, 6)
    k = Key(57, MINOR)
    strings = s.part("Strings", 0, 48, 100, 64, 80)
    piano = s.part("Piano", 1, 0, 100, 64, 70)
    for i, step in enumerate((4, 3, 2, 1)):
        piano.note(i * 0.5, 0.6, k.pitch(step, 1), 90 - i * 6)
    piano.chord(2, 3.5, [k.pitch(0, 0), k.pitch(2, 0), k.pitch(4, 0)], 76)
    piano.note(2, 3.5, k.pitch(0, -1), 82)
    strings.chord(0, 2, k.triad(5, -1), 72)
    strings.chord(2, 3.8, k.triad(0, -1), 78)
    return s


def fall():
    s = Song("Fall", 80, 10, 7)
    k = Key(48, MINOR)
    choir = s.part("Choir", 0, 52, 110, 64, 90)
    brass = s.part("Low brass", 1, 57, 110, 60, 70)
    timp = s.part("Timpani", 2, 47, 110, 64, 70)
    bells = s.part("Bells", 3, 14, 100, 80, 90)
    kit = s.part("Gong", DRUMS, 0, 110, 64, 90)
    brass.chord(0, 1.5, k.triad(0, 0), 116)
    brass.chord(1.5, 1.5, [k.pitch(5, -1), k.pitch(0, 0), k.pitch(2, 0)], 108)
    brass.chord(3, 5.5, [k.tonic, k.tonic + 4, k.tonic + 7], 112)  # a Picardy third: the fight is over
    choir.chord(3, 6.5, [k.tonic + 12, k.tonic + 16, k.tonic + 19], 100)
    for i in range(12):
        timp.note(i * 0.25, 0.2, k.pitch(0, -1), 60 + i * 5)
    timp.note(3, 3, k.pitch(0, -1), 124)
    bells.note(3, 5, k.tonic + 24, 100)
    bells.note(4, 4, k.tonic + 19, 84)
    kit.note(3, 5, 52, 120)  # china cymbal for a gong
    return s


LOOPS = {"MusicMenu": menu, "MusicLevel": level, "MusicBattle": battle, "MusicBoss": boss}
STINGERS = {"StingerWon": won, "StingerLost": lost, "BossDefeat": fall}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in LOOPS.items():
        make().write(os.path.join(out, name + ".mid"), loop=True)
    for name, make in STINGERS.items():
        make().write(os.path.join(out, name + ".mid"), loop=False)


if __name__ == "__main__":
    main()
