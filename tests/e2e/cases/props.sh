# The props' level as a player meets it, keys and mouse pushed by the driver
# (tests/game/user), one game tic a frame, damage told (g_debugDamage). Three
# runs side by side, each in a folder of its own with its sound recorded:
# "world" watches the spline lift, the periodic movers, the force field and
# the earthquake; "breaks" breaks the pane and sets off the ring of barrels
# with one shot; "arms" kills the burning barrel, then fires the seeker, the
# Nova and the spirit orb at vorns; "screen" looks at the camera's screen. The level's script tells where entities
# stand (props_watch).
props_run() {
  local name=$1
  mkdir -p "$name/S" "$name/C" && ln -s "$tree/B" "$name/B"
  cd "$name" || exit 1
  wave_writer "$tree/$name/out.wav"
  ALSOFT_CONF="$tree/$name/alsoft.conf" window_limit=900 in_window +set r_multiSamples 0 +set r_aspectRatio 0 \
    +set com_fixedTic 1 +set net_allowCheats 1 +set developer 1 +set g_debugDamage 1 +map props "$tree/$name.txt"
  echo "$status" > status
}
# The moveables settle and the monsters of the level stay blind.
settle() { echo "frames 30"; echo "console notarget"; echo "frames 1"; }
shoot() { echo "button 1 down"; echo "frames 2"; echo "button 1 up"; }
shot() { echo "console screenshot $1.tga"; echo "frames 3"; }
# The ring of barrels from the west, the view turned down onto it by the
# mouse.
look_at_ring() { echo "console setviewpos 690 100 68 0"; echo "frames 5"; echo "motion 0 182"; echo "frames 10"; }
{
  settle
  # The lift on its quarter circle and the bobber, told every half second;
  # the rotater and the pendulum seen from the frame's east half a second apart.
  echo "console trigger lift_spline"; echo 'console script "props_watch($bobber1, 4.1)"'
  echo "console setviewpos 770 256 68 90"; echo "frames 10"; shot movers1; echo "frames 28"; shot movers2
  # The field switched on under its crate.
  echo 'console script "props_watch($crate_f, 0)"'; echo "console trigger field1"; echo "frames 30"
  echo 'console script "props_watch($crate_f, 0)"'
  # The player stands still through the lift's run, then through the quake.
  echo "console setviewpos 250 100 68 180"; echo "frames 200"; shot still1; shot still2
  # The shake follows the rumble's loudness, which the mixer plays on the
  # wall clock: a busy machine may start it a few frames late.
  echo "console trigger quake1"; echo "frames 5"; shot quake1; echo "frames 15"; shot quake2; echo "frames 25"
  shot quake3; echo "console echo quake"; echo "frames 60"
} | undrawn > world.txt
{
  settle
  echo "console give weapon_pulse"; echo "frames 90"
  # The pane across the frame, shot at its middle from the west; six
  # seconds later its fallen shards are gone.
  echo "console setviewpos 600 256 68 0"; echo "frames 10"; shot pane
  shoot; echo "frames 20"; shot holed; echo "frames 375"; shot hole; echo "console listEntities"; echo "frames 1"
  # The ring from the west, looking down at it; one shot at the first barrel.
  look_at_ring; shot ring
  echo "console echo ring shot"; shoot; echo "frames 150"
  # The blasts pushed the player: the same view again for the burns, its
  # pitch told by the script.
  look_at_ring; echo "console echo burnt view"; echo 'console script "sys.println($player1.getViewAngles())"'
  echo "frames 1"; shot burnt
} | undrawn > breaks.txt
{
  # The burning barrel of the ring killed: it burns 3 s, then its blast
  # sets off the other four. Told, not looked at: nothing is drawn.
  settle; echo "console set r_skipBackEnd 1"
  echo "console damage xbarrel3 100"; echo "frames 260"
  # The hurler removed, the vorns spawned one at a time are the player's
  # only enemies. A vorn north of the player, who fires the seeker 25
  # degrees east of it; the views east of the pane keep the camera's screen
  # out of sight.
  echo "console remove hurler1"; echo "console notarget"; echo "console give weapon_seeker"; echo "frames 90"
  echo 'console spawn monster_vorn name v_seek origin "740 240 1" angle 270'; echo "frames 30"
  echo "console setviewpos 740 30 68 65"; echo "frames 3"; echo "console echo seeker fired"; shoot; echo "frames 120"
  echo "console remove v_seek"; echo "console notarget"
  # The Nova thrown at a second vorn, which stands unaware of the player,
  # lashing it as it comes.
  echo "console give weapon_nova"; echo "frames 90"
  echo 'console spawn monster_vorn name v_nova origin "740 300 1" angle 270'; echo "frames 30"
  echo "console setviewpos 740 30 68 90"; echo "frames 3"; echo "console echo nova fired"; shoot
  echo "frames 200"; echo "console remove v_nova"
  # The spirit orb at a third, which it kills before it comes back.
  echo "console give weapon_spiritorb"; echo "frames 90"
  echo 'console spawn monster_vorn name v_orb origin "740 240 1" angle 270'; echo "frames 30"
  echo "console setviewpos 740 30 68 90"; echo "frames 3"; echo "console echo orb fired"; shoot; echo "frames 700"
  echo "console listEntities"; echo "frames 1"
} > arms.txt
{
  # The camera's screen seen from the doorway's south-east as the camera
  # sweeps into room B, then once more with no subviews drawn.
  settle
  echo "console setviewpos 580 200 68 225"; echo "frames 3"; shot screen1; echo "frames 60"; shot screen2
  echo "console set r_skipSubviews 1"; echo "frames 3"; shot screen_plain
} | undrawn > screen.txt
for name in world breaks arms screen; do
  (props_run "$name") &
done
wait
for name in world breaks arms screen; do
  cp "$name/out.txt" out.txt
  status=$(cat "$name/status")
  expect_status 0
done
PYTHONPATH="$support" python3 - <<'PY' || fail "the movers, the field or the quake do not act as they should"
import math, re
from virtual_screen import load, box_on_screen, differ
from printed_vectors import watched
def lines_of(run):
    return [line.strip() for line in open(run + "/out.txt", errors="replace")]
def shot(run, name):
    return load(run + "/S/brask/" + name + ".tga")
world = lines_of("world")
# The lift: every point on the quarter circle of radius 128 about (128 300)
# at 128 high, from (256 300) to (128 428), reached after the 4 s and held.
lift = watched(world, "lift_spline")
assert len(lift) >= 9, lift
for t, (x, y, z) in lift:
    assert abs(math.hypot(x - 128, y - 300) - 128) < 1 and abs(z - 128) < 0.01 and x >= 127 and y >= 299, (t, x, y, z)
start = lift[0][0]
moving = [t for t, p in lift if math.dist(p, (128, 428, 128)) > 0.5]
arrived = [t for t, p in lift if math.dist(p, (128, 428, 128)) <= 0.5]
assert moving and arrived and max(moving) < min(arrived), lift
assert 3.9 <= min(arrived) - start <= 4.6 and max(moving) - start >= 3.4, lift
# The bobber: 45.25 up and down about 48 (its 64 a second for a quarter
# period of 1 s), a period of 4 s from the level's start.
bob = watched(world, "bobber1")
assert len(bob) >= 8, bob
for t, (x, y, z) in bob:
    want = 48 + 64 * math.sqrt(0.5) * math.sin(math.pi / 2 * t)
    assert abs(z - want) < 1.5, (t, z, want)
# The rotater's and the pendulum's rectangles change in half a second.
eye = (770, 256, 68)
m1, m2 = shot("world", "movers1"), shot("world", "movers2")
rotater = box_on_screen(eye, 90, (648, 408, 44), (712, 472, 52))
pendulum = box_on_screen(eye, 90, (780, 420, 100), (820, 460, 240))
assert differ(m1, m2, rotater, 2) > 10, differ(m1, m2, rotater, 2)
assert differ(m1, m2, pendulum, 2) > 10, differ(m1, m2, pendulum, 2)
# The field lifts its crate.
field = watched(world, "crate_f")
assert len(field) == 2 and field[1][1][2] > field[0][1][2] + 32, field
# Still, the view holds; the quake shakes it.
still1, still2 = shot("world", "still1"), shot("world", "still2")
whole = (0, 60, 640, 480)
assert differ(still1, still2, whole, 4) == 0, differ(still1, still2, whole, 4)
shaken = [differ(still1, shot("world", "quake%d" % n), whole, 4) for n in (1, 2, 3)]
assert max(shaken) > 100, shaken
PY
# The quake's rumble plays once it is triggered.
python3 "$support/wave_tone.py" find world/out.wav 2950 > tones.txt || fail "the quake's rumble is not in the recording"
# The pane and the ring of barrels.
PYTHONPATH="$support" python3 - <<'PY' || fail "the pane or the barrels do not break as they should"
import math, re
from virtual_screen import load, region, differ, view_point
lines = [line.strip() for line in open("breaks/out.txt", errors="replace")]
shot = {name: load("breaks/S/brask/" + name + ".tga") for name in ("pane", "holed", "hole", "ring", "burnt")}
# The pane tints what lies behind it; the shot at its middle breaks shards
# there and marks it; six seconds on the far wall shows untinted through
# the hole, and the pane, most of it whole, is still listed.
middle = (296, 216, 344, 264)
def tinted(image):
    return sum(1 for r, g, b in region(image, *middle, step=2) if g > r + 12 and g > b + 4) / len(region(image, *middle, step=2))
broken = [int(m.group(1)) for m in (re.fullmatch(r"glass1: (\d+) shards broken, \d+ fall loose", l) for l in lines) if m]
assert broken and broken[0] > 0, broken
assert tinted(shot["pane"]) > 0.9, tinted(shot["pane"])
assert differ(shot["pane"], shot["holed"], middle, 2) > 10, differ(shot["pane"], shot["holed"], middle, 2)
assert tinted(shot["hole"]) < tinted(shot["pane"]) - 0.2, (tinted(shot["hole"]), tinted(shot["pane"]))
assert any(l.endswith("axBrittleFracture    glass1") for l in lines), "the pane is gone"
# One shot sets off the ring: each barrel explodes once, the one shot
# first, the others by the blasts 400 ms after.
after = lines[lines.index("ring shot"):]
explosions = [(m.group(1), int(m.group(2))) for m in (re.fullmatch(r"(xbarrel\d): explode at (\d+)", l) for l in after) if m]
names = [n for n, _ in explosions]
assert sorted(names) == ["xbarrel%d" % k for k in range(1, 6)] and names[0] == "xbarrel1", explosions
first = explosions[0][1]
assert all((t - first) % 400 == 0 and t - first <= 1600 for _, t in explosions), explosions
# Where each barrel stood the floor is burnt black, where the floor
# beyond the blasts is as lit as before. The view's pitch is the one the
# script told.
view = lines[lines.index("burnt view") + 1:]
pitch = next(float(m.group(1)) for m in (re.fullmatch(r"\(?(-?[\d.]+)[ ,]+-?[\d.]+[ ,]+-?[\d.]+\)?", l) for l in view) if m)
eye = (690.0, 100.0, 68.0)
def floor_brightness(image, x, y):
    sx, sy = view_point(eye, 0, x, y, 0, pitch)
    pixels = region(image, int(sx) - 6, int(sy) - 6, int(sx) + 6, int(sy) + 6, 2)
    return sum(map(sum, pixels)) / len(pixels)
radius = 24 / math.sin(math.pi / 5)
# (The barrel shot is knocked on before it bursts: one of the five may
# burn the floor a little off its place.)
stood = [(800 + radius * math.cos(a), 100 + radius * math.sin(a)) for a in (math.pi + 2 * math.pi * k / 5 for k in range(5))]
burnt = [floor_brightness(shot["burnt"], *point) for point in stood]
assert sum(1 for b in burnt if b < 60) >= 4, (pitch, burnt)
beyond = (740, 30)
assert floor_brightness(shot["burnt"], *beyond) > 200, floor_brightness(shot["burnt"], *beyond)
PY
# The burning barrel, the seeker, the Nova and the spirit orb.
PYTHONPATH="$support" python3 - <<'PY' || fail "the burning barrel or the second weapons do not act as they should"
import re
lines = [line.strip() for line in open("arms/out.txt", errors="replace")]
def times(pattern):
    return [int(m.group(1)) for m in (re.fullmatch(pattern, l) for l in lines) if m]
# Killed, the burning barrel burns 3 s (to the next tic), then the ring
# goes up from it.
burn, boom = times(r"xbarrel3: burn at (\d+)"), times(r"xbarrel3: explode at (\d+)")
assert len(burn) == 1 and len(boom) == 1 and 3000 <= boom[0] - burn[0] < 3017, (burn, boom)
for k in (1, 2, 4, 5):
    assert len(times(r"xbarrel%d: explode at (\d+)" % k)) == 1, k
# The seeker's missile, fired 25 degrees off, turns onto the vorn and hits.
assert times(r"v_seek: health:-?\d+ damage:\d+ damage_seeker at (\d+)"), "the seeker missed"
# The Nova's beams hurt the vorn every 333 ms (to the next tic) while it
# flies, before the ball itself strikes.
beams = times(r"v_nova: health:-?\d+ damage:\d+ damage_nova_beam at (\d+)")
struck = times(r"v_nova: health:-?\d+ damage:\d+ damage_nova at (\d+)")
assert len(beams) >= 3 and len(struck) == 1 and max(beams) < struck[0], (beams, struck)
assert all(333 <= b - a < 350 for a, b in zip(beams, beams[1:])), beams
# The orb kills its vorn, which gives a soul back, and it is gone at last.
assert times(r"v_orb: health:-?\d+ damage:\d+ damage_spiritorb at (\d+)"), "the orb did not kill"
assert any(re.fullmatch(r"player1: soul \d of 3", l) for l in lines[[l for l in lines].index("orb fired"):]), "no soul"
assert not any("projectile_spiritorb" in l for l in lines[-200:] if "axSpiritOrbMissile" in l), "the orb stays"
PY
# The camera's screen shows what the camera sees: a picture the plain
# stage does not show, and one that follows the sweep.
PYTHONPATH="$support" python3 - <<'PY' || fail "the camera's screen does not show its view"
from virtual_screen import load, box_on_screen, differ
shot = {name: load("screen/S/brask/" + name + ".tga") for name in ("screen1", "screen2", "screen_plain")}
x0, y0, x1, y1 = box_on_screen((580, 200, 68), 225, (536, 72, 48), (536, 168, 112))
face = (x0 + 6, y0 + 6, x1 - 6, y1 - 6)
points = len(range(face[1], face[3], 2)) * len(range(face[0], face[2], 2))
shown = differ(shot["screen1"], shot["screen_plain"], face, 2)
assert shown > points // 2, (face, shown, points)
swept = differ(shot["screen1"], shot["screen2"], face, 2)
assert swept > points // 10, (face, swept, points)
PY
