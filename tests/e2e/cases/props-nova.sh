# The Nova's beams seen from the side, keys pushed by the driver
# (tests/game/user), one game tic a frame: in room A of the props' level a
# vorn stands before the pillar, unaware of the player (notarget), who
# fires the Nova at it from the west wall; a second later the view from the
# north looks across the ball's flight. The level's script tells the game
# time and where the vorn stands.
mkdir -p nova/S nova/C && ln -s "$tree/B" nova/B
shoot() { echo "button 1 down"; echo "frames 2"; echo "button 1 up"; }
shot() { echo "console screenshot $1.tga"; echo "frames 3"; }
now() { echo "console echo $1"; echo 'console script "sys.println(sys.getTime()); sys.println($v_nova.getWorldOrigin())"'; echo "frames 1"; }
side() { echo "console setviewpos 170 420 68 270"; echo "frames 3"; }
{
  echo "frames 30"; echo "console remove hurler1"; echo "console notarget"; echo "console give weapon_nova"; echo "frames 90"
  echo 'console spawn monster_vorn name v_nova origin "290 256 1" angle 180'; echo "frames 30"
  side; echo "frames 5"; shot empty
  echo "console setviewpos 40 256 68 0"; echo "frames 3"; now fired; shoot; echo "frames 60"
  side; now beams; shot beams
  # The ball has burst on the vorn and its beams are gone with it.
  echo "frames 300"; now gone; shot gone
} | undrawn > nova.txt
cd nova || exit 1
window_limit=900 in_window +set r_multiSamples 0 +set r_aspectRatio 0 \
  +set com_fixedTic 1 +set net_allowCheats 1 +set developer 1 +set g_debugDamage 1 +map props "$tree/nova.txt"
expect_status 0
grep -aq "^v_nova: health:-\?[0-9]* damage:[0-9]* damage_nova_beam" out.txt || fail "the beams never hurt the vorn"
PYTHONPATH="$support" python3 - <<'PY' || fail "the Nova's beams are not drawn from the ball to the vorn"
from virtual_screen import load, view_point
lines = [line.strip() for line in open("out.txt", errors="replace")]
def told(name):
    """The game time and the vorn's origin the run told after the name."""
    i = lines.index(name)
    return float(lines[i + 1]), tuple(map(float, lines[i + 2].split()))
fired, _ = told("fired")
seen, vorn = told("beams")
# The ball leaves the muzzle, two units ahead of the eye, at 120 units a
# second; its beam ends at the middle of the vorn's 72-unit box.
ball = (42 + 120 * (seen - fired), 256, 67.7)
end = (vorn[0], vorn[1], vorn[2] + 36)
eye = (170, 420, 68)
empty, beams, gone = load("S/brask/empty.tga"), load("S/brask/beams.tga"), load("S/brask/gone.tga")
def lit(capture, dy):
    """The share of points along the middle half of the beam's line, moved
    dy down the screen, that are brighter in green and blue than before the
    shot, as the beam's added cyan makes them."""
    points = [view_point(eye, 270, *(b + k / 20 * (e - b) for b, e in zip(ball, end))) for k in range(5, 16)]
    brighter = [(x, y + dy) for x, y in points
                if all(q - p > 60 for p, q in zip(empty(x, y + dy)[1:], capture(x, y + dy)[1:]))]
    return len(brighter) / len(points)
assert lit(beams, 0) > 0.8, lit(beams, 0)
# A narrow beam: the points either side of its line are as they were.
assert lit(beams, -16) < 0.2 and lit(beams, 16) < 0.2, (lit(beams, -16), lit(beams, 16))
assert lit(gone, 0) < 0.2, lit(gone, 0)
PY
