"""Draws a level's shot for the menus from the level's own source, as the
player sees it from its start:
    level_shot.py <level.map> [--from <entity>] <shot.tga> [<shot.tga> ...]
Every file named gets the same 256 x 128 picture (the maps pane's shot and
the load menu's for the level's autosaves). --from names the entity whose
place and angle stand for the start (a deathmatch level's spot).

The level's brushes are axial boxes (slice_map.py writes no others); the
picture is traced from the start's eye (68 units up, its angle, a little
down) against them and against the props that stand in the level as
boxes of their size, lit by the level's lights with their shadows, each
surface the colour its material shows in the game. A mirror reflects."""

import math
import struct
import sys

WIDTH, HEIGHT = 256, 128
EYE_HEIGHT = 68
PITCH = 8  # degrees down
AMBIENT = 0.22

# What each material shows: its colour, and whether it needs no light.
SURFACES = {
    "textures/slice/wall": ((0.82, 0.78, 0.68), False),
    "textures/slice/floor": ((0.52, 0.52, 0.54), False),
    "textures/slice/ceiling": ((0.48, 0.48, 0.5), False),
    "textures/slice/trim": ((0.62, 0.6, 0.52), False),
    "textures/slice/door": ((0.32, 0.38, 0.6), False),
    "textures/slice/lift": ((0.42, 0.46, 0.55), False),
    "textures/slice/crate": ((0.62, 0.5, 0.34), False),
    "textures/slice/panel": ((0.4, 0.45, 0.52), False),
    "textures/vorn/entity_screen": ((0.15, 0.35, 0.7), True),
    "textures/vorn/monitor": ((0.15, 0.35, 0.7), True),
    "textures/mirror_room/grey": ((0.5, 0.5, 0.5), True),
    "textures/mirror_room/red": ((0.8, 0.1, 0.1), True),
    "textures/mirror_room/green": ((0.1, 0.8, 0.1), True),
}
MIRROR = "textures/vorn/mirror"
# Brushes of these materials are not seen: portals, triggers, the
# navigation's blocks and glass.
UNSEEN = ("textures/editor/", "textures/common/", "textures/props/glass")
# The props that stand in a level as models, by class: their box about the
# origin and their colour.
PROPS = {
    "moveable_crate": ((-16, -16, -16), (16, 16, 16), (0.62, 0.5, 0.34)),
    "moveable_barrel": ((-16, -24, -24), (16, 24, 24), (0.6, 0.18, 0.12)),
}


def parse(text):
    """The level's entities: each its key/value pairs and its brushes, a
    brush being its six sides (axis, positive, distance, material)."""
    entities, depth, current, brush = [], 0, None, None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("//") or not line or line == "brushDef3":
            continue
        if line == "{":
            depth += 1
            if depth == 1:
                current = {"pairs": {}, "brushes": []}
            elif depth == 3:
                brush = []
        elif line == "}":
            if depth == 3:
                current["brushes"].append(brush)
            elif depth == 1:
                entities.append(current)
            depth -= 1
        elif depth == 1 and line.startswith('"'):
            key, _, value = line[1:].partition('" "')
            current["pairs"][key] = value.rstrip('"')
        elif depth == 3 and line.startswith("("):
            plane = [float(v) for v in line[1:line.index(")")].split()]
            material = line.split('"')[1]
            axis = next(i for i in range(3) if plane[i])
            brush.append((axis, plane[axis] > 0, plane[3], material))
    return entities


def vector(text, default=(0.0, 0.0, 0.0)):
    try:
        values = [float(v) for v in text.split()]
        return tuple(values) if len(values) == 3 else default
    except (AttributeError, ValueError):
        return default


def boxes_of(entities):
    """The solid boxes: lo, hi and the material (or colour) of each side by
    (axis, positive)."""
    boxes = []
    for entity in entities:
        pairs = entity["pairs"]
        origin = vector(pairs.get("origin"))
        for brush in entity["brushes"]:
            if all(side[3].startswith(UNSEEN) for side in brush):
                continue
            lo, hi, faces = [0.0] * 3, [0.0] * 3, {}
            for axis, positive, distance, material in brush:
                if positive:
                    hi[axis] = -distance + origin[axis]
                else:
                    lo[axis] = distance + origin[axis]
                faces[(axis, positive)] = material
            boxes.append((tuple(lo), tuple(hi), faces))
        prop = PROPS.get(pairs.get("classname"))
        if prop:
            lo = tuple(o + a for o, a in zip(origin, prop[0]))
            hi = tuple(o + a for o, a in zip(origin, prop[1]))
            boxes.append((lo, hi, {(a, p): prop[2] for a in range(3) for p in (False, True)}))
    return boxes


def lights_of(entities):
    lights = []
    for entity in entities:
        pairs = entity["pairs"]
        if pairs.get("classname") == "light":
            radius = max(vector(pairs.get("light_radius"), (300.0, 300.0, 300.0)))
            lights.append((vector(pairs.get("origin")), radius, vector(pairs.get("_color"), (1.0, 1.0, 1.0))))
    return lights


def hit(boxes, origin, direction, limit=1e9):
    """The nearest box the ray enters before the limit: (t, box, axis,
    positive side), or None."""
    best = None
    for box in boxes:
        lo, hi = box[0], box[1]
        near, far, axis = -1e9, limit, -1
        for i in range(3):
            d = direction[i]
            if abs(d) < 1e-9:
                if origin[i] < lo[i] or origin[i] > hi[i]:
                    break
                continue
            t0, t1 = (lo[i] - origin[i]) / d, (hi[i] - origin[i]) / d
            if t0 > t1:
                t0, t1 = t1, t0
            if t0 > near:
                near, axis = t0, i
            far = min(far, t1)
            if near > far:
                break
        else:
            if axis >= 0 and 0.01 < near < limit and (best is None or near < best[0]):
                best = (near, box, axis, direction[axis] < 0)
    return best


def pattern(material, point, axis):
    """The surface's darker lines: the floor's plates, the walls' panels."""
    if material == "textures/slice/floor" and axis == 2:
        u, v = point[0] % 64, point[1] % 64
        return 0.75 if min(u, v, 64 - u, 64 - v) < 1.5 else 1.0
    if material == "textures/slice/wall" and axis != 2:
        along = point[1] if axis == 0 else point[0]
        u = along % 128
        if min(u, 128 - u) < 1.5 or abs(point[2] % 128 - 64) < 1.0:
            return 0.7
    if material == "textures/slice/ceiling" and axis == 2:
        u, v = point[0] % 128, point[1] % 128
        if 40 < u < 88 and 40 < v < 88:
            return 1.8
    return 1.0


def trace(scene, origin, direction, bounces=2):
    boxes, lights = scene
    found = hit(boxes, origin, direction)
    if not found:
        return (0.0, 0.0, 0.0)
    t, box, axis, positive = found
    point = tuple(o + t * d for o, d in zip(origin, direction))
    normal = [0.0, 0.0, 0.0]
    normal[axis] = 1.0 if positive else -1.0
    material = box[2].get((axis, positive), "")
    if material == MIRROR and bounces:
        reflected = list(direction)
        reflected[axis] = -reflected[axis]
        return tuple(0.9 * c for c in trace(scene, point, reflected, bounces - 1))
    if isinstance(material, tuple):
        colour, unlit = material, False
    else:
        colour, unlit = SURFACES.get(material, ((0.5, 0.5, 0.5), False))
    shade = pattern(material, point, axis)
    if unlit:
        return tuple(min(1.0, c * shade) for c in colour)
    light = [AMBIENT] * 3
    lifted = tuple(p + 0.05 * n for p, n in zip(point, normal))
    for position, radius, tint in lights:
        to = [a - b for a, b in zip(position, point)]
        distance = math.sqrt(sum(c * c for c in to))
        if distance >= radius or distance < 1e-6:
            continue
        lambert = sum(n * c for n, c in zip(normal, to)) / distance
        if lambert <= 0 or hit(boxes, lifted, [c / distance for c in to], distance):
            continue
        strength = (1.0 - distance / radius) * (0.3 + 0.9 * lambert)
        light = [l + strength * c for l, c in zip(light, tint)]
    return tuple(min(1.0, c * l * shade) for c, l in zip(colour, light))


def draw(text, view):
    entities = parse(text)
    scene = (boxes_of(entities), lights_of(entities))
    start = next((e["pairs"] for e in entities if e["pairs"].get("classname") == "info_player_start"), {})
    if view:
        start = next((e["pairs"] for e in entities if e["pairs"].get("name") == view), None)
        if start is None:
            sys.exit("level_shot.py: no entity named %s" % view)
    foot = vector(start.get("origin"))
    eye = (foot[0], foot[1], foot[2] + EYE_HEIGHT)
    yaw, pitch = math.radians(float(start.get("angle", "0"))), math.radians(-PITCH)
    forward = (math.cos(yaw) * math.cos(pitch), math.sin(yaw) * math.cos(pitch), math.sin(pitch))
    right = (math.sin(yaw), -math.cos(yaw), 0.0)
    up = tuple(a * b - c * d for a, b, c, d in ((right[1], forward[2], right[2], forward[1]),
                                                  (right[2], forward[0], right[0], forward[2]),
                                                  (right[0], forward[1], right[1], forward[0])))
    # A field of view of 90 across.
    rows = []
    for y in range(HEIGHT):
        sy = (HEIGHT / 2 - y - 0.5) / (WIDTH / 2)
        row = []
        for x in range(WIDTH):
            sx = (x + 0.5 - WIDTH / 2) / (WIDTH / 2)
            direction = [f + sx * r + sy * u for f, r, u in zip(forward, right, up)]
            row.append(trace(scene, eye, direction))
        rows.append(row)
    return rows


def tga(rows):
    """A true-colour TGA, rows top to bottom."""
    out = bytearray(struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, WIDTH, HEIGHT, 24, 0x20))
    for row in rows:
        for r, g, b in row:
            out += bytes((int(b * 255 + 0.5), int(g * 255 + 0.5), int(r * 255 + 0.5)))
    return bytes(out)


def main(argv):
    view, paths = None, argv[2:]
    if paths[:1] == ["--from"] and len(paths) > 1:
        view, paths = paths[1], paths[2:]
    if len(argv) < 3 or not paths:
        sys.exit("usage: level_shot.py <level.map> [--from <entity>] <shot.tga> [<shot.tga> ...]")
    with open(argv[1]) as f:
        picture = tga(draw(f.read(), view))
    for path in paths:
        with open(path, "wb") as f:
            f.write(picture)


if __name__ == "__main__":
    main(sys.argv)
