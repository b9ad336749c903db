"""The shipped ragdoll dropped in the slice, seen from room B's floor (eye
620 256 68, yaw 0, fov 90 at 4:3): its joints as the game printed them and
the checks that it lies still where it came down."""
from virtual_screen import load

EYE = (620.0, 256.0, 68.0)


def slice_floor(x, y):
    """The slice's floor height under a point: three steps of 16 and the ledge."""
    if x >= 880:
        return 64.0
    if 192 <= y <= 320 and x >= 784:
        return 16.0 * (1 + int((x - 784) // 32))
    return 0.0


def load_joints(path):
    """The 21 joints of the "joint N x y z" lines."""
    joints = {}
    for line in open(path):
        _, num, x, y, z = line.split()
        joints[int(num)] = (float(x), float(y), float(z))
    assert len(joints) == 21, joints
    return joints


def assert_lies_still(joints, standing_path, settled_path, later_path):
    """Every joint lies on the surface under it, at most a body's thickness
    above the highest surface near it, and none stands; a second after the
    settled capture nothing in the figure's region of the frame has moved,
    and that region is not what it was while the figure stood."""
    for num, (x, y, z) in joints.items():
        near = max(slice_floor(x + dx, y + dy) for dx in (-12, 0, 12) for dy in (-12, 0, 12))
        assert slice_floor(x, y) - 1 <= z <= near + 14, (num, x, y, z)
    assert max(z for _, _, z in joints.values()) < 30, joints
    standing, settled, later = load(standing_path), load(settled_path), load(later_path)

    def screen(x, y, z):
        f, l, u = x - EYE[0], y - EYE[1], z - EYE[2]
        return 320 - 320 * l / f, 240 - 320 * u / f

    points = [screen(*p) for p in joints.values()]
    left, right = min(p[0] for p in points) - 20, max(p[0] for p in points) + 20
    top, bottom = min(p[1] for p in points) - 20, max(p[1] for p in points) + 20
    region = [(x, y) for x in range(int(left), int(right), 2) for y in range(int(top), int(bottom), 2)]
    moved = [(x, y) for x, y in region if max(abs(a - b) for a, b in zip(settled(x, y), later(x, y))) > 2]
    assert not moved, moved[:10]
    changed = sum(1 for x, y in region if max(abs(a - b) for a, b in zip(settled(x, y), standing(x, y))) > 24)
    assert changed * 10 > len(region), (changed, len(region))
