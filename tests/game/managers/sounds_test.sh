#!/usr/bin/env bash
# End-to-end runs of what the game asks to hear (the dump's "audio" record: every clip started,
# and what sounds at each snapshot), since a headless run has no audio device:
# - the first level: its music loops; a roll, a potion, a swing, a hit on a fighter and his death,
#   a spell, the hero's steps on its grass and his fall (the lost life's stinger) each sound at
#   their moment (coins chime in the pickups' run); on EscortPath an exploder's blast does, heard
#   from where it is, and a hog's charge;
# - the peak: Payit's entrance and fall cues, a crossbow's shot at its firing moment, and the boss
#   music that swells over the level's music while the fight runs;
# - the main menu's music and its buttons' taps, silenced by the settings' music switch; a level
#   played afterwards starts no music and none of the hero's sounds.
source "$(dirname "$0")/../../e2e.sh" "$@"
cd "$tmp"
run() {  # run NAME DATA SCENE FRAMES INPUT
    "$game" --headless --content content --data-dir "$2" --scene "$3" --frames "$4" --seed 1 \
      --clock 2026-03-01T10:00:00 --input "$5" --dump "$1.json" --dump-every 10 >"$1.log" 2>&1 ||
      { echo "FAILED: the $1 run"; cat "$1.log"; exit 1; }
}
key() { echo "{\"frame\": $1, \"key\": \"$2\", \"down\": true}, {\"frame\": $(($1 + 2)), \"key\": \"$2\", \"down\": false}"; }

cat >level.json <<JSON
[ $(key 60 R), $(key 120 Q), $(key 180 Space),
  {"frame": 300, "call": "Enemies/SwordFighter1", "method": "TakeDamage", "arg": 1000},
  $(key 360 1), {"frame": 420, "axis": "Vertical", "value": -1.0}, {"frame": 480, "axis": "Vertical", "value": 0},
  {"frame": 500, "call": "Hero", "method": "TakeDamage", "arg": 100000} ]
JSON
run level fresh TrainingGround 700 level.json
cat >blast.json <<JSON
[ {"frame": 200, "call": "Hog", "method": "ExitTargetingEvent"},
  {"frame": 240, "call": "Enemies/Exploder", "method": "ExitDamageEvent"} ]
JSON
run blast fresh-blast EscortPath 300 blast.json

cat >peak.json <<JSON
[ {"frame": 30, "call": "Payit", "method": "ExitWalk0Event"},
  {"frame": 60, "call": "Payit", "method": "ExitIntro"},
  {"frame": 100, "call": "CrossBow1/Bow", "method": "StartAction"},
  {"frame": 400, "call": "Payit", "method": "ExitJump1Event"} ]
JSON
run peak fresh-peak PayitPeak 420 peak.json

cat >menu.json <<JSON
[ {"frame": 60, "click": "MenuCanvas/SettingsButton"}, {"frame": 100, "click": "MenuCanvas/Settings/Music"},
  {"frame": 110, "click": "MenuCanvas/Settings/SaveButton"} ]
JSON
run menu quiet MainMenu 160 menu.json
cat >quiet.json <<JSON
[ $(key 60 R), $(key 120 Q), $(key 180 Space) ]
JSON
run quiet quiet TrainingGround 300 quiet.json

python3 - <<'PY'
from e2e import by_frame, check as check_text, done, errors

def check(name, ok, detail=""):
    return check_text(name, ok, str(detail))

def runs(name):
    at = by_frame(name + ".json")
    return at, at[max(at)]["audio"]

def started(audio, clip, after, before):
    """Whether `clip` was first started within (after, before]; frames count as the dump's do, so
    a sound an input file's call starts shows the frame before the call's."""
    s = audio["started"].get(clip)
    return s is not None and after < s["firstFrame"] <= before

def playing(snap, clip=None):
    return [p for p in snap["audio"]["playing"] if clip is None or p["clip"] == clip]

at, audio = runs("level")
music = playing(at[100], "MusicLevel")
check("the level's music loops from the start", music and music[0]["loop"] and music[0]["source"] == "Music", music)
spells = [c for c in ("SpellSlash", "SpellDash", "SpellSpin") if started(audio, c, 360, 400)]
check("the first spell sounds as its animation casts it", len(spells) == 1, audio["started"])
for clip, after, before in [("Roll", 60, 63), ("Potion", 119, 123), ("SwordSwing", 180, 220), ("HitFlesh", 299, 301),
                            ("FootstepGrass", 420, 450)]:
    check(f"{clip} sounds at its moment (after frame {after})", started(audio, clip, after, before),
          audio["started"].get(clip))
check("a step sounds every 24 physics steps while the hero runs", 2 <= audio["started"]["FootstepGrass"]["count"] <= 5,
      audio["started"].get("FootstepGrass"))
check("the lost life's stinger sounds once the hero has fallen", started(audio, "StingerLost", 500, 700),
      audio["started"].get("StingerLost"))
check("no error in the level run", not errors(at[700]), errors(at[700]))
at, audio = runs("blast")
for clip, after, before in [("HogCharge", 199, 200), ("Explosion", 239, 240)]:
    check(f"{clip} sounds at its moment (after frame {after})", started(audio, clip, after, before),
          audio["started"].get(clip))
blast = playing(at[250], "Explosion")
check("the blast is heard from where it is: fainter than at the camera, off to one side",
      blast and 0 < blast[0]["volume"] < 1 and blast[0]["pan"] != 0, blast)
music = playing(at[250], "MusicLevel")
check("the music is heard flat", music and music[0]["pan"] == 0, music)

at, audio = runs("peak")
for clip, after, before in [("BossIntro", 29, 30), ("Crossbow", 99 + 48, 99 + 50), ("BossDefeat", 399, 400)]:
    check(f"{clip} sounds at its moment (after frame {after})", started(audio, clip, after, before),
          audio["started"].get(clip))
volume = lambda snap, clip: next((p["volume"] for p in playing(snap, clip)), None)
check("before the fight the level's music plays and the boss music is silent",
      volume(at[50], "MusicLevel") == 0.4 and volume(at[50], "MusicBoss") == 0)
check("once the fight runs the boss music has swelled over the level's",
      volume(at[200], "MusicBoss") == 1 and volume(at[200], "MusicLevel") == 0,
      [volume(at[200], "MusicBoss"), volume(at[200], "MusicLevel")])

at, audio = runs("menu")
check("the main menu plays its music", playing(at[50], "MusicMenu"))
check("a button taps as it is clicked", started(audio, "UITap", 59, 60), audio["started"].get("UITap"))
check("the music switch, saved, silences it", not playing(at[120]) and not playing(at[160]), playing(at[160]))

at, audio = runs("quiet")
check("with the switch off a level plays nothing", all(not playing(s) for s in at.values()),
      [playing(s) for s in at.values() if playing(s)][:1])
check("nor starts the hero's sounds", not any(c in audio["started"] for c in ("Roll", "Potion", "SwordSwing")),
      audio["started"])
done()
PY
