# The slice's walking vorn on the ledge seen from room B's floor (eye
# 620 64 68, yaw 0, fov 90 at 4:3), its side to the player: its legs move
# between two captures half a stride apart while the wall above it stays;
# the other vorn, triggered, fires its volley.
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set net_allowCheats 1 +set com_fixedTic 1 +map slice \
  $(unseen 10) +script "\$player1.setOrigin('620 64 0');" +wait 5 +screenshot walk1.tga $(unseen 31) \
  +screenshot walk2.tga +trigger animate_volley $(unseen 20) +quit
expect_status 0
for line in "Wrote walk1.tga" "Wrote walk2.tga" "slice: volley"; do
  expect_line "$line"
done
PYTHONPATH="$support" python3 - "$(find S -name walk1.tga)" "$(find S -name walk2.tga)" <<'PY' \
      || fail "the vorn on the ledge does not walk"
import sys
from virtual_screen import load, project, upright, changed
walk1, walk2 = (load(path) for path in sys.argv[1:3])
eye = (620.0, 64.0, 68.0)
legs, wall = upright(eye, 960, 64, 24, 64, 98), upright(eye, 960, 64, 24, 200, 240)
# The figure stands out from the ledge's wall above it.
above = project(eye, 960, 64, 200)[1]
assert changed(walk1, lambda x, y: walk1(x, above), legs) > 50, changed(walk1, lambda x, y: walk1(x, above), legs)
assert changed(walk1, walk2, legs) > 50, (changed(walk1, walk2, legs), len(legs))
assert changed(walk1, walk2, wall) == 0, changed(walk1, walk2, wall)
PY
