"""Writes and checks the GUI that shows the figure "vorn" from each skeletal
format in a render window of its own.
  skeletal_windows.py gui <out.gui>      writes the GUI
  skeletal_windows.py check <shot.tga>   checks a capture of it: every
      window's silhouette is that of the md5mesh twin within 1 % of its area,
      and its lit side is brighter than its shadowed side"""
import sys

from virtual_screen import read_capture

MODELS = ["figure.md5meshs", "figure.glb", "figure.gltf", "figure_embedded.gltf",
          "figure.iqm", "figure_v1.iqm", "figure.smd", "figure.psk"]
WIDTH, HEIGHT = 150, 220


def rects():
    for index, _ in enumerate(MODELS):
        yield 10 + (index % 4) * (WIDTH + 10), 10 + (index // 4) * (HEIGHT + 10)


def write_gui(path):
    out = ["windowDef Desktop", "{", "\trect 0, 0, 640, 480", "\tbackcolor 0, 0, 0.3, 1"]
    for (x, y), model in zip(rects(), MODELS):
        out += ["\trenderDef %s" % model.replace(".", "_"), "\t{",
                "\t\trect %d, %d, %d, %d" % (x, y, WIDTH, HEIGHT),
                "\t\tmodel \"models/vorn/%s\"" % model,
                "\t\tmodelOrigin 0, 0, -35, 1", "\t\tmodelRotate 0, 0, 0, 1",
                "\t\tviewOffset -70, 0, 0, 1",
                "\t\tlightOrigin -90, -60, 40, 1", "\t\tlightColor 1, 1, 1, 1", "\t}"]
    out.append("}")
    open(path, "w").write("\n".join(out) + "\n")


def check(path):
    width, height, pixel = read_capture(path)
    sx, sy = width / 640.0, height / 480.0
    background = pixel(int(5 * sx), int(5 * sy))
    figures = []
    for (x0, y0), model in zip(rects(), MODELS):
        inside = [(x, y) for y in range(int(y0 * sy), int((y0 + HEIGHT) * sy))
                  for x in range(int(x0 * sx), int((x0 + WIDTH) * sx))]
        window = pixel(int((x0 + 2) * sx), int((y0 + 2) * sy))
        drawn = [(x, y) for x, y in inside if pixel(x, y) != window]
        assert len(drawn) > 200, (model, len(drawn))
        middle = sum(x for x, _ in drawn) / len(drawn)
        left = [sum(pixel(x, y)) for x, y in drawn if x < middle]
        right = [sum(pixel(x, y)) for x, y in drawn if x >= middle]
        figures.append((model, len(drawn), sum(left) / len(left), sum(right) / len(right)))
    reference = figures[0]
    lit = reference[2] > reference[3]
    assert abs(reference[2] - reference[3]) > 5, reference
    for model, area, a, b in figures:
        assert abs(area - reference[1]) <= reference[1] // 100, (model, area, reference[1])
        assert (a > b) == lit and abs(a - b) > 5, (model, a, b)
    print(" ".join("%s:%d" % (model, area) for model, area, _, _ in figures))


if __name__ == "__main__":
    write_gui(sys.argv[2]) if sys.argv[1] == "gui" else check(sys.argv[2])
