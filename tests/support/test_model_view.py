"""Checks captures of the test model standing in the slice in front of the
start, against a capture of the same view without it:
  test_model_view.py walk <empty> <walk1> <walk2> <skeleton>
      the walking figure stands at the centre, its lit side brighter than
      its shadowed side; the two walking captures differ inside its region
      and not in the frame's corners; with the skeleton alone its surfaces
      are gone and the joints' lines are drawn
  test_model_view.py match <empty> <reference> <capture>...
      each capture's figure covers the reference's region within 1 % of its
      area, and shows a lit side as the reference does"""
import sys

from virtual_screen import read_capture

# The skeleton's lines: bones in white, joint axes in red, green and blue,
# the bounds in magenta.
LINE_COLOURS = {(255, 255, 255): "bone", (255, 0, 0): "x axis", (0, 255, 0): "y axis", (0, 0, 255): "z axis",
                (255, 0, 255): "bounds"}


def load(path):
    width, height, pixel = read_capture(path)
    return width, height, [[pixel(x, y) for x in range(width)] for y in range(height)]


def differs(a, b, threshold=48):
    return sum(abs(p - q) for p, q in zip(a, b)) > threshold


def region(empty, shot):
    """The pixels where the capture differs from the empty view."""
    width, height, base = empty
    _, _, image = shot
    return {(x, y) for y in range(height) for x in range(width) if differs(image[y][x], base[y][x])}


def check_figure(empty, shot, name):
    width, height, image = shot
    figure = region(empty, shot)
    assert len(figure) > width * height // 100, (name, "figure too small", len(figure))
    middle = sum(x for x, _ in figure) / len(figure)
    assert abs(middle - width / 2) < width / 20, (name, "figure not at the centre", middle)
    # Lit from above and behind: the faces towards the light are bright, those
    # towards the viewer dark.
    lit = [max(image[y][x]) for x, y in figure if max(image[y][x]) >= 128]
    shadowed = [max(image[y][x]) for x, y in figure if max(image[y][x]) < 32]
    assert len(lit) >= 20 and len(shadowed) > len(figure) // 2, (name, "no lit side", len(lit), len(shadowed))
    assert sum(lit) / len(lit) > sum(shadowed) / len(shadowed) + 100, (name, "lit side not brighter")
    return figure


def walk(empty_path, first_path, second_path, skeleton_path):
    empty, first, second, skeleton = (load(path) for path in (empty_path, first_path, second_path, skeleton_path))
    width, height, _ = empty
    figure = check_figure(empty, first, "walk 1")
    check_figure(empty, second, "walk 2")
    moved = sum(differs(first[2][y][x], second[2][y][x]) for x, y in figure | region(empty, second))
    assert moved > len(figure) // 50, ("the walk did not move the figure", moved)
    corners = [(x, y) for x in list(range(40)) + list(range(width - 40, width))
               for y in list(range(40)) + list(range(height - 40, height))]
    assert not any(first[2][y][x] != second[2][y][x] for x, y in corners), "the walls changed"
    # The skeleton alone: the surfaces gone, the lines in their place.
    gone = sum(not differs(skeleton[2][y][x], empty[2][y][x]) for x, y in figure)
    assert gone > len(figure) * 0.8, ("the surfaces are still drawn", gone, len(figure))
    xs, ys = [x for x, _ in figure], [y for _, y in figure]
    lines = {}
    for y in range(max(0, min(ys) - 20), min(height, max(ys) + 20)):
        for x in range(max(0, min(xs) - 20), min(width, max(xs) + 20)):
            kind = LINE_COLOURS.get(skeleton[2][y][x])
            if kind:
                lines[kind] = lines.get(kind, 0) + 1
    assert all(lines.get(kind, 0) >= 10 for kind in LINE_COLOURS.values()), ("skeleton lines missing", lines)
    print("figure %d pixels, %d moved, lines %s" % (len(figure), moved, lines))


def match(empty_path, reference_path, paths):
    empty = load(empty_path)
    reference = check_figure(empty, load(reference_path), reference_path)
    for path in paths:
        figure = check_figure(empty, load(path), path)
        apart = len(figure ^ reference)
        assert apart <= len(reference) // 100, (path, "silhouette differs", apart, len(reference))
        print("%s: %d pixels, %d apart" % (path, len(figure), apart))


if __name__ == "__main__":
    if sys.argv[1] == "walk":
        walk(*sys.argv[2:6])
    else:
        match(sys.argv[2], sys.argv[3], sys.argv[4:])
