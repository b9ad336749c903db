# The drag tool in the props' level, played by the driver (tests/game/user),
# one game tic a frame: from 80 units west of crate1 (230 160 16) with the
# view turned down onto it, MOUSE1 held with g_dragEntity 1 grabs it, and a
# turn of the view to the left pulls it round to the north-west, more than
# 100 units from where it stood; let go, it stays there. While it is held,
# rb_showMass and rb_showInertia write its mass and inertia in cyan over it.
{
  echo "frames 30"; echo "console notarget"; echo "frames 1"
  echo "console setviewpos 150 160 68 0"; echo "frames 5"; echo "motion 0 200"; echo "frames 10"
  echo "console screenshot before.tga"; echo "frames 3"
  echo "console g_dragEntity 1"; echo "frames 1"; echo "button 1 down"; echo "frames 5"
  echo "console screenshot held.tga"; echo "frames 3"
  echo "console rb_showMass 1"; echo "console rb_showInertia 1"; echo "frames 3"
  echo "console screenshot masses.tga"; echo "frames 3"
  echo "console rb_showMass 0"; echo "console rb_showInertia 0"
  for step in 1 2 3 4 5 6 7 8 9 10 11 12 13 14; do echo "motion -50 0"; echo "frames 3"; done
  echo "frames 30"; echo "button 1 up"; echo "frames 60"
  echo "console echo crate1 at"; echo 'console script "sys.println($crate1.getWorldOrigin())"'; echo "frames 3"
  echo "console setviewpos 150 160 68 0"; echo "frames 5"; echo "motion 0 200"; echo "frames 10"
  echo "console screenshot moved.tga"; echo "frames 3"
} | undrawn > drag.txt
in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +set developer 1 \
  +map props drag.txt
expect_status 0
at=$(grep -aA1 -E '^crate1 at ?$' out.txt | grep -aoxE -- '-?[0-9.]+ -?[0-9.]+ -?[0-9.]+' | tail -1)
[ -n "$at" ] || fail "the crate's place is not told"
python3 - "$at" <<'PY' || fail "the crate was not dragged away: $at"
import math, sys
x, y, z = (float(v) for v in sys.argv[1].split())
assert math.hypot(x - 230.0, y - 160.0) > 100.0, (x, y, z)
assert y > 160.0, "pulled round to the left (north)"
PY
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the captures do not show the crate held, dragged away and its figures"
import sys
from virtual_screen import load, differ, count, cyan
shot = {name: load(sys.argv[1] + "/" + name + ".tga") for name in ("before", "held", "masses", "moved")}
# The crate at the view's centre before; gone from there once dragged away.
centre = (280, 200, 360, 280)
assert differ(shot["before"], shot["moved"], centre) > 20, differ(shot["before"], shot["moved"], centre)
# The mass and the tensor in cyan over the held crate, none before.
around = (200, 140, 440, 360)
def cyan_in(image):
    x0, y0, x1, y1 = around
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if cyan(image(x, y)))
assert cyan_in(shot["masses"]) > 30 and cyan_in(shot["held"]) < 5, (cyan_in(shot["masses"]), cyan_in(shot["held"]))
PY
