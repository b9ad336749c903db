# vorn1 fought as a player meets it, keys and mouse pushed by the driver
# (tests/game/user), one game tic a frame, the HUD and the hurt view on;
# fight_schedule.sh says what the player does. OpenAL Soft's wave writer
# records the fight. A run without monsters gives the frames to compare,
# and a second run the same lines at the same times. The setviewpos of the
# schedule put the player where he stands in every run, so that the frames
# of the runs meet again. The pulse shots' smoking debris drift for 4.5 s:
# the ragdoll is looked at 5 s after death, at rest.
vorn1_number
"$support/../e2e/fight_schedule.sh" > schedule.txt || fail "no schedule"
# The walk to the fight and the rest after it run undrawn between
# captures; the fight itself is drawn frame by frame as before, so that
# its sounds play out against game time as they did.
{ sed '/^console echo step3$/q' schedule.txt | undrawn
  sed -n '/^console echo step3$/,/^# rest/p' schedule.txt | sed '1d'
  sed -n '/^# rest/,$p' schedule.txt | sed '1d' | undrawn; } > fight.txt
# The second run ends as the fight does, at "# rest"; the run without the
# monster before its drop.
sed '/^# rest/q' fight.txt > again.txt
sed '/^# drop/q' fight.txt > empty.txt
# The three runs side by side, each in its folder, each with the wave
# writer as its sound device; only the fight's recording is kept (a run
# under load records minutes of sound: three such fill a tight disk).
fight_run() {
  local name=$1 schedule=$2
  shift 2
  if [ "$name" = monsters ]; then
    wave_writer "$tree/$name/out.wav" "$name.alsoft.conf"
  else
    wave_writer /dev/null "$name.alsoft.conf"
  fi
  ALSOFT_CONF="$tree/$name.alsoft.conf" apart "$name" +set r_multiSamples 0 +set r_aspectRatio 0 \
    +set com_fixedTic 1 +set net_allowCheats 1 +set developer 1 +set g_debugDamage 1 "$@" +map slice "$tree/$schedule"
}
fight_run monsters fight.txt +set ai_debugScript "$num"
fight_run again again.txt +set ai_debugScript "$num"
fight_run empty empty.txt +set g_monsters 0
wait
for name in again empty monsters; do
  apart_status "$name"
  expect_status 0
done
PYTHONPATH="$support" python3 - "$num" <<'PY' || fail "the fight does not play as it should"
import re, sys
from virtual_screen import load, region, differ
num = sys.argv[1]
def lines_of(name):
    return [line.strip() for line in open(name + "/out.txt", errors="replace")]
lines = lines_of("monsters")
def at(pattern, start=0):
    """The index of the first line from start matching the pattern."""
    return next(i for i in range(start, len(lines)) if re.fullmatch(pattern, lines[i]))
def shot(run, name):
    return load(run + "/S/brask/" + name + ".tga")
step2, step3 = lines.index("step2"), lines.index("step3")
# The pickups: the rifle and its 20 cells with the two packs' 10 each; the
# view model rises into the lower right of the view.
assert "weapon_pulse" in lines[:step2] and "40" in lines[:step2], "the rifle or the cells were not picked up"
model = (400, 300, 620, 420)
assert differ(shot("monsters", "start"), shot("monsters", "held"), model) > 40
# The door opens and the monster, seeing the player, chases him.
chase = at(r"\d+: vorn1: State: ai_vorn::state_chase", step2)
assert chase < step3, "no chase before the player backs off"
# A spit, then the player hurt by it; a claw, then the player hurt by it.
spit = at(r"\d+: vorn1: Animstate: Torso_RangeAttack", chase)
hurt = at(r"client:0 health:\d+ damage:8 armor:\d+", spit)
first = at(r"client:0 health:\d+ damage:\d+ armor:\d+")
assert first == hurt, ("hurt before the spit struck", lines[first])
claw = at(r"\d+: vorn1: Animstate: Torso_Melee", chase)
at(r"client:0 health:\d+ damage:12 armor:\d+", claw)
# The hurt view: the spit's blob, drawn 0 to 32 of the virtual screen's
# units off its top left corner, reddens the view's corner.
def red(image):
    return sum(1 for p in region(image, 0, 0, 224, 224, 2) if p[0] > 80 and p[0] > 2 * max(p[1], p[2]))
captures = [(i, m.group(1)) for i, l in enumerate(lines) for m in [re.fullmatch(r"Wrote (fight\d+)\.tga", l)] if m]
before = [c for i, c in captures if i < hurt][-1]
after = next(c for i, c in captures if i > hurt)
assert red(shot("monsters", after)) > red(shot("monsters", before)) + 200, \
    (before, after, red(shot("monsters", before)), red(shot("monsters", after)))
# Hits make it flinch; it dies, and the list shows it dead.
at(r"\d+: vorn1: Animstate: Torso_Pain", chase)
killed = at(r"\d+: vorn1: State: ai_vorn::state_Killed", chase)
head = lines.index("Num  EntityDef            Name", killed)
assert re.fullmatch(num + r": monster_vorn +vorn1 +ai_vorn::state_Killed  move: 1", lines[head + 2]), lines[head + 2]
assert lines[head + 3] == "...1 monsters", lines[head + 3]
# The ragdoll, where the frames differ from those without the monster,
# away from the view model, the HUD and the cross-hair, where the shots of
# the run without it burn the door. Capture fightN is taken N frames of 16 ms
# after the time printed at step 3.
start = next(float(l) for l in lines[step3:] if re.fullmatch(r"\d+\.\d+", l))
death = int(lines[killed].split(":")[0])
def monster(name):
    a, b = shot("monsters", name), shot("empty", name)
    return {(x, y) for x in range(0, 640, 2) for y in range(0, 480, 2)
            if not (x >= 360 and y >= 270) and not (y >= 440 and not 160 <= x < 360)
            and not (288 <= x < 352 and 200 <= y < 264)
            and sum(abs(u - v) for u, v in zip(a(x, y), b(x, y))) > 30}
def top(points):
    """The first row with a few of the points: its upper edge."""
    rows = {}
    for _, y in points:
        rows[y] = rows.get(y, 0) + 1
    return min(y for y, n in rows.items() if n >= 3)
last = [c for i, c in captures if i < killed][-1]
rest = {int(m.group(1)): int(m.group(2)) for l in lines for m in [re.fullmatch(r"rest(\d) (\d+)", l)] if m}
rest_at = round(start * 1000) + 16 * rest[1]
assert death + 4600 <= rest_at <= death + 6000 and rest[2] - rest[1] == 64, (death, rest_at, rest)
standing, lying = monster(last), monster("rest1")
# Standing 72 tall its top is above the eye's horizon; lying under 24, below.
assert top(standing) < 240 < top(lying), (last, top(standing), top(lying))
# At rest: a second later the same within it, away from the view model,
# whose idle sway the run without the monster shows.
def changes(run):
    a, b = shot(run, "rest1"), shot(run, "rest2")
    return {(x, y) for x, y in lying if max(abs(u - v) for u, v in zip(a(x, y), b(x, y))) > 2}
sway = {(x + dx, y + dy) for x, y in changes("empty") for dx in (-4, -2, 0, 2, 4) for dy in (-4, -2, 0, 2, 4)}
moved = sorted(changes("monsters") - sway)
assert len(lying) > 50 and not moved, (len(lying), moved[:10])
# vorn1's cells fall to the floor and lie still there a second later; the
# player walking over them takes their 15 cells.
drop = lines.index("drop", killed)
still, later = [l for l in lines[drop:] if re.fullmatch(r"-?[\d.]+ -?[\d.]+ -?[\d.]+", l)][:2]
before, after = [l for l in lines[drop:] if re.fullmatch(r"\d+", l)][:2]
assert still == later and abs(float(still.split()[2])) < 1, (still, later)
assert int(after) == int(before) + 15, (before, after)
# The same lines at the same times in a second run.
def traced(name):
    return [l for l in lines_of(name) if re.fullmatch(r"\d+: .*|client:\d+ health:.*", l)]
again = traced("again")
assert any("State: ai_vorn::state_Killed" in l for l in again) and traced("monsters")[:len(again)] == again, \
    "a second run fights otherwise"
PY
# The spit's launch, the claw's hit, the pain cries and the death cry, the
# last after the others.
python3 "$support/wave_tone.py" find monsters/out.wav 3350 3950 440 330 5300 > tones.txt || fail "a tone of the fight is missing"
python3 - tones.txt <<'PY' || fail "the death cry does not come last"
import sys
spans = {}
for line in open(sys.argv[1]):
    hz, _, runs = line.partition(" Hz: ")
    spans[float(hz)] = [tuple(map(float, r.split("-"))) for r in runs.split()]
# Every one of them is a steady tone of 0.2 s or more; sweeps, and the
# noise of shots mixed loud, pass a frequency in a window or two.
def steady(hz, seconds):
    return [s for s in spans[hz] if s[1] - s[0] >= seconds]
pains = steady(440, 0.3) + steady(330, 0.3)
attacks = steady(3350, 0.1) + steady(3950, 0.1)
deaths = steady(5300, 0.5)
assert pains and attacks and deaths, spans
assert all(s[0] < deaths[0][0] for s in attacks + pains), spans
PY
