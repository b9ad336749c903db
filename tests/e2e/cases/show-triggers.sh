# g_showTriggers draws the trigger volumes in orange: the door's trigger
# before the doorway shows from the start, where it did not before, and
# the pickup volumes of room A's rifle and cells on the floor before it.
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice $(unseen 10) +screenshot plain.tga \
  +g_showTriggers 1 +wait 5 +screenshot shown.tga +quit
expect_status 0
PYTHONPATH="$support" python3 - "$(find S -name plain.tga)" "$(find S -name shown.tga)" <<'PY' || fail "no trigger volume drawn"
import sys
from virtual_screen import read_capture
width, height, plain = read_capture(sys.argv[1])
_, _, shown = read_capture(sys.argv[2])
def orange(p):
    r, g, b = p
    return r > 150 and r > 1.4 * g and g > 1.4 * b
# The walls' orange trim, a shade brighter in the later capture, is no
# volume: a point counts only where the plain capture had no warm colour.
def warm(p):
    r, g, b = p
    return r > 90 and r > 1.25 * g and g > 1.2 * b
drawn = [(x, y) for y in range(height) for x in range(width) if orange(shown(x, y)) and not warm(plain(x, y))]
assert len(drawn) > 50, len(drawn)
# The door's trigger before the doorway, left of the view's middle around
# the pillar's edge, about eye height; the items lie below the horizon.
door = set((x, y) for x, y in drawn if width * 0.2 < x < width * 0.5 and height * 0.3 < y < height * 0.66)
assert len(door) > 50, len(door)
items = [(x, y) for x, y in drawn if (x, y) not in door]
assert len(items) > 50 and all(y > height * 0.66 for _, y in items), (len(items), min(y for _, y in items))
PY
