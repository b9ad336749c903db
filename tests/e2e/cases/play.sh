# The slice played as a new user plays it, the keys and the mouse pushed
# by the driver (tests/game/user), one game tic a frame: W walks towards
# the pillar, C crouches, the mouse turns and tilts, SPACE jumps, W climbs
# room B's steps onto the ledge, and a drop from high lands hard. "where"
# gives the eye after each action; the captures are measured through the
# view (fov 90 at 4:3, the eye at the centre of the virtual screen).
{
  echo "console setviewpos 64 256 68 0"; echo "frames 10"; echo "console where"; echo "console screenshot ahead.tga"
  echo "frames 3"; echo "key 119 down"; echo "frames 31"; echo "key 119 up"; echo "frames 10"; echo "console where"
  echo "console screenshot walked.tga"; echo "frames 3"
  echo "key 99 down"; echo "frames 60"; echo "console where"; echo "console screenshot crouched.tga"; echo "frames 3"
  echo "key 99 up"; echo "frames 60"; echo "motion 200 0"; echo "frames 10"; echo "console where"
  echo "console screenshot turned.tga"; echo "frames 3"; echo "motion 0 100"; echo "frames 10"
  echo "console screenshot tilted.tga"; echo "frames 3"
  echo "console setviewpos 64 256 68 0"; echo "frames 10"; echo "console where"; echo "key 32 down"
  for i in $(seq 40); do echo "frames 1"; echo "console where"; done
  echo "key 32 up"; echo "frames 40"; echo "console where"
  echo "console setviewpos 700 256 68 0"; echo "frames 5"; echo "key 119 down"; echo "frames 125"; echo "key 119 up"
  echo "frames 20"; echo "console where"
  echo "console setviewpos 200 400 68 0"; echo "frames 10"; echo "console screenshot unhurt.tga"; echo "frames 3"
  echo "console setviewpos 200 400 240 0"; echo "frames 40"; echo "console screenshot hurt.tga"; echo "frames 3"
} | undrawn > play.txt
# The surfaces a flat grey: the pillar's edges and the far wall's foot are
# then the only places where the brightness jumps.
flat_surfaces .
in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 \
  +set sensitivity 5 +set m_yaw 0.022 +set m_pitch 0.022 +set m_smooth 1 +set g_debugDamage 1 +set ai_debugScript 0 \
  +map slice +set developer 1 play.txt
expect_status 0
expect_line "client:0 health:100 damage:10 armor:0"
# The player's script moves its legs from state to state as it walks,
# crouches, jumps, falls and lands.
for state in Legs_Idle Legs_Walk Legs_Crouch Legs_Jump Legs_Fall Legs_Land Torso_Idle; do
  grep -aqE "^[0-9]+: player1: Animstate: $state$" out.txt || fail "the legs never took $state"
done
grep -a '^(' out.txt > where.txt
PYTHONPATH="$support" python3 - where.txt S/brask <<'PY' || fail "the player does not move and look as the keys and the mouse say"
import math, re, sys
from virtual_screen import load
where = [tuple(map(float, re.match(r"\((\S+) (\S+) (\S+)\) (\S+)", line).groups())) for line in open(sys.argv[1])]
shot = lambda name: load(sys.argv[2] + "/" + name)
ahead, walked, crouched, turned, tilted, unhurt, hurt = (shot(n + ".tga") for n in
    ("ahead", "walked", "crouched", "turned", "tilted", "unhurt", "hurt"))
start, after_walk, after_crouch, after_turn = where[:4]
def pillar(image, centre, row=240):
    """The pillar's left and right edge columns on the row: where the brightness jumps."""
    b = lambda x: sum(image(x, row))
    left = right = centre
    while left > 0 and abs(b(left - 1) - b(left)) <= 40: left -= 1
    while right < 639 and abs(b(right + 1) - b(right)) <= 40: right += 1
    return left, right
def floor_edge(image, column):
    """The first row below the centre where the far wall meets the floor."""
    b = lambda y: sum(image(column, y))
    return next(y for y in range(241, 479) if abs(b(y + 1) - b(y)) > 40)
# W for 31 tics (0.496 s) at walking speed, and the pillar grows with the nearness.
walked_x = after_walk[0] - start[0]
assert abs(walked_x - 140 * 0.496) <= 0.1 * 140 * 0.496, where[:2]
(l0, r0), (l1, r1) = pillar(ahead, 320), pillar(walked, 320)
ratio, expected = (r1 - l1) / (r0 - l0), (320 - start[0]) / (320 - after_walk[0])
assert abs(ratio - expected) <= 0.15 * expected, (l0, r0, l1, r1, expected)
# C: the eye sinks to 32 and the far wall's foot rises by the eye's drop.
assert abs(after_crouch[2] - 32.25) < 0.5, after_crouch
distance = 512 - after_crouch[0]
rise = floor_edge(walked, 500) - floor_edge(crouched, 500)
assert abs(rise - 320 * (after_walk[2] - after_crouch[2]) / distance) <= 3, rise
# 200 counts of the mouse to the right: 200 x 5 x 0.022 = 22 degrees.
assert abs(after_turn[3] - 338.0) < 0.5, after_turn
l2, r2 = pillar(turned, 190)
assert abs((l2 + r2) / 2 - (320 - 320 * math.tan(math.radians(22)))) <= 10, (l2, r2)
# Motion down tilts the view down: the far wall's foot climbs the picture.
assert floor_edge(turned, 500) - floor_edge(tilted, 500) > 10, (floor_edge(turned, 500), floor_edge(tilted, 500))
# SPACE: the eye rises above the start's and, once the landing's dip is
# over, stands where it started.
jump = [w[2] for w in where[4:46]]
assert max(jump) > jump[0] + 40 and abs(where[45][2] - jump[0]) < 1, jump
# Room B's steps climbed by walking: the eye stands 68 over the 64 ledge.
assert abs(where[46][2] - 132.25) < 0.5, where[46]
# The drop of 172 units: the blob reddens the lower middle of the screen.
red = lambda image: sum(image(x, y)[0] for x in range(260, 380, 4) for y in range(340, 420, 4))
assert red(hurt) > red(unhurt) * 1.1, (red(hurt), red(unhurt))
PY
