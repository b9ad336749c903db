# vid_restart on the arena, full and then partial, on either thread: each
# frees what the level's world derived and regenerates it, which it says,
# and the frame after each shows the lit room as the frame before the
# restarts did.
for thread in 0 1; do
  rm -rf S/brask
  windowed +set r_multiSamples 0 +set r_multithread $thread +set r_aspectRatio 0 +set com_fixedTic 1 +set ui_showGun 0 \
    +map arena $(unseen 10) +screenshot before.tga +vid_restart $(unseen 5) +screenshot full.tga \
    +vid_restart partial $(unseen 5) +screenshot partial.tga +quit
  expect_status 0
  order=$(grep -aE '^(Wrote (before|full|partial)\.tga|----- Initializing OpenGL -----|Regenerated world, staticAllocCount = [0-9]+\.)$' out.txt |
    sed -E 's/= [0-9]+\.$/= N./')
  expected='----- Initializing OpenGL -----
Wrote before.tga
----- Initializing OpenGL -----
Regenerated world, staticAllocCount = N.
Wrote full.tga
Regenerated world, staticAllocCount = N.
Wrote partial.tga'
  [ "$order" = "$expected" ] || fail "r_multithread $thread: the restarts did not regenerate the world once each: $order"
  PYTHONPATH="$support" python3 - "$(find S -name before.tga)" "$(find S -name full.tga)" "$(find S -name partial.tga)" <<'PY' ||
import sys
from virtual_screen import load, changed
before, full, partial = (load(path) for path in sys.argv[1:4])
# The wall ahead, the ceiling and the floor, away from the crosshair and
# the HUD in the corners.
points = [(x, y) for x in range(120, 521, 8) for y in range(60, 361, 8) if abs(x - 320) > 16 or abs(y - 240) > 16]
lit = sum(1 for x, y in points if max(before(x, y)) > 40)
print("lit before the restarts at %d of %d points" % (lit, len(points)))
assert lit > len(points) * 9 // 10, "the room is not lit before the restarts"
for name, after in (("full", full), ("partial", partial)):
    differ = changed(before, after, points)
    print("%s restart: %d of %d points differ" % (name, differ, len(points)))
    assert differ <= len(points) // 100, "the frame after the %s restart differs" % name
PY
    fail "r_multithread $thread: the frames after the restarts do not show the lit room"
done
