# The props' level's crates and camera as a player meets them, keys pushed
# by the driver (tests/game/user), one game tic a frame, damage told
# (g_debugDamage). Four runs side by side, each in a folder of its own with
# its sound recorded: "push" walks into a crate; "hurl" stands before the
# hurler, who throws its crate at the player; "spot" watches the camera's
# spotlight sweep off the ring of barrels, unseen (notarget, the screens'
# views not drawn); "alert" stands in the camera's sweep, the camera's turn
# told every tenth of a second. The level's script tells where entities
# stand (props_watch). Only "spot" is looked at: the others draw nothing
# (r_skipBackEnd). A run's script is $tree/<name>.txt unless another is given.
props_run() {
  local name=$1 script=${2:-$tree/$1.txt}
  mkdir -p "$name/S" "$name/C" && ln -s "$tree/B" "$name/B"
  cd "$name" || exit 1
  wave_writer "$tree/$name/out.wav"
  ALSOFT_CONF="$tree/$name/alsoft.conf" window_limit=900 in_window +set r_multiSamples 0 +set r_aspectRatio 0 \
    +set com_fixedTic 1 +set net_allowCheats 1 +set developer 1 +set g_debugDamage 1 +map props "$script"
  echo "$status" > status
}
shot() { echo "console screenshot $1.tga"; echo "frames 3"; }
watch() { echo "console script \"props_watch(\$$1, 0)\""; echo "frames 1"; }
camera() { echo "console echo cam"; echo 'console script "sys.println(sys.getTime()); sys.println($cam1.getAngles())"'; }
{
  # From the start, facing east, a walk into crate1 two seconds long.
  echo "frames 30"; echo "console set r_skipBackEnd 1"; echo "console remove hurler1"; echo "console notarget"
  echo "frames 1"; watch crate1; echo "key 119 down"; echo "frames 120"; echo "key 119 up"; echo "frames 30"; watch crate1
} > push.txt
{
  # South of the hurler with nothing between: it sees the player and throws.
  echo "frames 30"; echo "console set r_skipBackEnd 1"; echo "console setviewpos 640 330 68 100"; echo "frames 1"
  echo 'console script "props_watch($crate_h, 2)"'; echo "frames 130"; echo "console echo thrown"; echo "frames 1"
} > hurl.txt
# The mixer plays the knock on the wall clock, which frames of a tic each
# outrun in a fast build: the hurl run's script ends (and the run quits) once
# the recording holds two seconds past the throw, the knock's start included.
hurl_heard() {
  cat "$tree/hurl.txt"
  wait_for_line "$tree/hurl/out.txt" "^thrown" "$hang" &&
    wait_for_sound "$tree/hurl/out.wav" "$(wave_size "$tree/hurl/out.wav")" 2 "$hang"
}
{
  # East over the ring, which the spotlight lights as the sweep begins and
  # has left once it turns south.
  echo "frames 30"; echo "console notarget"; echo "console set r_skipSubviews 1"; echo "frames 1"
  echo "console setviewpos 600 120 68 0"; echo "frames 3"; shot spot1; camera
  echo "frames 200"; shot spot2; camera
} | undrawn > spot.txt
{
  echo "frames 30"; echo "console set r_skipBackEnd 1"; echo "console setviewpos 690 110 68 90"; echo "frames 1"
  for _ in $(seq 40); do echo "frames 6"; camera; done
} > alert.txt
for name in push spot alert; do
  (props_run "$name") &
done
(props_run hurl <(hurl_heard)) &
wait
for name in push hurl spot alert; do
  cp "$name/out.txt" out.txt
  status=$(cat "$name/status")
  expect_status 0
done
# The thrown crate knocks on the floor: its tone is in the recording.
python3 "$support/wave_tone.py" find hurl/out.wav 1500 > tones.txt || fail "the crate's knock is not in the recording"
PYTHONPATH="$support" python3 - "$data/def/moveable.def" <<'PY' || fail "the crates do not move as they should"
import math, re, sys
from printed_vectors import watched
def lines_of(run):
    return [line.strip() for line in open(run + "/out.txt", errors="replace")]
push = lines_of("push")
# Walked into, crate1 goes east along the walk.
crate1 = watched(push, "crate1")
assert len(crate1) == 2, crate1
(x0, y0, _), (x1, y1, _) = crate1[0][1], crate1[1][1]
assert x1 > x0 + 16 and abs(y1 - y0) < 8, crate1
# The hurler's crate flies at the player, whose health drops by the
# crate's own damage, once.
damage = re.search(r'entityDef damage_moveable \{[^}]*"damage"\s+"(\d+)"', open(sys.argv[1]).read())
hurt = [l for l in lines_of("hurl") if l.startswith("client:")]
assert hurt == ["client:0 health:100 damage:%s armor:0" % damage.group(1)], hurt
flight = watched(lines_of("hurl"), "crate_h")
assert min(math.dist(p[:2], (640, 330)) for _, p in flight) < 100 < math.dist(flight[0][1][:2], (640, 330)), flight
PY
PYTHONPATH="$support" python3 - <<'PY' || fail "the camera's spotlight or alarm does not act as it should"
import re
from virtual_screen import load, box_on_screen, differ
def turns(run):
    """(time, yaw) of each turn of the camera the run told."""
    lines = [line.strip() for line in open(run + "/out.txt", errors="replace")]
    found = []
    for i, line in enumerate(lines):
        if line == "cam" and i + 2 < len(lines):
            found.append((float(lines[i + 1]), float(lines[i + 2].split()[1])))
    return lines, found
# The spotlight turned from the ring toward the south wall: the ring's
# light and shadows change, nothing else in sight does.
lines, spot = turns("spot")
assert len(spot) == 2 and spot[0][1] > -30 and spot[1][1] < -70, spot
assert "cam1: alert" not in lines, "a player not to be seen was seen"
s1, s2 = load("spot/S/brask/spot1.tga"), load("spot/S/brask/spot2.tga")
ring = box_on_screen((600, 120, 68), 0, (740, 40, 0), (860, 160, 48))
changed = differ(s1, s2, ring, 2)
assert changed > 50, (ring, changed)
assert differ(s1, s2, (0, 0, 640, 480), 2) < changed * 1.5, "more than the spotlight changed"
# Standing in the sweep: the camera stops on the player between two
# turns told, and raises the alarm a second later, between two more.
lines, alert = turns("alert")
told = [i for i, l in enumerate(lines) if l == "cam"]
raised = lines.index("cam1: alert")
alarm = (float(lines[max(i for i in told if i < raised) + 1]), float(lines[min(i for i in told if i > raised) + 1]))
moving = [t for (t, yaw), (_, after) in zip(alert, alert[1:]) if yaw != after and t < alarm[0]]
seen = (max(moving), min(t for t, _ in alert if t > max(moving)))
assert seen[0] + 0.9 <= alarm[0] and alarm[1] <= seen[1] + 1.1, (seen, alarm)
assert len({yaw for t, yaw in alert if seen[1] <= t <= alarm[1]}) == 1, alert
assert lines.count("cam1: alert") == 1, "the alarm went off more than once"
PY
