# The door in the doorway seen from the start: shut, room B does not
# draw through it; triggered, it rises on its portal and room B's floor
# shows bluish through the doorway; after its wait it is shut again.
# Fixed tics make the frames the same game time on any machine; only the
# captured ones are drawn.
# shellcheck disable=SC2046
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice $(unseen 30) +screenshot shut.tga \
  +trigger door1 $(unseen 60) +screenshot open.tga $(unseen 400) +screenshot again.tga +quit
expect_status 0
expect_line "Wrote again.tga"
PYTHONPATH="$support" python3 - "$(find S -name shut.tga)" "$(find S -name open.tga)" "$(find S -name again.tga)" \
    <<'PY' || fail "the captures do not show the door shut, open and shut again"
import sys
from virtual_screen import load, seen
shut, opened, again = (load(path) for path in sys.argv[1:4])
eye = (64.0, 160.0, 68.0)
def floor(image, x, y):
    """The pixel of the floor point (x, y, 0) seen from the start."""
    return seen(image, eye, x, y)
for name, image, bluish in (("shut", shut, False), ("open", opened, True), ("again", again, False)):
    room_b = floor(image, 600.0, 236.0)
    assert (room_b[2] > room_b[0]) == bluish, (name, room_b)
PY
