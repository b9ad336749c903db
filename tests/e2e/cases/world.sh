# The slice's world as a player meets it, the keys pushed by the driver
# (tests/game/user), one game tic a frame. From before the doorway the
# shut door hides room B's floor; W walks into the door's trigger, and 2 s
# later room B shows bluish through the doorway; after the door's wait and
# travel it is shut again. Then the lift carries the player to the ledge,
# and the plate in room A's corner hurts once every half second.
{
  echo "console setviewpos 400 256 68 0"; echo "frames 10"; echo "console screenshot shut.tga"; echo "frames 3"
  echo "key 119 down"
  for i in $(seq 40); do echo "frames 1"; echo "console where"; done
  echo "key 119 up"; echo "console setviewpos 400 256 68 0"; echo "frames 125"; echo "console screenshot open.tga"
  echo "frames 375"; echo "console screenshot again.tga"; echo "frames 3"
  echo "console echo lift"; echo "console setviewpos 848 416 76 0"; echo "frames 5"; echo "console where"
  echo "frames 188"; echo "console where"
  echo "console echo plate"; echo "console setviewpos 48 48 68 0"; echo "frames 120"
  echo "console setviewpos 400 256 68 0"; echo "console echo away"; echo "frames 60"
} | undrawn > world.txt
in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +set g_debugDamage 1 \
  +set g_useDynamicProtection 0 +map slice +set developer 1 world.txt
expect_status 0
PYTHONPATH="$support" python3 - out.txt S/brask <<'PY' || fail "the door, the lift or the plate does not act on the player"
import re, sys
from virtual_screen import load
lines = [line.strip() for line in open(sys.argv[1], errors="replace")]
where = lambda part: [tuple(map(float, re.match(r"\((\S+) (\S+) (\S+)\)", l).groups())) for l in part if l.startswith("(")]
lift_at, plate_at, away_at = lines.index("lift"), lines.index("plate"), lines.index("away")
# W walks the eye into the trigger before the doorway.
assert max(w[0] for w in where(lines[:lift_at])) >= 448, where(lines[:lift_at])
# Room B's floor at (600, 256, 0) seen through the doorway from (400, 256, 68).
eye = (400.0, 256.0, 68.0)
for name, bluish in (("shut", False), ("open", True), ("again", False)):
    f, u = 600.0 - eye[0], -eye[2]
    pixel = load(sys.argv[2] + "/" + name + ".tga")(320, 240 - 320 * u / f)
    assert (pixel[2] > pixel[0]) == bluish, (name, pixel)
# The lift spawns lowered by 56 and rises to the ledge: the eye 68 over 64.
lowered, raised = where(lines[lift_at:plate_at])
assert abs(lowered[2] - 76.25) < 1.0, lowered
assert abs(raised[2] - 132.25) < 0.5, raised
# Under 2 s on the plate: one hit of 10 every 500 ms, whatever the touches
# (the protection that softens hits further apart is off).
hits = [int(m.group(1)) for l in lines[plate_at:away_at] for m in [re.match(r"client:0 health:(\d+) damage:10 armor:0", l)] if m]
assert hits == [100, 90, 80, 70], hits
assert not any("damage:" in l for l in lines[:plate_at]), "hurt before the plate"
PY
