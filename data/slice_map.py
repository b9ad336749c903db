#!/usr/bin/env python3
"""Writes the level source of the slice, the game's first level:

    slice_map.py <out.map> [--leak]
    slice_map.py <out.map> --rooms <count>
    slice_map.py <out.map> --mirror
    slice_map.py <out.map> --level props
    slice_map.py <out.map> --level end
    slice_map.py <out.map> --level arena

Room A (x 0-512, y 0-512) and room B (x 528-1040) stand side by side, floor
at 0 and ceiling at 256, brushes 16 thick. A doorway (y 224-288, up to 128)
through the wall between them holds an area-portal brush. A pillar stands in
room A; in room B three steps lead up to a ledge along the far wall, smoke
rises by them, a crate stands on the floor, a combat node faces the doorway,
and an explodable crate stands beside a damagable panel. A teleporter stands
beside the start. A trigger before the doorway fires door1, a plate in room
A's corner hurts, and a speaker hums in room B. A door fills the doorway, a
lift beside the steps rises to the ledge, and each room has its location
name. On the ledge one vorn walks in place and another fires a volley when
triggered; the pulse rifle and two packs of cells lie in room A, and the
monster vorn1 waits in room B. The story's route runs through both rooms
(story()). --leak opens a hole in room A's west wall.

--rooms writes instead the monsters' benchmark level (rooms()), --mirror the
mirror room (mirror_room()), --level props the props' level (props_level()),
--level end the room the slice's exit leads to (end_level()), --level arena
the deathmatch level (arena_level()).

The brush writer is shared with the tests' level generators."""
import math
import sys

THICK = 16
HEIGHT = 256
FLOOR = "textures/slice/floor"
WALL = "textures/slice/wall"
CEILING = "textures/slice/ceiling"
TRIM = "textures/slice/trim"
DOOR = "textures/slice/door"
LIFT = "textures/slice/lift"
CRATE = "textures/slice/crate"
PORTAL = "textures/editor/areaportal"
PANEL = "textures/slice/panel"
TRIGGER = "textures/editor/trigger"
NAV_SOLID = "textures/common/nav_solid"
# A face showing its entity's GUI, which spans the face's texture once.
GUI_SCREEN = "textures/vorn/entity_screen"

# Each surface's texture tile in units (across, down) and how it lies on a
# face: "world" tiles run on over brush edges, every face of the same
# density; "fitted" ones start at each face's corner; "profile" ones (the
# door frames' trim) lie across the face's narrow side, centred on it, and
# run along its length. Other materials repeat every 128 units.
LAYOUT = {
    WALL: (256, 256, "world"),
    FLOOR: (256, 256, "world"),
    CEILING: (256, 256, "world"),
    TRIM: (32, 64, "profile"),
    DOOR: (64, 128, "fitted"),
    LIFT: (64, 64, "fitted"),
    CRATE: (32, 32, "fitted"),
    GUI_SCREEN: (48, 36, "fitted"),
}

# The texture axes s and t the compiler gives an axial side, by its
# normal's axis and sign.
AXES = {
    (0, True): ((0, 1, 0), (0, 0, -1)), (0, False): ((0, -1, 0), (0, 0, -1)),
    (1, True): ((-1, 0, 0), (0, 0, -1)), (1, False): ((1, 0, 0), (0, 0, -1)),
    (2, True): ((0, 1, 0), (1, 0, 0)), (2, False): ((0, 1, 0), (-1, 0, 0)),
}


def texture_matrix(material, axis, positive, lo, hi):
    """The side's texture matrix, rows (s scale, t scale, offset), for the
    side of the world box lo - hi."""
    width, height, lay = LAYOUT.get(material, (128, 128, "world"))
    if lay == "world":
        return ((1.0 / width, 0, 0), (0, 1.0 / height, 0))

    def span(direction):
        i = next(k for k in range(3) if direction[k])
        a, b = lo[i] * direction[i], hi[i] * direction[i]
        return min(a, b), max(a, b)
    s, t = AXES[(axis, positive)]
    (s0, s1), (t0, t1) = span(s), span(t)
    if lay == "fitted":
        return ((1.0 / width, 0, -s0 / width % 1.0), (0, 1.0 / height, -t0 / height % 1.0))
    if s1 - s0 <= t1 - t0:
        return ((1.0 / width, 0, (0.5 - (s0 + s1) / 2 / width) % 1.0), (0, 1.0 / height, -t0 / height % 1.0))
    return ((0, 1.0 / width, (0.5 - (t0 + t1) / 2 / width) % 1.0), (1.0 / height, 0, -s0 / height % 1.0))


def box(lo, hi, material, origin=(0, 0, 0)):
    """An axial brush from lo to hi about the entity's origin. The material
    is one for every side, or a dict of them by side ("-x" to "+z") with
    "*" for the rest."""
    sides = []
    world_lo = [a + o for a, o in zip(lo, origin)]
    world_hi = [a + o for a, o in zip(hi, origin)]
    for axis in range(3):
        for positive in (False, True):
            n = [0, 0, 0]
            n[axis] = 1 if positive else -1
            name = material
            if isinstance(material, dict):
                name = material.get(("+" if positive else "-") + "xyz"[axis], material["*"])
            matrix = texture_matrix(name, axis, positive, world_lo, world_hi)
            # A side stores its plane as a b c d with d = -distance.
            d = -hi[axis] if positive else lo[axis]
            sides.append('  ( %g %g %g %g ) ( ( %.9g %.9g %.9g ) ( %.9g %.9g %.9g ) ) "%s" 0 0 0'
                         % ((n[0], n[1], n[2], d) + matrix[0] + matrix[1] + (name,)))
    return " brushDef3\n {\n" + "\n".join(sides) + "\n }\n"


def entity(number, pairs, brushes=()):
    """One entity: its key/value pairs in order, then its brushes, each a
    (lo, hi, material) triple about the entity's origin."""
    out = ["// entity %d" % number, "{"]
    out += ['"%s" "%s"' % pair for pair in pairs]
    origin = next((tuple(float(c) for c in value.split()) for key, value in pairs if key == "origin"), (0, 0, 0))
    for n, (lo, hi, material) in enumerate(brushes):
        out.append("// primitive %d\n{\n%s}" % (n, box(lo, hi, material, origin)))
    out.append("}")
    return out


def world_brushes(leak, props=False):
    t = THICK
    walls_up_to_the_ceiling = [
        ((1040, -t, 0), (1040 + t, 512 + t, HEIGHT), WALL),
        ((0, -t, 0), (1040, 0, HEIGHT), WALL),
        ((0, 512, 0), (1040, 512 + t, HEIGHT), WALL),
    ]
    brushes = [
        ((-t, -t, -t), (1040 + t, 512 + t, 0), FLOOR),
        ((-t, -t, HEIGHT), (1040 + t, 512 + t, HEIGHT + t), CEILING),
    ] + walls_up_to_the_ceiling
    if leak:
        # The west wall around a hole at y 192-320, up to 160.
        brushes += [((-t, -t, 0), (0, 192, HEIGHT), WALL), ((-t, 320, 0), (0, 512 + t, HEIGHT), WALL),
                    ((-t, 192, 160), (0, 320, HEIGHT), WALL)]
    else:
        brushes.append(((-t, -t, 0), (0, 512 + t, HEIGHT), WALL))
    # Steps and the ledge: walked on tops, their edges trimmed.
    step, ledge = {"*": TRIM, "+z": FLOOR}, {"*": WALL, "+z": FLOOR}
    brushes += [
        # The wall between the rooms, around the doorway (y 224-288, up to
        # 128), framed by posts and a lintel of trim 32 wide.
        ((512, 0, 0), (528, 192, HEIGHT), WALL),
        ((512, 320, 0), (528, 512, HEIGHT), WALL),
        ((512, 192, 160), (528, 320, HEIGHT), WALL),
        ((512, 192, 0), (528, 224, 160), TRIM),
        ((512, 288, 0), (528, 320, 160), TRIM),
        ((512, 224, 128), (528, 288, 160), TRIM),
        # The pillar, floor to ceiling.
        ((320, 232, 0), (368, 280, HEIGHT), WALL),
        # Three steps of 16, each 32 deep, and the ledge 64 high.
        ((784, 192, 0), (816, 320, 16), step),
        ((816, 192, 0), (848, 320, 32), step),
        ((848, 192, 0), (880, 320, 48), step),
        ((880, 0, 0), (1040, 512, 64), ledge),
        ((512, 224, 0), (528, 288, 128), PORTAL),
    ]
    if props:
        return brushes
    brushes += [
        # The navigation is compiled from the world's brushes only: room B's
        # explodable crate and damagable panel are solid to it here, so that
        # routes pass beside them.
        ((684, 271, 0), (716, 303, 32), NAV_SOLID),
        ((760, 290, 0), (768, 330, 64), NAV_SOLID),
    ]
    return brushes


def level(leak=False):
    out = ["Version 2"]
    out += entity(0, [("classname", "worldspawn"), ("gravity", "1066")], world_brushes(leak))
    # The start stands beside the doorway's line, so that room B shows past
    # the pillar; light_a in front of it throws the pillar's shadow towards
    # +x and +y, where the start sees it.
    out += entity(1, [("classname", "info_player_start"), ("origin", "64 160 0"), ("angle", "0")])
    out += entity(2, [("classname", "light"), ("name", "light_a"), ("origin", "192 160 200"),
                      ("light_radius", "400 400 400"), ("_color", "1 0.95 0.85"), ("texture", "lights/vorn_round")])
    out += entity(3, [("classname", "light"), ("name", "light_b"), ("origin", "784 256 220"),
                      ("light_radius", "360 360 360"), ("_color", "0.6 0.7 1")])
    # The crate's brush lies about its origin.
    out += entity(4, [("classname", "func_static"), ("name", "crate1"), ("model", "crate1"), ("origin", "640 128 0")],
                  [((-16, -16, 0), (16, 16, 32), CRATE)])
    # A place to fight from in room B, looking back at the doorway.
    out += entity(5, [("classname", "ai_combatnode"), ("name", "combatnode1"), ("origin", "720 256 0"),
                      ("angle", "180"), ("min", "64"), ("max", "512"), ("height", "128"), ("fov", "90")])
    # Seen from the doorway: a crate that bursts when triggered, starting the
    # burst effect (flash, fire, scorch, shake) where it stands, and beyond
    # it a panel its blast breaks. The burst's flash is lit inside the crate,
    # so the crate casts no shadow.
    out += entity(6, [("classname", "func_explodable"), ("name", "crate_boom"), ("model", "crate_boom"),
                      ("origin", "700 287 16"), ("target", "crate_fx"), ("noshadows", "1")],
                  [((-16, -16, -16), (16, 16, 16), CRATE)])
    out += entity(7, [("classname", "func_damagable"), ("name", "panel_b"), ("model", "panel_b"),
                      ("origin", "764 310 0")], [((-4, -20, 0), (4, 20, 64), PANEL)])
    out += effects(8)
    out += entity(10, [("classname", "func_fx"), ("name", "crate_fx"), ("origin", "700 287 4"),
                       ("fx", "fx/explosion")])
    out += world_logic(11)
    out += movers(14)
    out += animated(19)
    out += pickups(21)
    out += monsters(24)
    out += deathmatch_spots(25)
    out += story(29)
    return "\n".join(out) + "\n"


OBJECTIVE = "Find the guard's PDA"


def story(first):
    """The story's route. Beside the start, off the walk to the rifle, lies
    the player's own PDA: taking it gives the objective and a tip on the
    PDA's key. The guard's PDA and the video disc lie on the ledge east of
    the lift's top; taking the guard's PDA completes the objective. A
    trigger by room B's south wall, beyond the reach of g_showTriggers from
    the start, fades crate1; a secret volume lies behind the pillar, out of
    the start's sight; the exit in room B's far corner on the ledge opens
    the level's statistics, whose "continue" loads slice_end. The objectives and the tip stand out
    of reach above the floor."""
    out = entity(first, [("classname", "item_pda_vorn_personal"), ("name", "pda_personal"),
                         ("origin", "160 104 0"), ("target", "objective_guard"), ("target1", "tip_pda")])
    out += entity(first + 1, [("classname", "item_objective"), ("name", "objective_guard"),
                              ("origin", "160 104 200"), ("objectivetitle", OBJECTIVE),
                              ("objectivetext", "It lies on the ledge in room B")])
    out += entity(first + 2, [("classname", "target_tip"), ("name", "tip_pda"), ("origin", "176 104 200"),
                              ("text_title", "PDA"), ("text_tip", "TAB opens your PDA")])
    out += entity(first + 3, [("classname", "item_pda_vorn_guard"), ("name", "pda_guard"),
                              ("origin", "928 416 64"), ("target", "objective_guard_done")])
    out += entity(first + 4, [("classname", "item_videocd_vorn"), ("name", "videocd_report"),
                              ("origin", "976 416 64")])
    out += entity(first + 5, [("classname", "item_objectivecomplete"), ("name", "objective_guard_done"),
                              ("origin", "928 416 200"), ("objectivetitle", OBJECTIVE)])
    out += entity(first + 6, [("classname", "trigger_once"), ("name", "trig_crate_fade"),
                              ("model", "trig_crate_fade"), ("origin", "624 48 0"), ("target", "crate_fade")],
                  [((-24, -24, 0), (24, 24, 96), TRIGGER)])
    out += entity(first + 7, [("classname", "target_fadeEntity"), ("name", "crate_fade"), ("origin", "624 48 128"),
                              ("target", "crate1"), ("_color", "0.25 0.25 0.25 1"), ("fadetime", "1")])
    out += entity(first + 8, [("classname", "info_secret"), ("name", "secret_pillar"), ("model", "secret_pillar"),
                              ("origin", "408 280 0"), ("SecretNum", "1")],
                  [((-24, -24, 0), (24, 24, 96), TRIGGER)])
    out += entity(first + 9, [("classname", "trigger_once"), ("name", "trig_exit"), ("model", "trig_exit"),
                              ("origin", "1008 480 64"), ("target", "exit_stats")],
                  [((-24, -24, 0), (24, 24, 96), TRIGGER)])
    out += entity(first + 10, [("classname", "target_endLevel_stats"), ("name", "exit_stats"),
                               ("origin", "1008 480 128"), ("angle", "180"), ("nextMap", "slice_end")])
    return out


def closed_room(length, width, height):
    """The brushes of a room of one area from (0, 0, 0) to (length, width,
    height): floor, ceiling and four walls around it."""
    t = THICK
    return [
        ((-t, -t, -t), (length + t, width + t, 0), FLOOR),
        ((-t, -t, height), (length + t, width + t, height + t), CEILING),
        ((-t, -t, 0), (0, width + t, height), WALL),
        ((length, -t, 0), (length + t, width + t, height), WALL),
        ((0, -t, 0), (length, 0, height), WALL),
        ((0, width, 0), (length, width + t, height), WALL),
    ]


def end_level():
    """Where the slice's exit leads: one lit room of 256 x 256 x 160, the
    player starting in its middle facing +x."""
    out = ["Version 2"]
    out += entity(0, [("classname", "worldspawn"), ("gravity", "1066")], closed_room(256, 256, 160))
    out += entity(1, [("classname", "info_player_start"), ("origin", "64 128 0"), ("angle", "0")])
    out += entity(2, [("classname", "light"), ("name", "light_end"), ("origin", "128 128 128"),
                      ("light_radius", "300 300 300"), ("_color", "0.9 1 0.9")])
    return "\n".join(out) + "\n"


def arena_level():
    """The deathmatch level: one lit room of 768 x 320 x 192 with nothing
    standing in it, two deathmatch spots at its ends facing each other down
    its length, so that each player entering sees the other with a clear
    line of fire. Both spots are initial: the first player takes one, the
    second the other. The start, for a game of one player, stands between."""
    length, width, height = 768, 320, 192
    middle = width // 2
    out = ["Version 2"]
    out += entity(0, [("classname", "worldspawn"), ("gravity", "1066")], closed_room(length, width, height))
    out += entity(1, [("classname", "info_player_start"), ("origin", "%d %d 0" % (length // 2, middle - 96)),
                      ("angle", "90")])
    for n, (x, angle) in enumerate(((96, 0), (length - 96, 180))):
        out += entity(2 + n, [("classname", "info_player_deathmatch"), ("name", "deathmatch%d" % (n + 1)),
                              ("origin", "%d %d 0" % (x, middle)), ("angle", str(angle)), ("initial", "1")])
    for n, x in enumerate((length // 4, length - length // 4)):
        out += entity(4 + n, [("classname", "light"), ("name", "light_arena%d" % (n + 1)),
                              ("origin", "%d %d 160" % (x, middle)), ("light_radius", "420 420 260"),
                              ("_color", "1 0.95 0.9")])
    return "\n".join(out) + "\n"


def deathmatch_spots(first):
    """Four places where network players enter, along room A's west wall
    away from the hurt plate, facing as the start does."""
    out = []
    for n, (x, y) in enumerate(((64, 288), (64, 352), (64, 416), (128, 448))):
        out += entity(first + n, [("classname", "info_player_deathmatch"), ("name", "deathmatch%d" % (n + 1)),
                                  ("origin", "%d %d 0" % (x, y)), ("angle", "0")])
    return out


def movers(first):
    """The two rooms' location names, kept apart at the doorway; the door
    filling the doorway, shut on its area portal and rising when triggered;
    and the lift beside the stairs, its top at the ledge's height. The
    separator comes before the door, whose shut state it must not undo.
    The door goes in a network game's snapshots, so that clients see it
    rise."""
    out = entity(first, [("classname", "info_location"), ("name", "location_a"), ("location", "Room A"),
                         ("origin", "256 400 64")])
    out += entity(first + 1, [("classname", "info_location"), ("name", "location_b"), ("location", "Room B"),
                              ("origin", "700 100 128")])
    out += entity(first + 2, [("classname", "info_locationSeparator"), ("name", "doorway_separator"),
                              ("origin", "520 256 64")])
    out += entity(first + 3, [("classname", "func_door"), ("name", "door1"), ("model", "door1"),
                              ("origin", "520 256 64"), ("angle", "-1"), ("no_touch", "1"), ("speed", "100"),
                              ("snd_open", "door_open"), ("snd_close", "door_close"), ("networkSync", "1")],
                  [((-8, -32, -64), (8, 32, 64), DOOR)])
    out += entity(first + 4, [("classname", "func_plat"), ("name", "lift"), ("model", "lift"),
                              ("origin", "848 416 32")], [((-32, -32, -32), (32, 32, 32), LIFT)])
    return out


def monsters(first):
    """In room B the vorn, facing back through the doorway at a player who
    stands in trig_door. Like the door, it goes in a network game's
    snapshots (its kind alone would not), so that clients see it move."""
    return entity(first, [("classname", "monster_vorn"), ("name", "vorn1"), ("origin", "616 320 0"),
                          ("angle", "205"), ("networkSync", "1")])


def effects(first):
    """The teleporter beside the start, and smoke rising by room B's steps
    (behind the doorway's edge from the start)."""
    out = entity(first, [("classname", "func_teleporter"), ("name", "teleporter1"), ("origin", "64 96 0"),
                         ("fx", "fx/teleporter")])
    out += entity(first + 1, [("classname", "func_smoke"), ("name", "smoke1"), ("origin", "760 400 0"),
                              ("smoke", "smoke")])
    return out


def world_logic(first):
    """In front of the doorway a trigger that opens door1; in room A's corner
    a plate that hurts every half second; in room B a speaker humming."""
    out = entity(first, [("classname", "trigger_multiple"), ("name", "trig_door"), ("model", "trig_door"),
                         ("origin", "480 256 0"), ("target", "door1"), ("wait", "3")],
                 [((-32, -64, 0), (32, 64, 96), TRIGGER)])
    out += entity(first + 1, [("classname", "trigger_hurt"), ("name", "hurt_plate"), ("model", "hurt_plate"),
                              ("origin", "48 48 0"), ("def_damage", "damage_hurt_plate"), ("delay", "0.5")],
                  [((-32, -32, 0), (32, 32, 16), TRIGGER)])
    out += entity(first + 2, [("classname", "speaker"), ("name", "speaker_hum"), ("origin", "960 128 96"),
                              ("s_shader", "ambient/hum")])
    return out


def animated(first):
    """On room B's ledge two vorns for scripted scenes: one walking in place
    in the corner away from the speaker's far side, its side to the doorway;
    one facing room A that fires a volley of pulse shots each time it is
    triggered (its fire animation calls the level script's slice_volley
    object)."""
    out = entity(first, [("classname", "func_animate"), ("name", "animate_walker"), ("model", "monster_vorn"),
                         ("origin", "960 64 64"), ("angle", "90"), ("start_anim", "walk")])
    out += entity(first + 1, [("classname", "func_animate"), ("name", "animate_volley"), ("model", "vorn_volley"),
                              ("origin", "960 160 64"), ("angle", "180"), ("anim", "fire"),
                              ("scriptobject", "slice_volley"), ("snd_missile", "pulse_fire")])
    return out


def pickups(first):
    """On room A's floor between the start and the pillar: the pulse rifle
    and two packs of cells, off the line the start looks along."""
    out = entity(first, [("classname", "weapon_pulse"), ("name", "pulse_rifle"), ("origin", "160 200 0")])
    out += entity(first + 1, [("classname", "ammo_cells_small"), ("name", "cells1"), ("origin", "224 184 0")])
    out += entity(first + 2, [("classname", "ammo_cells_small"), ("name", "cells2"), ("origin", "256 216 0")])
    return out


PANE = "textures/props/glass"
CURVE_RADIUS = 128
CURVE_KNOTS = 9


def quarter_circle(centre, radius, z, knots):
    """The knots of a Catmull-Rom curve along a quarter circle about the
    centre, from +x round to +y, at the height."""
    points = []
    for k in range(knots):
        a = math.pi / 2 * k / (knots - 1)
        points.append("%g %g %g" % (centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a), z))
    return "%d ( %s )" % (knots, " ".join(points))


def props_level():
    """The slice's two rooms, without the slice's entities, holding the props
    and world entities: in room A crates and a barrel by the pillar, two
    crates joined by a spring, a crate in a force field that is off until
    triggered, an earthquake, a shaking lamp, a beam pair under the ceiling,
    a text, a plate on a quarter circle of radius 128 that runs in 4 s, a
    hanging chain, a falling chain, a steam pipe, a claw and a buggy;
    in room B a window frame holding a pane of glass across the room, a
    ring of five exploding barrels 48 apart (the first burning 3 s before it
    bursts), a rotater, a bobber, a pendulum and a riser along the north
    wall, a security camera over the doorway whose alarm calls the level's
    script, the screen showing its view beside the doorway and a panel
    showing a GUI south of it, an activator on a curve of its own through a
    trigger, a cable's end on the ledge that sparks once triggered, and a
    hurler with a crate in the north-west corner."""
    t = THICK
    # The window frame across room B at x 700, round a 128 x 128 opening
    # from 16 up, its middle at the eyes of a player standing before it.
    frame = [((700, 176, 16), (708, 192, 144), WALL), ((700, 320, 16), (708, 336, 144), WALL),
             ((700, 176, 0), (708, 336, 16), WALL), ((700, 176, 144), (708, 336, 160), WALL)]
    out = ["Version 2"]
    n = [0]

    def add(pairs, brushes=()):
        out.extend(entity(n[0], pairs, brushes))
        n[0] += 1

    # A kerb in room A whose edge the free chain lands on, so that it falls over.
    kerb = [((380, 400, 0), (444, 480, 4), {"*": TRIM, "+z": FLOOR})]
    add([("classname", "worldspawn"), ("gravity", "1066")], world_brushes(False, props=True) + frame + kerb)
    add([("classname", "info_player_start"), ("origin", "64 160 0"), ("angle", "0")])
    add([("classname", "light"), ("name", "light_a"), ("origin", "192 160 200"), ("light_radius", "420 420 420"),
         ("_color", "1 0.95 0.85"), ("texture", "lights/vorn_round")])
    add([("classname", "light"), ("name", "light_a2"), ("origin", "256 400 200"), ("light_radius", "360 360 360"),
         ("_color", "0.9 0.9 0.9")])
    add([("classname", "light"), ("name", "light_b"), ("origin", "640 256 220"), ("light_radius", "420 420 420"),
         ("_color", "0.6 0.7 1")])
    add([("classname", "light"), ("name", "light_b2"), ("origin", "920 256 200"), ("light_radius", "360 360 360"),
         ("_color", "1 0.9 0.8")])
    add([("classname", "info_location"), ("name", "location_a"), ("location", "Room A"), ("origin", "256 400 64")])
    add([("classname", "info_location"), ("name", "location_b"), ("location", "Room B"), ("origin", "700 100 128")])

    # Room A: the props by the pillar, the first in the way of a walk
    # along y 160 from the start.
    for name, origin in (("crate1", "230 160 16"), ("crate2", "344 312 16"), ("crate3", "400 256 16")):
        add([("classname", "moveable_crate"), ("name", name), ("origin", origin)])
    add([("classname", "moveable_barrel"), ("name", "barrel1"), ("origin", "344 196 24")])
    # Two crates the spring pulls together to 64 apart.
    add([("classname", "moveable_crate"), ("name", "crate_s1"), ("origin", "120 440 16")])
    add([("classname", "moveable_crate"), ("name", "crate_s2"), ("origin", "240 440 16")])
    add([("classname", "func_spring"), ("name", "spring1"), ("origin", "180 440 16"), ("ent1", "crate_s1"),
         ("ent2", "crate_s2"), ("constant", "200"), ("damping", "10"), ("restlength", "64")])
    # The field lifts what is in it once triggered; its crate waits inside.
    add([("classname", "func_forcefield"), ("name", "field1"), ("model", "field1"), ("origin", "460 72 0"),
         ("uniform", "0 0 160")], [((-40, -40, 0), (40, 40, 160), TRIGGER)])
    add([("classname", "moveable_crate"), ("name", "crate_f"), ("origin", "460 72 16")])
    add([("classname", "func_earthquake"), ("name", "quake1"), ("origin", "256 256 64"), ("triggered", "1"),
         ("shakeTime", "2"), ("wait", "1"), ("snd_quake", "quake_rumble")])
    add([("classname", "func_shaking"), ("name", "lamp1"), ("model", "lamp1"), ("origin", "96 300 224"),
         ("shake", "2 2 2"), ("period", "0.4")], [((-8, -8, -8), (8, 8, 8), PANEL)])
    add([("classname", "func_beam"), ("name", "beam1"), ("origin", "32 32 240"), ("target", "beam2"), ("width", "4")])
    add([("classname", "func_beam"), ("name", "beam2"), ("origin", "480 32 240")])
    add([("classname", "text"), ("name", "text1"), ("origin", "256 496 160"), ("text", "props"),
         ("force", "1")])
    add([("classname", "func_mover"), ("name", "lift_spline"), ("model", "lift_spline"),
         ("origin", "%d 300 128" % (128 + CURVE_RADIUS)), ("move_time", "4")],
        [((-16, -16, -4), (16, 16, 4), FLOOR)])
    add([("classname", "func_splinepath"), ("name", "path_spline"), ("origin", "128 300 128"),
         ("curve_CatmullRomSpline", quarter_circle((128, 300), CURVE_RADIUS, 128, CURVE_KNOTS))])
    # Behind the still view (x beyond 250), by the south wall: a chain of 8
    # links hanging from the ceiling, a chain falling free beside it, and
    # the steam pipe with its hiss.
    add([("classname", "func_chain_vorn"), ("name", "chain_hang"), ("origin", "280 40 %d" % (HEIGHT - 2))])
    add([("classname", "func_chain_vorn"), ("name", "chain_free"), ("origin", "380 440 240"), ("drop", "1")])
    add([("classname", "func_steampipe_vorn"), ("name", "steampipe1"), ("origin", "440 180 %d" % (HEIGHT - 2))])
    add([("classname", "speaker"), ("name", "speaker_steam"), ("origin", "440 180 160"), ("s_shader", "steam_hiss")])
    # The claw hangs from the ceiling between the chain and the pipe;
    # scripts open and close it.
    add([("classname", "func_claw_vorn"), ("name", "claw1"), ("origin", "360 100 %d" % HEIGHT)])
    # The buggy parked facing east between the spring's crates and the pillar's,
    # the lane ahead clear to the kerb.
    add([("classname", "vehicle_vorn_buggy"), ("name", "buggy1"), ("origin", "60 376 0"), ("angle", "0")])

    # Room B: the pane in its frame.
    add([("classname", "func_fracture"), ("name", "glass1"), ("model", "models/props/pane.obj"),
         ("origin", "704 256 80"), ("health", "10"), ("mtr_decal", "textures/props/glass_hole"),
         ("decalSize", "56"), ("maxShatterRadius", "20"), ("minShatterRadius", "4"), ("maxShardArea", "150"),
         ("snd_shatter", "glass_shatter"), ("snd_bullethole", "glass_bullethole")])
    # The ring of barrels about (800 100), the first the nearest the doorway.
    for k in range(5):
        a = math.pi + 2 * math.pi * k / 5
        radius = 24 / math.sin(math.pi / 5)
        pairs = [("classname", "moveable_explodingbarrel"), ("name", "xbarrel%d" % (k + 1)),
                 ("origin", "%.1f %.1f 24" % (800 + radius * math.cos(a), 100 + radius * math.sin(a)))]
        if k == 2:
            pairs.append(("burn", "3"))
        add(pairs)
    # The periodic movers along the north wall, seen from the window frame's east.
    add([("classname", "func_rotating"), ("name", "rotater1"), ("model", "rotater1"), ("origin", "680 440 48"),
         ("speed", "90"), ("start_on", "1")], [((-32, -4, -4), (32, 4, 4), PANEL)])
    add([("classname", "func_bobbing"), ("name", "bobber1"), ("model", "bobber1"), ("origin", "740 440 48"),
         ("height", "32"), ("speed", "2")], [((-12, -12, -12), (12, 12, 12), PANEL)])
    add([("classname", "func_pendulum"), ("name", "pendulum1"), ("model", "pendulum1"), ("origin", "800 440 240"),
         ("speed", "30"), ("freq", "0.5")], [((-4, -4, -120), (4, 4, 0), PANEL), ((-12, -12, -140), (12, 12, -120), PANEL)])
    add([("classname", "func_riser"), ("name", "riser1"), ("model", "riser1"), ("origin", "860 440 0"),
         ("height", "48"), ("time", "2"), ("start_on", "1")], [((-12, -12, 0), (12, 12, 24), PANEL)])
    # The camera over the doorway, looking into room B; its alarm calls the
    # script through a trigger; its screen beside the doorway on room B's side,
    # the view on its east face alone (a surface with a side turned away from
    # the eye shows no view at all).
    add([("classname", "func_securitycamera"), ("name", "cam1"), ("origin", "548 256 176"), ("angle", "0"),
         ("target", "cam1_alarm"), ("sweepAngle", "90"), ("sightTime", "1"), ("spotLight", "1"),
         ("scanDist", "400"), ("snd_moving", "camera_sweep"), ("snd_sight", "camera_alert"),
         ("snd_activate", "camera_alert"), ("snd_stop", "camera_death")])
    add([("classname", "trigger_multiple"), ("name", "cam1_alarm"), ("origin", "548 256 240"),
         ("call", "props_cam_alert"), ("wait", "0.1")])
    add([("classname", "func_static"), ("name", "screen1"), ("model", "screen1"), ("origin", "532 120 80"),
         ("cameraTarget", "cam1")], [((-4, -48, -32), (4, 48, 32), {"+x": "textures/vorn/monitor", "*": PANEL})])
    # South of it, the station's panel: its east face shows the GUI its "gui"
    # key names, 48 x 36 as the GUI's screen is 4:3.
    add([("classname", "func_static"), ("name", "screen_panel"), ("model", "screen_panel"), ("origin", "532 36 80"),
         ("gui", "guis/vorn_screen.gui")],
        [((-4, -24, -18), (4, 24, 18), {"+x": GUI_SCREEN, "*": PANEL})])
    # The activator rides its own curve along the east of the frame through
    # a trigger that calls the script.
    add([("classname", "func_mover"), ("name", "act_mover"), ("model", "act_mover"), ("origin", "760 200 16"),
         ("move_time", "2"), ("curve_CatmullRomSpline", "3 ( 760 200 16 760 256 16 760 312 16 )")],
        [((-4, -4, -4), (4, 4, 4), PANEL)])
    add([("classname", "func_activator"), ("name", "activator1"), ("origin", "760 200 16"), ("bind", "act_mover")])
    add([("classname", "trigger_multiple"), ("name", "act_trigger"), ("model", "act_trigger"),
         ("origin", "760 256 16"), ("call", "props_activated"), ("wait", "1")],
        [((-16, -16, -16), (16, 16, 16), TRIGGER)])
    # A cable's end on the ledge that sparks once triggered.
    add([("classname", "func_emitter"), ("name", "sparks1"), ("model", "vornSparks.prt"), ("origin", "1000 472 64"),
         ("start_off", "1")])
    add([("classname", "monster_vorn_hurler"), ("name", "hurler1"), ("origin", "572 470 0"), ("angle", "-45")])
    add([("classname", "moveable_crate"), ("name", "crate_h"), ("origin", "620 490 16")])
    return "\n".join(out) + "\n"


ROOM = 256
ROOM_HEIGHT = 128
PITCH = ROOM + THICK
SPOTS_PER_ROOM = 4


def room_wall(axis, at, start, doorway):
    """The wall between two rooms: across x at `at` (axis 0) or across y
    (axis 1), from `start` along the other axis; solid, or around a 64-wide
    doorway 96 high that an area portal fills."""
    def brush(a0, a1, z0, z1, material):
        lo, hi = [0, 0, z0], [0, 0, z1]
        lo[axis], hi[axis] = at, at + THICK
        lo[1 - axis], hi[1 - axis] = a0, a1
        return (tuple(lo), tuple(hi), material)
    t = THICK
    if not doorway:
        return [brush(start - t, start + ROOM + t, 0, ROOM_HEIGHT, WALL)]
    mid = start + ROOM // 2
    return [brush(start - t, mid - 32, 0, ROOM_HEIGHT, WALL), brush(mid + 32, start + ROOM + t, 0, ROOM_HEIGHT, WALL),
            brush(mid - 32, mid + 32, 96, ROOM_HEIGHT, WALL), brush(mid - 32, mid + 32, 0, 96, PORTAL)]


def rooms(count):
    """Rooms of 256 x 256 x 128 in rows of ceil(sqrt(count)), walls 16 thick:
    each row a corridor of doorways, the rows joined through their first
    rooms. In a corner of each room, away from the doorways, a block 8, 24
    or 40 high in turn: a step, a barrier and a drop for the navigation. The
    player starts in the middle of the first room; target_null spots named
    spot_0 onwards stand four to a room for the monsters, spot i in the
    (i mod count)-th room from the last, so that the first monsters spread
    over the level before any room takes a second."""
    cols = 1
    while cols * cols < count:
        cols += 1
    t = THICK
    brushes = []
    for n in range(count):
        i, j = n % cols, n // cols
        x, y = i * PITCH, j * PITCH
        brushes.append(((x - t, y - t, -t), (x + ROOM + t, y + ROOM + t, 0), FLOOR))
        brushes.append(((x - t, y - t, ROOM_HEIGHT), (x + ROOM + t, y + ROOM + t, ROOM_HEIGHT + t), CEILING))
        if i == 0:
            brushes += room_wall(0, x - t, y, False)
        if j == 0:
            brushes += room_wall(1, y - t, x, False)
        brushes += room_wall(0, x + ROOM, y, i + 1 < cols and n + 1 < count)
        brushes += room_wall(1, y + ROOM, x, i == 0 and n + cols < count)
        brushes.append(((x + 160, y + 24, 0), (x + 232, y + 80, (8, 24, 40)[n % 3]), WALL))
    out = ["Version 2"]
    out += entity(0, [("classname", "worldspawn"), ("gravity", "1066")], brushes)
    out += entity(1, [("classname", "info_player_start"), ("origin", "128 128 0"), ("angle", "0")])
    for s in range(count * SPOTS_PER_ROOM):
        n = count - 1 - s % count
        slot = s // count
        origin = (n % cols * PITCH + 64 + 64 * (slot % 2), n // cols * PITCH + 128 + 64 * (slot // 2), 0)
        out += entity(2 + s, [("classname", "target_null"), ("name", "spot_%d" % s), ("origin", "%d %d %d" % origin)])
    return "\n".join(out) + "\n"


MIRROR = "textures/vorn/mirror"


def mirror_room():
    """A room of 384 x 256 x 192 with a mirror standing before its east
    wall: a panel 8 thick, 192 wide and 128 high, every side of it mirror.
    The player starts facing it with the red west wall behind him, a green
    marker high on that wall towards +y (the start's left). Every other
    surface is a flat grey that needs no light."""
    t = THICK
    length, width, height = 384, 256, 192
    grey, red, green = ("textures/mirror_room/%s" % colour for colour in ("grey", "red", "green"))
    brushes = [
        ((-t, -t, -t), (length + t, width + t, 0), grey),
        ((-t, -t, height), (length + t, width + t, height + t), grey),
        ((0, -t, 0), (length, 0, height), grey),
        ((0, width, 0), (length, width + t, height), grey),
        ((-t, -t, 0), (0, width + t, height), red),
        ((length, -t, 0), (length + t, width + t, height), grey),
        ((0, 160, 96), (8, 232, 160), green),
    ]
    out = ["Version 2"]
    out += entity(0, [("classname", "worldspawn")], brushes)
    out += entity(1, [("classname", "info_player_start"), ("origin", "96 128 0"), ("angle", "0")])
    out += entity(2, [("classname", "func_static"), ("name", "mirror1"), ("model", "mirror1"),
                      ("origin", "360 128 96")], [((-4, -96, -64), (4, 96, 64), MIRROR)])
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    options = argv[2:]
    if "--rooms" in options:
        at = options.index("--rooms") + 1
        if at >= len(options) or not options[at].isdigit() or int(options[at]) < 1:
            sys.exit("--rooms takes a count of rooms above 0")
        text = rooms(int(options[at]))
    elif "--mirror" in options:
        text = mirror_room()
    elif "--level" in options:
        at = options.index("--level") + 1
        levels = {"props": props_level, "end": end_level, "arena": arena_level}
        if at >= len(options) or options[at] not in levels:
            sys.exit("--level takes the name of a level: props, end or arena")
        text = levels[options[at]]()
    else:
        text = level("--leak" in options)
    with open(argv[1], "w") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv)
