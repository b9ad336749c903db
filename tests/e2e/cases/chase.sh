# vorn1 in room B as a player meets it, the keys pushed by the driver
# (tests/game/user), one game tic a frame. W walks the player from before
# the doorway into trig_door: the door opens, the monster sees him through
# it and comes to him. Back at the start, the pillar between him and the
# doorway, the monster walks round the pillar to him. A console thread
# prints its origin every 0.25 s; a run without monsters gives the frames
# to compare, a run with ai_debugMove the route drawn on the floor. The
# monster spits and claws: the player is a god, and neither the HUD nor the
# hurt view tells the runs apart.
vorn1_number
# The schedule, its captures after the return to the start given; a
# second argument starts the thread that prints vorn1's origin.
chase_schedule() {
  [ -n "${2:-}" ] && echo 'console script "while (1) { sys.println($vorn1.getWorldOrigin()); sys.wait(0.25); }"'
  echo "frames 1"; echo "console god"; echo "console screenshot start.tga"; echo "frames 1"
  echo "console echo step2"; echo "console setviewpos 400 256 68 0"; echo "frames 1"
  echo "key 119 down"; echo "frames 31"; echo "key 119 up"; echo "frames 150"
  echo "console where"; echo "console screenshot arrive.tga"; echo "frames 1"
  echo "console echo step3"; echo "console setviewpos 64 256 68 0"
  for i in $(seq "$1"); do echo "frames 20"; echo "console screenshot walk$i.tga"; done
  echo "frames 1"; echo "console listMonsters"; echo "frames 2"
}
# The three runs side by side, each in its folder.
chase_run() {
  local name=$1
  shift
  apart "$name" +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 \
    +set developer 1 +set g_showHud 0 +set g_skipViewEffects 1 "$@" +map slice "$tree/$name.schedule"
}
chase_schedule 37 trail | undrawn > monsters.schedule
chase_schedule 37 | undrawn > empty.schedule
chase_schedule 3 | undrawn > route.schedule
chase_run monsters +set ai_debugScript "$num"
chase_run empty +set g_monsters 0
chase_run route +set ai_debugMove 1
wait
for name in route empty monsters; do
  apart_status "$name"
  expect_status 0
done
PYTHONPATH="$support" python3 - "$num" <<'PY' || fail "the monster does not chase the player round the pillar"
import re, sys
from virtual_screen import load, share_differing, green
num = sys.argv[1]
lines = [line.strip() for line in open("monsters/out.txt", errors="replace")]
step2, step3 = lines.index("step2"), lines.index("step3")
assert any(re.fullmatch(r"\d+: vorn1: State: ai_vorn::state_chase", l) for l in lines[:step3]), "no chase in step 2"
assert any(re.fullmatch(r"\d+: vorn1: Animstate: Legs_Walk", l) for l in lines[step3:]), "no walk after step 3"
head = lines.index("Num  EntityDef            Name", step3)
assert re.fullmatch(r"-+", lines[head + 1]), lines[head + 1]
assert re.fullmatch(num + r": monster_vorn +vorn1 +ai_vorn::state_chase  move: 1", lines[head + 2]), lines[head + 2]
assert lines[head + 3] == "...1 monsters", lines[head + 3]
# The origin trail.
trail = [tuple(map(float, l.split())) for l in lines if re.fullmatch(r"-?[\d.]+ -?[\d.]+ -?[\d.]+", l)]
assert len(trail) > 40, trail
crossings = [a[1] + (b[1] - a[1]) * (520 - a[0]) / (b[0] - a[0]) for a, b in zip(trail, trail[1:])
             if (a[0] - 520) * (b[0] - 520) < 0]
assert crossings and all(224 < y < 288 for y in crossings), crossings
assert not any(304 < x < 384 and 216 < y < 296 for x, y, _ in trail), "inside the pillar"
beside = [y > 256 for x, y, _ in trail if 300 < x < 390]
assert beside and (all(beside) or not any(beside)), trail
assert all(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5 <= 20 for a, b in zip(trail, trail[1:])), trail
last = trail[-1]
assert ((last[0] - 64) ** 2 + (last[1] - 256) ** 2) ** 0.5 < 80, last

def shot(run, name):
    return load(run + "/S/brask/" + name + ".tga")
# Step 2: the doorway (x 520, y 224-288, z 0-128) as the player's eye sees it.
eye = next(tuple(map(float, m.groups())) for l in lines[step2:step3]
           for m in [re.match(r"\((\S+) (\S+) (\S+)\)", l)] if m)
f = 520 - eye[0]
door = [int(320 - 320 * (288 - eye[1]) / f), int(240 - 320 * (128 - eye[2]) / f),
        int(320 - 320 * (224 - eye[1]) / f), int(240 - 320 * (0 - eye[2]) / f)]
door = [max(0, min(639 if i % 2 == 0 else 479, v)) for i, v in enumerate(door)]
assert share_differing(shot("monsters", "arrive"), shot("empty", "arrive"), door) > 0.05, door
# Arrived: the monster fills the view's centre below the horizon.
assert share_differing(shot("monsters", "walk37"), shot("empty", "walk37"), (280, 260, 360, 400)) > 0.5
# Walking: of two captures 20 frames apart (320 ms) where it shows, the one
# differs from the other where it is, never in the frame's corners. The
# captures from step 3 lie 320 ms apart, the walk running from its first
# animation state line after step 3 until the legs idle again.
times = [(int(m.group(1)), m.group(2)) for l in lines[step3:]
         for m in [re.fullmatch(r"(\d+): vorn1: Animstate: (Legs_\w+)", l)] if m]
walk_from = next(t for t, s in times if s == "Legs_Walk")
walk_to = next((t for t, s in times if s == "Legs_Idle" and t > walk_from), 1 << 30)
# The first pair where it shows above the floor before the player, where a
# spit's glow can lie: still far from him, its shadow falls short of the
# corners.
pair = None
for i in range(1, 37):
    if walk_from + 320 * (i + 1) + 100 > walk_to:
        break
    a = shot("monsters", "walk%d" % i)
    if share_differing(a, shot("empty", "walk%d" % i), (0, 0, 640, 360), 4) > 0.01:
        pair = (i, a, shot("monsters", "walk%d" % (i + 1)))
        break
assert pair, "the walking monster never shows"
i, a, b = pair
assert share_differing(a, b, (0, 0, 640, 360), 4) > 0.005, i
for x0, y0 in ((0, 0), (600, 0), (0, 440), (600, 440)):
    assert share_differing(a, b, (x0, y0, x0 + 40, y0 + 40), 1) == 0, (i, x0, y0)
# The route: green arrows on the floor beyond the pillar, none without it.
route, plain = shot("route", "walk3"), shot("monsters", "walk3")
added = sum(1 for x in range(0, 640, 2) for y in range(240, 480, 2) if green(route(x, y)) and not green(plain(x, y)))
assert added > 20, added
PY
