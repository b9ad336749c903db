# The predictions and the pixel checks come from tests/support.
export PYTHONPATH="$support"
# New game, the turret turned by the console, then "Fire": the button
# hides while the bear flies above the ground and returns once it has
# shrunk; the clock counts down.
{ click 55 459; printf 'state guis/arcade/bearshoot.gui\nconsole bearTurretAngle 45\nframes 3\n'; click 155 459
  printf 'frames 30\nscreenshot\nframes 3\nstate guis/arcade/bearshoot.gui\nframes 260\nscreenshot\nframes 3\n'
  printf 'state guis/arcade/bearshoot.gui\n'; } > s.txt
played bearshoot
python3 - "$(state time_remaining 1)" "$(state time_remaining 2)" "$(state time_remaining 3)" <<'PY' || fail "the clock does not count down"
import sys
a, b, c = map(float, sys.argv[1:])
assert 60 >= a > b > c > 0, (a, b, c)
PY
python3 - S/brask/screenshots/shot00001.tga S/brask/screenshots/shot00002.tga <<'PY' || fail "the captures do not show the game"
import sys
from virtual_screen import load
flying, landed = load(sys.argv[1]), load(sys.argv[2])
near = lambda p, q: all(abs(a - b) <= 12 for a, b in zip(p, q))
fire = (178, 25, 25)
assert not near(flying(195, 468), fire), ("the fire button still shows", flying(195, 468))
bear = [(x, y) for x in range(0, 640, 2) for y in range(20, 380, 2) if near(flying(x, y), (200, 120, 40))]
assert len(bear) > 10, ("no bear above the ground", len(bear))
assert near(landed(195, 468), fire), ("the fire button did not return", landed(195, 468))
PY
