# The mirror room compiled by dmap with the build: from the start the
# mirror standing before the east wall shows the room behind the player
# reversed, the red west wall with its green marker on the left, where
# +y lies (turned round, the marker would stand on the right). Without
# subviews the mirror shows only its own faint stage.
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map mirror_room +wait 10 \
  +screenshot mirror.tga +r_skipSubviews 1 +wait 3 +screenshot plain.tga +quit
expect_status 0
expect_line "Wrote plain.tga"
PYTHONPATH="$support" python3 - "$(find S -name mirror.tga)" "$(find S -name plain.tga)" <<'PY' || fail "the mirror does not reflect the room"
import sys
from virtual_screen import load, project
mirror, plain = (load(path) for path in sys.argv[1:3])
eye = (96.0, 128.0, 68.0)
# The mirror's face at x 356 reflects the west wall (x 0) to x 712 and the
# marker (y 160 to 232, z 96 to 160) to the same y and z.
def reflected(image, y, z):
    return image(*project(eye, 708.0, y, z))
red = lambda rgb: rgb[0] > 180 and rgb[1] < 120 and rgb[2] < 120
green = lambda rgb: rgb[1] > 180 and rgb[0] < 120 and rgb[2] < 120
marker, across = reflected(mirror, 196.0, 128.0), reflected(mirror, 60.0, 128.0)
assert green(marker), ('no marker on the left', marker)
assert red(across), ('no red wall on the right', across)
assert project(eye, 708.0, 196.0, 128.0)[0] < 320, 'the marker should stand left of the centre'
assert not green(reflected(plain, 196.0, 128.0)) and not red(reflected(plain, 60.0, 128.0)), 'no subview, yet a picture'
# Beside the mirror the east wall's plain grey.
beside = mirror(*project(eye, 384.0, 240.0, 128.0))
assert max(beside) < 100 and max(beside) - min(beside) < 8, ('beside the mirror', beside)
PY
