# The game's frame from the slice's start with the HUD and the cross-hair
# over it, and the same frame without them: the HUD's status box shows at
# the lower left, and nothing of a mouse arrow at the top left, where the
# GUIs would draw one at their cursor (0, 0).
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice +wait 30 +screenshot hud.tga \
  +g_showHud 0 +wait 3 +screenshot bare.tga +quit
expect_status 0
expect_line "Wrote bare.tga"
PYTHONPATH="$support" python3 - "$(find S -name hud.tga)" "$(find S -name bare.tga)" <<'PY' || fail "the frame shows a cursor"
import sys
from virtual_screen import load, differ, region
hud, bare = (load(path) for path in sys.argv[1:3])
# The status box (12, 432, 200, 40) darkens what lies under it.
status = (12, 432, 212, 472)
assert differ(hud, bare, status) > len(region(hud, *status)) // 2, 'no HUD drawn'
# The arrow would be 64 x 64 at the corner.
corner = (0, 0, 64, 64)
assert differ(hud, bare, corner, step=1) == 0, ('a cursor at the top left', differ(hud, bare, corner, step=1))
PY
