# The vorn walking in the render window of the shipped test GUI: the window
# takes the class's "walk" through the game's editing interface, so the
# figure stands in the window and two captures a third of a second apart
# differ there, and nowhere outside it.
in_window +set r_multiSamples 0 +testGUI guis/vorn_walk.gui $(unseen 30) +screenshot $(unseen 20) +screenshot +quit
expect_status 0
expect_line "Wrote screenshots/shot00002.tga"
PYTHONPATH="$support" python3 - "$(find S -name shot00001.tga)" "$(find S -name shot00002.tga)" <<'PY' \
  || fail "the render window does not show the vorn walking"
import sys
from virtual_screen import load, differ, region
first, second = load(sys.argv[1]), load(sys.argv[2])
window = (160, 60, 480, 420)
# The figure: points of the window that are not the window's dark blue.
figure = [p for p in region(first, *window) if abs(p[0] - 0) + abs(p[1] - 0) + abs(p[2] - 77) > 60]

assert len(figure) > 100, len(figure)
assert differ(first, second, window) > 20, differ(first, second, window)
assert differ(first, second, (0, 0, 150, 480)) == 0 and differ(first, second, (490, 0, 640, 480)) == 0
PY
