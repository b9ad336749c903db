"""Reads a capture of the "screenshot" command (a true-colour TGA of either
row order) as the 640 x 480 virtual screen that 2-D drawing uses."""


def load(path):
    """pixel(x, y) gives the (r, g, b) of the capture under that virtual point."""
    tga = open(path, 'rb').read()
    width, height = tga[12] | tga[13] << 8, tga[14] | tga[15] << 8
    top_down = tga[17] & 0x20

    def pixel(x, y):
        px, py = int(x * width / 640), int(y * height / 480)
        row = py if top_down else height - 1 - py
        b, g, r = tga[18 + (row * width + px) * 3:][:3]
        return r, g, b
    return pixel


def read_capture(path):
    """The capture's size and pixel(x, y) at its own pixels, as (r, g, b)."""
    tga = open(path, 'rb').read()
    width, height = tga[12] | tga[13] << 8, tga[14] | tga[15] << 8
    top_down = tga[17] & 0x20
    depth = tga[16] // 8

    def pixel(x, y):
        row = y if top_down else height - 1 - y
        b, g, r = tga[18 + (row * width + x) * depth:][:3]
        return r, g, b
    return width, height, pixel


def project(eye, x, y, z):
    """The virtual screen point of (x, y, z) seen from the eye facing +x
    (yaw 0, fov 90 at 4:3)."""
    f, l, u = x - eye[0], y - eye[1], z - eye[2]
    return int(320 - 320 * l / f), int(240 - 320 * u / f)


def upright(eye, x, y, half, z0, z1):
    """The virtual screen points over the upright rectangle across the view
    at x, from y - half to y + half and from z0 to z1 high."""
    (left, bottom), (right, top) = project(eye, x, y + half, z0), project(eye, x, y - half, z1)
    return [(px, py) for px in range(left, right) for py in range(top, bottom)]


def changed(a, b, points, threshold=24):
    """How many of the points differ in a channel by more than the threshold
    between the captures a and b."""
    return sum(1 for x, y in points if max(abs(p - q) for p, q in zip(a(x, y), b(x, y))) > threshold)
