# The shipped ragdoll spawned in front of the slice's stairs, seen from
# room B's floor (eye 620 256 68, yaw 0, fov 90 at 4:3), activated with its
# hips pushed towards the player: it falls, lies still (two captures
# a second apart are the same over it) and its joints, printed through
# "getJointPos", lie on the floor and the first step. One tic a frame: it
# has come to rest 6 s (375 tics) after the push however fast the frames
# run, lying across the step's edge without creeping down it.
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set net_allowCheats 1 +set com_fixedTic 1 +map slice $(unseen 10) \
  +spawn vorn_ragdoll name rag origin "800 256 17" init_velocity "-20 0 0" \
  +script "\$player1.setOrigin('620 256 0');" +wait 5 +screenshot standing.tga +trigger rag $(unseen 375) \
  +screenshot settled.tga $(unseen 60) +screenshot later.tga \
  +script 'float i; for (i = 1; i < 22; i++) { sys.println("joint " + i + " " + $rag.getJointPos(i)); }' +quit
expect_status 0
for line in "Wrote standing.tga" "Wrote settled.tga" "Wrote later.tga"; do
  expect_line "$line"
done
tr -d '\r' < out.txt | grep -a '^joint ' > joints.txt
PYTHONPATH="$support" python3 - joints.txt "$(find S -name standing.tga)" "$(find S -name settled.tga)" \
    "$(find S -name later.tga)" <<'PY' || fail "the ragdoll did not fall onto the stairs and lie still"
import sys
from virtual_screen import load
joints = {}
for line in open(sys.argv[1]):
    _, num, x, y, z = line.split()
    joints[int(num)] = (float(x), float(y), float(z))
assert len(joints) == 21, joints
standing, settled, later = (load(path) for path in sys.argv[2:5])
def floor(x, y):
    """The slice's floor height under a point: three steps of 16 and the ledge."""
    if x >= 880:
        return 64.0
    if 192 <= y <= 320 and x >= 784:
        return 16.0 * (1 + int((x - 784) // 32))
    return 0.0
# Every joint lies on the surface under it, at most a body's thickness above
# the highest surface near it; some lie on the step, and none stands.
on_step = 0
for num, (x, y, z) in joints.items():
    near = max(floor(x + dx, y + dy) for dx in (-12, 0, 12) for dy in (-12, 0, 12))
    assert floor(x, y) - 1 <= z <= near + 14, (num, x, y, z)
    on_step += floor(x, y) == 16.0 and z >= 16.0
assert on_step >= 4, on_step
assert max(z for _, _, z in joints.values()) < 30, joints
eye = (620.0, 256.0, 68.0)
def screen(x, y, z):
    f, l, u = x - eye[0], y - eye[1], z - eye[2]
    return 320 - 320 * l / f, 240 - 320 * u / f
points = [screen(*p) for p in joints.values()]
left, right = min(p[0] for p in points) - 20, max(p[0] for p in points) + 20
top, bottom = min(p[1] for p in points) - 20, max(p[1] for p in points) + 20
region = [(x, y) for x in range(int(left), int(right), 2) for y in range(int(top), int(bottom), 2)]
# A second later nothing in its region has moved.
moved = [(x, y) for x, y in region if max(abs(a - b) for a, b in zip(settled(x, y), later(x, y))) > 2]
assert not moved, moved[:10]
# It is there to see: the region is not the frame in which it stood.
changed = sum(1 for x, y in region if max(abs(a - b) for a, b in zip(settled(x, y), standing(x, y))) > 24)
assert changed * 10 > len(region), (changed, len(region))
PY
