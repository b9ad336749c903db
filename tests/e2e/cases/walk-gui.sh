# The vorn walking in the render window of the shipped test GUI: the window
# takes the class's "walk" through the game's editing interface, so the
# figure stands in the window in every capture and the captures differ
# there, and nowhere outside it.
# A GUI under test runs by the tics of the wall clock, which no setting
# fixes: the pose of a capture is wherever that clock put it, so what is
# checked holds at every pose. Each frame waits for a tic at least, so
# captures 20 frames apart are a third of a second or more apart, and of
# six some fall on other poses of the one-second walk than the first. The
# walk carries the figure away from the camera over its cycle, from about
# 1200 of the points counted below at its start to about 350 at its end.
shots=()
for _ in 1 2 3 4 5 6; do
  # shellcheck disable=SC2207
  shots+=($(unseen 20) +screenshot)
done
in_window +set r_multiSamples 0 +testGUI guis/vorn_walk.gui $(unseen 10) "${shots[@]}" +quit
expect_status 0
expect_line "Wrote screenshots/shot00006.tga"
PYTHONPATH="$support" python3 - $(find S -name 'shot0000*.tga' | sort) <<'PY' \
  || fail "the render window does not show the vorn walking"
import sys
from virtual_screen import load, differ, region
shots = [load(name) for name in sys.argv[1:]]
assert len(shots) == 6, len(shots)
window = (160, 60, 480, 420)
# The figure: points of the window that are not the window's dark blue.
for shot in shots:
    figure = [p for p in region(shot, *window, step=2) if abs(p[0] - 0) + abs(p[1] - 0) + abs(p[2] - 77) > 60]
    assert len(figure) > 250, len(figure)
changes = [differ(shots[0], shot, window) for shot in shots[1:]]
assert max(changes) > 20, changes
for shot in shots[1:]:
    assert differ(shots[0], shot, (0, 0, 150, 480)) == 0 and differ(shots[0], shot, (490, 0, 640, 480)) == 0
PY
