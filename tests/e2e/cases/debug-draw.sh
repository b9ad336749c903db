# The game's debug drawing of a frame in the slice, looked at: g_showTargets
# draws the door trigger's arrow to door1 in yellow, g_showEntityInfo the
# bounds of the entities near the player (vorn1 in room B, whose physics is
# solid: green) round their names;
# g_showPVS outlines the portals of the player's area in red (drawn from the
# player's origin: standing, it lies on the floor's plane, in no area, so he
# is lifted without gravity), ai_showPaths
# a path corner spawned before him as a red box;
# g_showCollisionTraces prints a frame's traces and starts the count again;
# a dedicated server, without a local player, draws and prints nothing.
common="+set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1"
# From the start (eye 64 160 68 facing +x): the trigger before the doorway
# at 480 256 targets door1 at 520 256 64. From room B's door (545 282,
# yaw 28): vorn1 at 616 320 on the floor.
# shellcheck disable=SC2046,SC2086
windowed $common +map slice $(unseen 10) +screenshot plain.tga +g_showTargets 1 +wait 3 +screenshot targets.tga \
  +g_showTargets 0 +noclip +setviewpos 64 160 100 0 +wait 3 +screenshot over.tga +g_showPVS 1 +wait 3 \
  +screenshot pvs.tga +g_showPVS 0 +setviewpos 64 160 68 0 +noclip +wait 3 +spawn path_corner +ai_showPaths 1 +wait 3 \
  +screenshot corner.tga +ai_showPaths 0 +setviewpos 545 282 68 28 +wait 3 +screenshot room.tga +g_showEntityInfo 1 +wait 3 \
  +screenshot info.tga +g_showEntityInfo 0 +g_showCollisionTraces 1 +wait 3 +g_showCollisionTraces 0 +wait 3 +quit
expect_status 0
traces=$(grep -acE '^t = [0-9 ]+, r = [0-9 ]+, m = [0-9 ]+, render = [0-9 ]+, contents = [0-9 ]+, contacts = [0-9 ]+$' out.txt)
[ "$traces" -ge 3 ] && [ "$traces" -le 5 ] || fail "$traces frames of trace counts for three frames"
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the debug drawing is not where it should be"
import sys
from virtual_screen import box_on_screen, load, project
folder = sys.argv[1]
shot = {name: load(folder + "/" + name + ".tga") for name in ("plain", "targets", "over", "pvs", "corner", "room", "info")}
def drawn(before, after, colour, box):
    x0, y0, x1, y1 = box
    return [(x, y) for y in range(max(0, y0), min(480, y1)) for x in range(max(0, x0), min(640, x1))
            if colour(after(x, y)) and not colour(before(x, y))]
# The colours as drawn, faded by distance for the targets.
def yellow(p):
    return p[0] > 30 and abs(p[0] - p[1]) < 0.2 * p[0] and p[2] < 0.3 * p[0]
def green(p):
    return p[1] > 30 and p[0] < 0.3 * p[1] and p[2] < 0.3 * p[1]
def red(p):
    return p[0] > 60 and p[1] < 0.3 * p[0] and p[2] < 0.3 * p[0]
def white(p):
    return min(p) > 200
# The arrow from the trigger's middle (480 256 64) to door1's origin (520
# 256 64), and the small green cube there.
eye = (64.0, 160.0, 68.0)
(ax, ay), (bx, by) = project(eye, 480, 256, 64), project(eye, 520, 256, 64)
arrow = drawn(shot["plain"], shot["targets"], yellow, (ax - 10, ay - 10, bx + 10, by + 10))
cube = drawn(shot["plain"], shot["targets"], green, (bx - 8, by - 8, bx + 8, by + 8))
assert len(arrow) > 5 and len(cube) > 5, ((ax, ay), (bx, by), len(arrow), len(cube))
# The portal of room A's area in the doorway (y 224-288, up to 128 high) at
# the wall between the rooms (x 512-528), drawn in red.
high = (64.0, 160.0, 100.0)
(dx0, dy0), (dx1, dy1) = project(high, 512, 300, 140), project(high, 512, 212, -12)
portal = drawn(shot["over"], shot["pvs"], red, (dx0, dy0, dx1, dy1))
elsewhere = drawn(shot["over"], shot["pvs"], red, (0, 0, 640, 480))
assert len(portal) > 20 and len(elsewhere) - len(portal) < 10, ((dx0, dy0, dx1, dy1), len(portal), len(elsewhere))
# The path corner 80 units ahead of the player's feet (64 160 0): its box
# from 4 below to 64 above its origin.
corner = box_on_screen(eye, 0.0, (140.0, 156.0, -7.0), (148.0, 164.0, 65.0))
inside = drawn(shot["plain"], shot["corner"], red, corner)
outside = drawn(shot["plain"], shot["corner"], red, (0, 0, 640, 480))
assert len(inside) > 20 and len(outside) - len(inside) < 10, (corner, len(inside), len(outside))
# vorn1 in room B: its name and number in white, its bounds round them in
# the colour of its contents.
label = drawn(shot["room"], shot["info"], white, (0, 0, 640, 480))
assert len(label) > 10, len(label)
cx, cy = sum(x for x, _ in label) / len(label), sum(y for _, y in label) / len(label)
left = drawn(shot["room"], shot["info"], green, (int(cx) - 100, int(cy) - 60, int(cx), int(cy) + 60))
right = drawn(shot["room"], shot["info"], green, (int(cx), int(cy) - 60, int(cx) + 100, int(cy) + 60))
assert len(left) > 20 and len(right) > 20, ((cx, cy), len(left), len(right))
PY
# A dedicated server has no local player: nothing is drawn nor printed.
run +set net_port "$(udp_port)" +set si_pure 0 +set net_allowCheats 1 +set g_showTargets 1 +set g_showEntityInfo 1 \
  +set g_showCollisionTraces 1 +spawnServer slice +wait 5 +quit
expect_status 0
expect_line "slice: main"
grep -aqE '^t = [0-9 ]+, r = ' out.txt && fail "the dedicated server printed trace counts"
true
