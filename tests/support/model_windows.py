"""Checks a capture of "guis/vorn_models.gui": the five windows of the cube
(OBJ, ASE, LightWave, Maya ASCII, Collada) show the same picture, and the
terrain window shows a rise. Usage: model_windows.py <capture.tga>"""
import sys

from virtual_screen import read_capture


width, height, pixel = read_capture(sys.argv[1])
sx, sy = width / 640.0, height / 480.0
background = pixel(int(5 * sx), int(5 * sy))


def drawn(x0, y0, w, h):
    """The window's pixels unlike the background, as a crop of their bounds."""
    box = [(x, y) for y in range(int(y0 * sy), int((y0 + h) * sy))
           for x in range(int(x0 * sx), int((x0 + w) * sx)) if pixel(x, y) != background]
    assert box, (x0, y0)
    left, top = min(x for x, _ in box), min(y for _, y in box)
    right, bottom = max(x for x, _ in box), max(y for _, y in box)
    return [[pixel(x, y) for x in range(left, right + 1)] for y in range(top, bottom + 1)]


cubes = [drawn(x, y, 200, 200) for x, y in ((16, 16), (224, 16), (432, 16), (16, 256), (224, 256))]
first = cubes[0]
assert len(first) > 20 and len(first[0]) > 20, (len(first), len(first[0]))
# Pixel for pixel within 3, but for a few on the triangles' edges, which
# each reader's vertex order rasterizes its own way.
for index, cube in enumerate(cubes[1:], 1):
    assert (len(cube), len(cube[0])) == (len(first), len(first[0])), (index, len(cube), len(cube[0]))
    apart = sum(1 for row_a, row_b in zip(first, cube) for a, b in zip(row_a, row_b)
                if max(abs(p - q) for p, q in zip(a, b)) > 3)
    assert apart <= len(first) * len(first[0]) // 1000, (index, apart)
# A lit face and a face in shadow.
assert max(max(p) for row in first for p in row) > 200
assert min(max(p) for row in first for p in row) < 64

# The terrain's outline is highest in its middle.
terrain = drawn(432, 256, 200, 200)
tops = []
for column in range(len(terrain[0])):
    rows = [r for r in range(len(terrain)) if terrain[r][column] != background]
    tops.append(min(rows) if rows else len(terrain))
middle = len(tops) // 2
assert tops[middle] + 10 < tops[len(tops) // 8] and tops[middle] + 10 < tops[-len(tops) // 8], tops
