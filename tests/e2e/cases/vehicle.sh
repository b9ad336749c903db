# The buggy in the props' level as a player drives it, keys pushed by the
# driver (tests/game/user), one game tic a frame: with the pulse rifle in
# hand he walks north up to it looking down at it and V (impulse 40) takes
# him in; "where" then tells the eyes joint's place; W drives it east, A
# and D steer it left and right; V again lets him out and the buggy comes
# to rest. He and his weapon are hidden while he drives and seen again once
# out. The game saved while he drives and loaded once he has left has him
# in the seat where he was, driving on. The script tells the buggy's place
# and turn after each step. The view is captured in the seat and after the
# drive: it went along with the buggy.
press() { echo "key $1 down"; echo "frames $2"; echo "key $1 up"; echo "frames 2"; }
tell() {
  echo "console echo $1"; echo 'console script "sys.println($buggy1.getOrigin())"'
  echo "console echo $1 turn"; echo 'console script "sys.println($buggy1.getAngles())"'
  echo "console echo $1 view"; echo "console where"; echo "frames 1"
}
# Whether the player and his weapon are hidden.
hidden() {
  echo "console echo hidden $1"; echo 'console script "sys.println($player1.isHidden())"'
  echo 'console script "sys.println($player1.getWeaponEntity().isHidden())"'; echo "frames 1"
}
shot() { echo "console screenshot $1.tga"; echo "frames 3"; }
{
  echo "frames 30"; echo "console notarget"; echo "console give weapon_pulse"; echo "frames 90"
  echo "console setviewpos 60 250 68 90"; echo "frames 5"; echo "motion 0 220"; echo "frames 5"
  press 119 30; tell parked
  press 118 1; echo "frames 60"; tell seated; hidden seated; shot seat
  # W held: the buggy told every half second.
  echo "key 119 down"; echo "frames 30"; tell driven1; echo "frames 29"; tell driven2; echo "key 119 up"; echo "frames 2"
  shot drove
  # Saved while he drives, loaded once he has left.
  echo "console saveGame drive"; tell saved; echo "frames 1"
  echo "key 119 down"; press 97 20; echo "key 119 up"; tell left
  echo "key 119 down"; press 100 35; echo "key 119 up"; tell right
  press 118 1; echo "frames 10"; hidden out; echo "frames 600"; tell rest1; echo "frames 60"; tell rest2
  echo "console loadGame drive"; tell loaded; hidden loaded
  echo "key 119 down"; echo "frames 30"; echo "key 119 up"; tell reloaded
} | undrawn > drive.txt
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +set g_showHud 0 +set ui_showGun 0 \
  +map props "$tree/drive.txt"
expect_status 0
PYTHONPATH="$support" python3 - <<'PY' || fail "the buggy does not drive as it should"
import glob, math, re
from printed_vectors import told as vector
from virtual_screen import load, differ
lines = [line.strip() for line in open("out.txt", errors="replace")]
def told(name):
    """The buggy's origin and angles the script printed after the name was
    echoed, and the view's place "where" printed: "(x y z) yaw"."""
    where = lines[lines.index(name + " view") + 1].rsplit(" ", 1)[0]
    return vector(lines, name), vector(lines, name + " turn"), tuple(map(float, where.strip("()").split()))
turn = lambda a: (a + 180) % 360 - 180
def hidden(name):
    """Whether the player and his weapon were hidden, as told after the name."""
    told = [line for line in lines[lines.index("hidden " + name) + 1:] if re.fullmatch(r"-?[\d.]+", line)][:2]
    return tuple(float(t) != 0 for t in told)
# The driver and his weapon are hidden while he drives, seen again once out.
assert hidden("seated") == (True, True), hidden("seated")
assert hidden("out") == (False, False), hidden("out")
# The script tells the chassis body's place, 32 over the model's origin.
# Parked where the level put it.
origin, angles, view = told("parked")
assert math.dist(origin[:2], (60, 376)) < 1, origin
# On its four springs: each carries a quarter of the buggy's 300 at the
# level's gravity of 1066 by 200 c^2, so the wheels' joints (16 below the
# chassis body) stand the travel down of 20 plus the wheel's 16, less c, over
# the floor.
rest = 20 + 16 - math.sqrt(300 * 1066 / 4 / 200) + 16
assert abs(origin[2] - rest) < 1, (origin, rest)
# In the seat the view stands at the eyes joint, 24 over the chassis body
# and 12 behind it.
origin, angles, view = told("seated")
yaw = math.radians(angles[1])
eyes = (origin[0] - 12 * math.cos(yaw), origin[1] - 12 * math.sin(yaw), origin[2] + 24)
assert math.dist(view, eyes) < 2, (view, eyes)
# W drives it east, half a second after half a second further along x, the
# view going along at its eyes.
last = origin
for name in ("driven1", "driven2"):
    driven, angles, view = told(name)
    assert driven[0] - last[0] > 24 and abs(driven[1] - origin[1]) < 8, (name, last, driven)
    assert abs(turn(angles[1])) < 5, (name, angles)
    assert math.dist(view, (driven[0] - 12, driven[1], driven[2] + 24)) < 4, (name, view, driven)
    last = driven
shots = {name: load(glob.glob("S/*/" + name + ".tga")[0]) for name in ("seat", "drove")}
assert differ(shots["seat"], shots["drove"], (0, 0, 640, 480), 8) > 100, differ(shots["seat"], shots["drove"], (0, 0, 640, 480), 8)
# A turns it left, D to the right: the yaw changes sign with the key.
_, left, _ = told("left")
_, right, _ = told("right")
assert turn(left[1]) > 5, left
assert turn(right[1]) < 0, (left, right)
# Out of it, the buggy rests: a second apart in the same place.
rest1, angles1, view1 = told("rest1")
rest2, angles2, view2 = told("rest2")
assert math.dist(rest1, rest2) < 0.05 and abs(turn(angles1[1] - angles2[1])) < 0.05, (rest1, rest2, angles1, angles2)
# Loaded, he sits in it where it was saved and drives on.
saved, _, _ = told("saved")
loaded, angles, view = told("loaded")
assert math.dist(saved, loaded) < 2, (saved, loaded)
assert hidden("loaded") == (True, True), hidden("loaded")
assert math.dist(view, (loaded[0] - 12, loaded[1], loaded[2] + 24)) < 4, (view, loaded)
reloaded, _, _ = told("reloaded")
assert reloaded[0] - loaded[0] > 24, (loaded, reloaded)

PY
