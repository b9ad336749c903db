# The props' level's claw as a script drives it, keys pushed by the driver
# (tests/game/user), one game tic a frame, the player flying still beside
# it: seen closed, opened by "setFingerAngle" (twice, held open), closed
# again; the first fingertip's place told open and closed. Then with
# af_showConstraints the claw opening once more: its weld to the world in
# red from the palm, each tendon in green from fingertip to palm. The HUD
# and the gun are hidden.
shot() { echo "console screenshot $1.tga"; echo "frames 3"; }
# Joint 3 of the claw's model is "tip1".
tip() { echo "console echo $1"; echo 'console script "sys.println($claw1.getJointPos(3))"'; echo "frames 1"; }
{
  echo "frames 30"; echo "console notarget"; echo "console noclip"; echo "frames 5"
  echo "console setviewpos 330 185 200 290"; echo "frames 90"; shot closed1; tip closed
  echo 'console script "$claw1.setFingerAngle(40)"'; echo "frames 100"; shot open1; echo "frames 20"; shot open2; tip open
  echo 'console script "$claw1.setFingerAngle(0)"'; echo "frames 100"; shot closed2; tip shut
  echo "console af_showConstraints 1"; echo 'console script "$claw1.setFingerAngle(20)"'; echo "frames 20"; shot drawn
} | undrawn > claw.txt
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +set g_showHud 0 +set ui_showGun 0 \
  +map props "$tree/claw.txt"
expect_status 0
PYTHONPATH="$support" python3 - <<'PY' || fail "the claw does not open and close, or its constraints are not drawn"
import glob, math
from printed_vectors import told
from virtual_screen import load, box_on_screen, differ, view_point
lines = [line.strip() for line in open("out.txt", errors="replace")]
shots = {name: load(glob.glob("S/*/" + name + ".tga")[0]) for name in ("closed1", "open1", "open2", "closed2", "drawn")}
eye, yaw = (330, 185, 200), 290
# The claw hangs from the ceiling at (360 100): its palm 16 square, its
# fingers 24 long from 7 out, opened 40 degrees 15 out further. Behind it
# the south wall east of the hanging chain's shadows.
claw = box_on_screen(eye, yaw, (330, 70, 200), (390, 130, 256))
opened = differ(shots["closed1"], shots["open1"], claw, 2)
assert opened > 10, opened
assert differ(shots["open1"], shots["open2"], claw, 2) == 0, differ(shots["open1"], shots["open2"], claw, 2)
assert differ(shots["closed1"], shots["closed2"], claw, 2) <= 2, differ(shots["closed1"], shots["closed2"], claw, 2)
# The first finger hangs on +x and opens outward: its tip from 367 to
# 367 + 24 sin 40, up by 24 (1 - cos 40).
closed, open_, shut = told(lines, "closed"), told(lines, "open"), told(lines, "shut")
assert abs(closed[0] - 367) < 0.5 and abs(closed[2] - 214) < 0.5, closed
assert abs(open_[0] - (367 + 24 * math.sin(math.radians(40)))) < 1, open_
assert abs(open_[2] - (214 + 24 * (1 - math.cos(math.radians(40))))) < 1, open_
assert abs(shut[0] - closed[0]) < 0.5 and abs(shut[2] - closed[2]) < 0.5, shut
# The drawn constraints, looked for within 3 points of where they lie.
image = shots["drawn"]
def near(x, y, z, test):
    sx, sy = view_point(eye, yaw, x, y, z)
    return any(test(image(sx + dx, sy + dy)) for dx in range(-3, 4) for dy in range(-3, 4))
red = lambda p: p[0] > 150 and p[1] < 90 and p[2] < 90
green = lambda p: p[1] > 150 and p[0] < 90 and p[2] < 90
# The weld: from the palm's middle (360 100 241) to the world's origin.
palm = (360, 100, 241)
missing = [f for f in (0.05, 0.1, 0.15, 0.2) if not near(*(c * (1 - f) for c in palm), red)]
assert not missing, missing
# Each tendon, a third of the way from its fingertip (20 steps towards 20
# degrees: 10 open) to the palm's middle.
for k, (ox, oy) in enumerate(((1, 0), (0, 1), (-1, 0), (0, -1))):
    s = 7 + 24 * math.sin(math.radians(10))
    tip = (360 + s * ox, 100 + s * oy, 214 + 24 * (1 - math.cos(math.radians(10))))
    point = [t + (p - t) / 3 for t, p in zip(tip, (360, 100, 244))]
    assert near(*point, green), (k + 1, point)
PY
