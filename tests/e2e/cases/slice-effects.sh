# Effects on the running slice, one game tic a frame. An explosion behind
# the pillar's edge in room B lights the floor seen through the doorway
# (its door opened) 10 frames later; smoke spawned before the start puffs:
# the pixels about it change as it rises.
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice $(unseen 30) +trigger door1 $(unseen 100) \
  +screenshot before.tga \
  +spawn func_fx fx fx/explosion start 1 origin "650 300 8" $(unseen 10) +screenshot flash.tga +listEntities "*smoke*" \
  +listEntities "teleporter*" +quit
expect_status 0
for line in "Wrote before.tga" "Wrote flash.tga" "  39: func_teleporter      axTeleporter         teleporter1" \
    "  40: func_smoke           axFuncSmoke          smoke1"; do
  expect_line "$line"
done
mkdir -p first && mv S/brask/before.tga S/brask/flash.tga first/
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice $(unseen 30) +screenshot clear.tga \
  +spawn func_smoke smoke smoke origin "300 120 0" $(unseen 40) +screenshot puff1.tga $(unseen 40) +screenshot puff2.tga +quit
expect_status 0
PYTHONPATH="$support" python3 - first/before.tga first/flash.tga "$(find S -name clear.tga)" \
    "$(find S -name puff1.tga)" "$(find S -name puff2.tga)" <<'PY' || fail "the captures do not show the effects"
import sys
from virtual_screen import load, seen, differ
before, flash, clear, puff1, puff2 = (load(path) for path in sys.argv[1:6])
eye = (64.0, 160.0, 68.0)
def floor(image, x, y):
    """The pixel of the floor point (x, y, 0) seen from the start."""
    return seen(image, eye, x, y)
# Room B's floor through the doorway, 80 units from the blast.
lit, dark = floor(flash, 600.0, 236.0), floor(before, 600.0, 236.0)
assert sum(lit) > sum(dark) * 1.15 and all(a >= b for a, b in zip(lit, dark)), (dark, lit)
# The smoke's column, above and about its origin.
def changed(a, b):
    return differ(a, b, (300, 40, 460, 360), 4, 24)
assert changed(clear, puff1) > 20, changed(clear, puff1)
assert changed(puff1, puff2) > 20, changed(puff1, puff2)
# Away from it nothing moves.
moved = [(x, clear(x, 420), puff2(x, 420)) for x in range(20, 200, 10) if clear(x, 420) != puff2(x, 420)]
assert not moved, (moved, [clear(x, y) for x, y in ((320, 240), (600, 100))], [puff2(x, y) for x, y in ((320, 240), (600, 100))])
PY
