#!/usr/bin/python3
"""Renders MIDI scores with FluidSynth and a General MIDI sound font into Ogg Vorbis clips.

A score with a "loop" marker is a loop: it is played three times round and the middle pass is
kept, so its start already holds the reverb and the release of the pass before it and its end
runs straight into its start. A Vorbis encoder guesses at what lies before a stream's start and
past its end, and those guesses would click at the seam; so a loop is encoded with a lead-in of
the pass before it, which the game skips (the LOOPSTART comment gives its frames) and fades the
loop's last frames into, so that its end meets its start as the decoder gave them side by side. Any other score is a stinger: played once, its tail rung out and
the silence after it cut. Usage: render.py SOUND_FONT OUT_DIR SCORE.mid..."""
import os
import subprocess
import sys
import tempfile

import mido

RATE = 32000
LEAD_IN = 4096  # frames of the pass before encoded ahead of a loop's start
QUALITY = {"loop": "-1", "stinger": "0"}
PEAK_DB = {"loop": "-3", "stinger": "-1.5"}


def run(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def absolute(track):
    t = 0
    for msg in track:
        t += msg.time
        yield t, msg


def loop_end(mid):
    for track in mid.tracks:
        for t, msg in absolute(track):
            if msg.type == "marker" and msg.text == "loop":
                return t
    return None


def played_round(mid, end, passes):
    """The score `passes` times in a row (a loop's notes all end by `end`)."""
    out = mido.MidiFile(ticks_per_beat=mid.ticks_per_beat)
    for track in mid.tracks:
        events = [(t, msg) for t, msg in absolute(track) if msg.type not in ("end_of_track", "marker")]
        new = mido.MidiTrack()
        now = 0
        for p in range(passes):
            for t, msg in events:
                if p and msg.is_meta and msg.type != "set_tempo":
                    continue
                at = t + p * end
                new.append(msg.copy(time=at - now))
                now = at
        new.append(mido.MetaMessage("end_of_track", time=passes * end - now))
        out.tracks.append(new)
    return out


def with_tail(mid, seconds):
    """The score with `seconds` of silence after it, so FluidSynth renders the notes' ring-out."""
    out = mido.MidiFile(ticks_per_beat=mid.ticks_per_beat)
    tempo = next(m.tempo for t in mid.tracks for m in t if m.type == "set_tempo")
    extra = round(mido.second2tick(seconds, mid.ticks_per_beat, tempo))
    for track in mid.tracks:
        new = mido.MidiTrack([m.copy() for m in track])
        if new and new[-1].type == "end_of_track":
            new[-1] = new[-1].copy(time=new[-1].time + extra)
        out.tracks.append(new)
    return out


def synth(sound_font, mid, wav, tmp):
    path = os.path.join(tmp, "score.mid")
    mid.save(path)
    run("fluidsynth", "-q", "-n", "-i", "-F", wav, "-T", "wav", "-O", "float", "-r", str(RATE),
        "-g", "0.6", "-o", "synth.chorus.active=0", "-o", "synth.reverb.active=1", sound_font, path)


def render(sound_font, score, out_dir):
    name = os.path.splitext(os.path.basename(score))[0]
    mid = mido.MidiFile(score)
    end = loop_end(mid)
    with tempfile.TemporaryDirectory() as tmp:
        raw, cut = os.path.join(tmp, "raw.wav"), os.path.join(tmp, "cut.wav")
        if end is not None:
            kind = "loop"
            tempo = next(m.tempo for t in mid.tracks for m in t if m.type == "set_tempo")
            frames = round(mido.tick2second(end, mid.ticks_per_beat, tempo) * RATE)
            start = frames - LEAD_IN
            synth(sound_font, played_round(mid, end, 3), raw, tmp)
            run("sox", "-V1", "-R", raw, "-b", "16", cut, "remix", "-", "trim", f"{start}s",
                f"{LEAD_IN + frames}s", "gain", "-n", PEAK_DB[kind])
        else:
            kind = "stinger"
            synth(sound_font, with_tail(mid, 3), raw, tmp)
            rung = os.path.join(tmp, "rung.wav")
            run("sox", "-V1", "-R", raw, rung, "remix", "-", "reverse", "silence", "1", "0.02", "-55d", "reverse")
            run("sox", "-V1", "-R", rung, "-b", "16", cut, "fade", "t", "0", "-0", "0.3", "gain", "-n", PEAK_DB[kind])
        comment = ["-c", f"LOOPSTART={LEAD_IN}"] if kind == "loop" else []
        run("oggenc", "-Q", "-s", "1", "-q", QUALITY[kind], *comment, "-o", os.path.join(out_dir, name + ".ogg"), cut)


def main():
    sound_font, out_dir, scores = sys.argv[1], sys.argv[2], sys.argv[3:]
    for score in scores:
        render(sound_font, score, out_dir)


if __name__ == "__main__":
    main()
