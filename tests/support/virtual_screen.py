"""Reads a capture of the "screenshot" command (a true-colour TGA of either
row order) as the 640 x 480 virtual screen that 2-D drawing uses."""
import math
import struct
import zlib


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


def box_on_screen(eye, yaw, lo, hi):
    """The virtual screen rectangle (x0, y0, x1, y1) round the corners of the
    box from lo to hi seen from the eye facing the yaw (all in front of
    the eye), clipped to the screen."""
    points = [view_point(eye, yaw, x, y, z) for x in (lo[0], hi[0]) for y in (lo[1], hi[1]) for z in (lo[2], hi[2])]
    xs, ys = [int(p[0]) for p in points], [int(p[1]) for p in points]
    return max(0, min(xs)), max(0, min(ys)), min(640, max(xs) + 1), min(480, max(ys) + 1)


def upright(eye, x, y, half, z0, z1):
    """The virtual screen points over the upright rectangle across the view
    at x, from y - half to y + half and from z0 to z1 high."""
    (left, bottom), (right, top) = project(eye, x, y + half, z0), project(eye, x, y - half, z1)
    return [(px, py) for px in range(left, right) for py in range(top, bottom)]


def changed(a, b, points, threshold=24):
    """How many of the points differ in a channel by more than the threshold
    between the captures a and b."""
    return sum(1 for x, y in points if max(abs(p - q) for p, q in zip(a(x, y), b(x, y))) > threshold)


def seen(image, eye, x, y, z=0.0):
    """The pixel of the point (x, y, z) in the capture image (from load)
    seen from the eye facing +x (yaw 0, fov 90 at 4:3)."""
    f, l, u = x - eye[0], y - eye[1], z - eye[2]
    return image(320 - 320 * l / f, 240 - 320 * u / f)


def seen_around(image, eye, x, y, z=0.0, radius=4):
    """The mean (r, g, b) of the virtual screen's points within the radius
    (a square) of the point (x, y, z) seen from the eye facing +x: the light
    on a textured surface with its grain averaged out."""
    f, l, u = x - eye[0], y - eye[1], z - eye[2]
    cx, cy = 320 - 320 * l / f, 240 - 320 * u / f
    pixels = [image(cx + dx, cy + dy) for dy in range(-radius, radius + 1) for dx in range(-radius, radius + 1)]
    return tuple(sum(p[c] for p in pixels) / len(pixels) for c in range(3))


def region(image, x0, y0, x1, y1, step=4):
    """The pixels of the virtual screen's box, row by row, every step points."""
    return [image(x, y) for y in range(y0, y1, step) for x in range(x0, x1, step)]


def differ(a, b, box, step=4, threshold=30):
    """How many of the box's points differ between the captures a and b by
    more than the threshold, summed over the channels."""
    return sum(1 for p, q in zip(region(a, *box, step), region(b, *box, step))
               if sum(abs(u - v) for u, v in zip(p, q)) > threshold)


def share_differing(a, b, box, step=2, threshold=24):
    """The share of the box's points that differ (as differ counts them)."""
    return differ(a, b, box, step, threshold) / len(region(a, *box, step))


def share_apart(a, b, threshold, step=2):
    """The share of the virtual screen's points, every step points, whose
    pixels in the captures a and b differ in some channel by more than the
    threshold."""
    points = [(x, y) for y in range(0, 480, step) for x in range(0, 640, step)]
    return changed(a, b, points, threshold) / len(points)


def brightness(image, box):
    """The mean of the channels' sum over the box's points."""
    pixels = region(image, *box)
    return sum(sum(p) for p in pixels) / len(pixels)


def count(image, test, step=1):
    """How many points of the virtual screen pass the test of their pixel."""
    return sum(1 for x in range(0, 640, step) for y in range(0, 480, step) if test(image(x, y)))


def green(rgb):
    """The green of the navigation's and the monsters' debug lines."""
    return rgb[1] > 150 and rgb[0] < 90 and rgb[2] < 90


def yellow(rgb):
    return rgb[0] > 150 and rgb[1] > 150 and rgb[2] < 90


def cyan(rgb):
    """The cyan of the physics' debug figures (rigid bodies' masses)."""
    return rgb[1] > 150 and rgb[2] > 150 and rgb[0] < 90


def view_point(eye, yaw, x, y, z, pitch=0.0):
    """The virtual screen point of (x, y, z) seen from the eye turned by the
    yaw and looking down by the pitch (degrees; fov 90 at 4:3)."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    dx, dy, u = x - eye[0], y - eye[1], z - eye[2]
    f, l = dx * c + dy * s, -dx * s + dy * c
    cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
    f, u = f * cp - u * sp, f * sp + u * cp
    return 320 - 320 * l / f, 240 - 320 * u / f


def capture_points(capture, box):
    """The capture's own pixels under the virtual box, as (x, y) pairs, with
    the capture (from read_capture)."""
    width, height, _ = capture
    x0, x1 = int(box[0] * width / 640), int(box[2] * width / 640)
    y0, y1 = int(box[1] * height / 480), int(box[3] * height / 480)
    return [(x, y) for y in range(y0, min(y1, height - 1)) for x in range(x0, min(x1, width - 1))]


def contrast(capture, points):
    """The detail at the points: the mean over them of the absolute
    differences to the pixels right of and below each, channels summed."""
    pixel = capture[2]
    total = 0
    for x, y in points:
        p, right, below = pixel(x, y), pixel(x + 1, y), pixel(x, y + 1)
        total += sum(abs(a - b) + abs(a - c) for a, b, c in zip(p, right, below))
    return total / max(1, len(points))


def apart(a, b, points):
    """The mean absolute difference, channels summed, between the captures
    a and b (from read_capture) at the points."""
    return sum(sum(abs(p - q) for p, q in zip(a[2](x, y), b[2](x, y))) for x, y in points) / max(1, len(points))


def write_png(capture, path):
    """The capture (from read_capture) as a PNG file, for a person to look at."""
    width, height, pixel = capture
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))
