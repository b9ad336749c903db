# The base pak's slice from its start, as a new player sees it: lit by
# light_a, darker away from it, the pillar's stencil shadow on the floor,
# the door shut in the doorway; light_a triggered off goes black.
# Floor points are projected through the start's view (eye 64 160 68,
# yaw 0, fov 90 at 4:3) and read from the captures, each taken at the same
# tic of the level (com_fixedTic), whatever the machine's load.
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set r_shadows 1 +set com_fixedTic 1 +map slice $(unseen 30) +screenshot lit.tga \
  +trigger light_a +wait 5 +screenshot off.tga +quit
expect_status 0
for line in "----- Game Map Init -----" "Spawning entities" "...40 entities spawned, 0 inhibited" "slice: main" \
    "Wrote lit.tga" "Wrote off.tga"; do
  expect_line "$line"
done
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set r_shadows 0 +set com_fixedTic 1 +map slice $(unseen 30) +screenshot unshadowed.tga +quit
expect_status 0
PYTHONPATH="$support" python3 - "$(find S -name lit.tga)" "$(find S -name off.tga)" "$(find S -name unshadowed.tga)" \
    <<'PY' || fail "the captures do not show the lit slice"
import sys
from virtual_screen import load, seen_around
lit, off, unshadowed = (load(path) for path in sys.argv[1:4])
eye = (64.0, 160.0, 68.0)
def floor(image, x, y):
    """The light on the floor about the point (x, y, 0) seen from the
    start, the plates' tread and wear averaged out."""
    return seen_around(image, eye, x, y)
light = (192.0, 160.0)
under = floor(lit, *light)
assert min(under) > 100 and under[0] >= under[2], under
# Along +x away from the light, strictly darker in every channel.
near, far = floor(lit, light[0] + 150, light[1]), floor(lit, light[0] + 300, light[1])
assert all(a > b > c for a, b, c in zip(under, near, far)), (under, near, far)
# Behind the pillar from the light the shadow takes most of the light the
# unshadowed frame has there; a point as far from it in the open keeps it.
shadow, beside = (394.0, 324.0), (326.0, 383.0)
dark, plain = floor(lit, *shadow), floor(unshadowed, *shadow)
assert sum(dark) * 4 < sum(plain), (dark, plain)
bright, plain_beside = floor(lit, *beside), floor(unshadowed, *beside)
assert abs(sum(bright) - sum(plain_beside)) <= 0.1 * sum(plain_beside), (bright, plain_beside)
# Where room B's floor shows through the doorway, past the pillar, the
# shut door is lit by light_a instead.
room_b = floor(lit, 600.0, 236.0)
assert room_b[2] <= room_b[0], room_b
# Triggered, light_a is off: the point under it goes black.
assert max(floor(off, *light)) < 8, floor(off, *light)
PY
cmp -s "$(find S -name lit.tga)" "$(find S -name off.tga)" && fail "the frame did not change after the trigger"
