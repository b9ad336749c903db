# The berserk power-up as the player sees it: from the slice's start, the
# frame before "give berserk" and the frame after. The view turns red (its
# green and blue held back, its red kept) and stays the room: no flat
# rectangle over it.
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +map slice \
  +notarget $(unseen 30) +screenshot plain.tga +give berserk $(unseen 5) +screenshot berserk.tga +quit
expect_status 0
expect_line "Wrote berserk.tga"
PYTHONPATH="$support" python3 - "$(find S -name plain.tga)" "$(find S -name berserk.tga)" <<'PY' || fail "berserk shows no red tint"
import sys
from virtual_screen import load, region
plain, berserk = (load(path) for path in sys.argv[1:3])
# The view above the HUD's status box.
view = (0, 0, 640, 420)
before, after = region(plain, *view), region(berserk, *view)
mean = lambda pixels, c: sum(p[c] for p in pixels) / len(pixels)
assert len(set(after)) > 50, ('a flat picture', len(set(after)))
assert mean(after, 0) > 0.8 * mean(before, 0), ('red lost', mean(before, 0), mean(after, 0))
for c in (1, 2):
    assert mean(after, c) < 0.6 * mean(before, c), ('not held back', c, mean(before, c), mean(after, c))
assert mean(after, 0) > 1.5 * mean(after, 1), ('not red', mean(after, 0), mean(after, 1))
PY
