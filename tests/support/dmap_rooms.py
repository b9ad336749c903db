#!/usr/bin/env python3
"""Writes a level source for the map compiler: a row of sealed rooms joined by
doorways that area-portal brushes fill, a player start and a light in each.

    dmap_rooms.py <out.map> <rooms> [--leak]

--leak leaves a hole in the first room's ceiling. The walls use
"textures/dmap/wall"; materials() gives the declaration to install beside."""
import os
import sys

# The brush writer of the game's own level generator.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
from slice_map import box  # noqa: E402

WALL = "textures/dmap/wall"
PORTAL = "textures/editor/areaportal"
ROOM = 512      # interior width along x and y
HEIGHT = 256
THICK = 16


def materials():
    return ("_tracemodel\n{\n}\n"
            "textures/dmap/wall\n{\n\t{\n\t\tmap textures/dmap/wall.tga\n\t}\n}\n"
            "lights/defaultPointLight\n{\n\t{\n\t\tmap lights/point.tga\n\t}\n}\n"
            "textures/editor/areaportal\n{\n\tareaportal\n\tnoshadows\n}\n")


def level(rooms, leak):
    brushes = []
    t = THICK
    x0, x1 = 0, rooms * (ROOM + t) - t
    y0, y1 = 0, ROOM
    # Floor, ceiling and the four outer walls around the whole row.
    brushes.append(((x0 - t, y0 - t, -t), (x1 + t, y1 + t, 0)))
    if leak:
        brushes.append(((x0 - t, y0 - t, HEIGHT), (x0 + 64, y1 + t, HEIGHT + t)))
        brushes.append(((x0 + 128, y0 - t, HEIGHT), (x1 + t, y1 + t, HEIGHT + t)))
    else:
        brushes.append(((x0 - t, y0 - t, HEIGHT), (x1 + t, y1 + t, HEIGHT + t)))
    brushes.append(((x0 - t, y0 - t, 0), (x0, y1 + t, HEIGHT)))
    brushes.append(((x1, y0 - t, 0), (x1 + t, y1 + t, HEIGHT)))
    brushes.append(((x0, y0 - t, 0), (x1, y0, HEIGHT)))
    brushes.append(((x0, y1, 0), (x1, y1 + t, HEIGHT)))
    portals = []
    # A dividing wall with a 64-wide doorway between neighbouring rooms.
    for i in range(1, rooms):
        wx = i * (ROOM + t) - t
        mid = ROOM / 2
        brushes.append(((wx, y0, 0), (wx + t, mid - 32, HEIGHT)))
        brushes.append(((wx, mid + 32, 0), (wx + t, y1, HEIGHT)))
        brushes.append(((wx, mid - 32, 128), (wx + t, mid + 32, HEIGHT)))
        portals.append(((wx, mid - 32, 0), (wx + t, mid + 32, 128)))
    out = ["Version 2", "// entity 0", "{", '"classname" "worldspawn"']
    n = 0
    for lo, hi in brushes:
        out.append("// primitive %d\n{\n%s}" % (n, box(lo, hi, WALL)))
        n += 1
    for lo, hi in portals:
        out.append("// primitive %d\n{\n%s}" % (n, box(lo, hi, PORTAL)))
        n += 1
    out.append("}")
    entity = 1
    out += ["// entity %d" % entity, "{", '"classname" "info_player_start"',
            '"origin" "%g %g 64"' % (ROOM / 2, ROOM / 2), "}"]
    for i in range(rooms):
        entity += 1
        cx = i * (ROOM + t) + ROOM / 2
        out += ["// entity %d" % entity, "{", '"classname" "light"', '"name" "light_%d"' % (i + 1),
                '"origin" "%g %g 128"' % (cx, ROOM / 2), '"light_radius" "300 300 200"', "}"]
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    with open(argv[1], "w") as f:
        f.write(level(int(argv[2]), "--leak" in argv[3:]))


if __name__ == "__main__":
    main(sys.argv)
