# A designer's editing commands in the props' level, played by the driver
# (tests/game/user), one game tic a frame. Two runs side by side:
# "lights" clears every light of the level, lights the view by
# testPointLight and testLight and takes them away by clearLights and
# popLight, then plays an explosion by testFx; "editing" shows the light
# markers of g_editEntityMode 1, drags crate1 round to the north-west with
# the drag tool and writes the level source back: saveMoveables (refused
# while the spring keeps its crates moving), a ragdoll dropped in room B by
# saveRagdolls, a point light on the ledge by saveLights, the sparking
# cable moved along the ledge by saveParticles, each into a source of its
# own, then saveSelected into the level's own source with all of it. Every
# written source compiles by dmap; a new run of the compiled level shows
# the crate where it was left, spawns every entity written with its keys,
# and nextGUI stands the player before the station's panel.
shot() { echo "console screenshot $1.tga"; echo "frames 3"; }
# The view from east of the start turned down, as the drag tool's case
# turns it, towards the yaw given.
look() { echo "console setviewpos 150 160 68 $1"; echo "frames 5"; echo "motion 0 200"; echo "frames 10"; }
said() { echo "console echo $1"; echo "console script \"sys.println($2)\""; echo "frames 3"; }
# The entities the editing run writes, whose keys the new run reads back.
written="crate1 crate2 crate3 barrel1 crate_s1 crate_s2 crate_f xbarrel1 xbarrel2 xbarrel3 xbarrel4 xbarrel5 crate_h
  vorn_ragdoll_0 light_a light_a2 light_b light_b2 light_1 sparks1"
{
  echo "frames 30"; echo "console notarget"; echo "console setviewpos 300 100 68 0"; echo "frames 5"
  echo "console clearLights"; echo "frames 5"; shot dark
  echo "console testPointLight"; echo "frames 5"; shot point
  echo "console clearLights"; echo "frames 5"; shot cleared
  echo "console testLight"; echo "frames 5"; shot spot
  echo "console popLight"; echo "frames 5"; shot popped
  echo "console testFx fx/explosion"; echo "frames 3"; shot fx1; echo "frames 30"; shot fx2
} | undrawn > lights.txt
{
  echo "frames 30"; echo "console notarget"; echo "console noclip"; echo "console setviewpos 100 160 200 0"
  echo "frames 5"; shot unmarked; echo "console g_editEntityMode 1"; echo "frames 3"; shot marked
  echo "console noclip"; look 135; shot before
  look 0; echo "console g_dragEntity 1"; echo "frames 1"; echo "button 1 down"; echo "frames 5"
  for _ in $(seq 14); do echo "motion -50 0"; echo "frames 3"; done
  echo "frames 30"; echo "button 1 up"; echo "frames 120"; echo "console g_dragEntity 0"
  said crate1 '$crate1.getWorldOrigin()'
  look 135; shot left
  echo "console saveMoveables edit_moveables"; echo "frames 3"
  echo "console remove spring1"; echo "frames 120"
  echo "console saveMoveables edit_moveables"; echo "frames 3"
  echo 'console spawn vorn_ragdoll name rag origin "640 360 17"'; echo "frames 3"; echo "console trigger rag"
  echo "frames 300"; echo "console saveRagdolls edit_ragdolls"; echo "frames 3"
  echo "console setviewpos 960 300 132 0"; echo "frames 3"; echo "console testPointLight"; echo "frames 3"
  echo "console saveLights edit_lights"; echo "frames 3"
  echo "console script \"\$sparks1.setOrigin('1000 440 64')\""; echo "frames 3"
  echo "console saveParticles edit_particles"; echo "frames 3"
  echo "console saveSelected"; echo "frames 3"
} | undrawn > editing.txt
{
  echo "frames 30"; echo "console notarget"; look 135; shot found
  said crate1 '$crate1.getWorldOrigin()'
  echo "console listEntities"
  for name in $written; do echo "console echo spawnargs $name"; echo "console listSpawnArgs $name"; done
  echo "frames 3"; shot away
  echo "console nextGUI"; echo "frames 5"; said gui '$player1.getOrigin()'; shot gui
} | undrawn > found.txt
settings="+set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +set developer 1"
# shellcheck disable=SC2086
apart lights $settings +map props "$tree/lights.txt"
# shellcheck disable=SC2086
apart editing $settings +map props "$tree/editing.txt"
wait
apart_status lights
expect_status 0
for line in "Clearing all lights." "Created new point light" "Created new light"; do
  expect_line "$line"
done
grep -aqE '^Removing light [0-9]+$' out.txt || fail "popLight removed no light"
PYTHONPATH="$support" python3 - lights/S/brask <<'PY' || fail "the test lights and the effect do not show"
import sys
from virtual_screen import box_on_screen, brightness, differ, load
shot = {name: load(sys.argv[1] + "/" + name + ".tga")
        for name in ("dark", "point", "cleared", "spot", "popped", "fx1", "fx2")}
centre = (240, 180, 400, 300)
light = {name: brightness(image, centre) for name, image in shot.items()}
# With the level's lights cleared the view is black; each test light lights
# its middle, and goes with clearLights and popLight.
assert light["dark"] < 10 and light["cleared"] < 10 and light["popped"] < 10, light
assert light["point"] > 200 and light["spot"] > 200, light
# The explosion 100 units ahead on the floor: its flash, then its fire.
fx = box_on_screen((300, 100, 68), 0, (360, 60, 0), (440, 140, 100))
assert differ(shot["popped"], shot["fx1"], fx) > 200 and differ(shot["fx1"], shot["fx2"], fx) > 200, \
    (differ(shot["popped"], shot["fx1"], fx), differ(shot["fx1"], shot["fx2"], fx))
PY
apart_status editing
expect_status 0
cp out.txt editing.out
# Every written source compiles, in the editing run's game tree; a new run
# there plays the level compiled from its own source.
cd editing || fail "no folder of the editing run"
program=$game run +set net_allowCheats 1 +dmap edit_moveables +dmap edit_ragdolls +dmap edit_lights \
  +dmap edit_particles +dmap props +quit
expect_status 0
for name in edit_moveables edit_ragdolls edit_lights edit_particles props; do
  expect_line "writing maps/$name.proc"
done
# shellcheck disable=SC2086
in_window $settings +map props "$tree/found.txt"
expect_status 0
cd "$tree" || fail "no game tree"
cp editing/out.txt out.txt
expect_line 'Teleporting to gui entity "screen_panel", gui #0.'
PYTHONPATH="$support" python3 - editing.out out.txt editing/S/brask $written <<'PY' || fail "the level source written back does not hold the edits"
import math, re, sys
from virtual_screen import count, green, load
edited, found, folder, names = open(sys.argv[1], errors="replace").read(), open(sys.argv[2], errors="replace").read(), \
    sys.argv[3], sys.argv[4:]
def source(name):
    """The entities of a written level source by name, each its keys."""
    entities, keys, depth = {}, None, 0
    for line in open(folder + "/maps/" + name + ".map"):
        line = line.strip()
        if line == "{":
            depth += 1
            keys = {} if depth == 1 else keys
        elif line == "}":
            depth -= 1
            if depth == 0:
                entities[keys.get("name", keys["classname"])] = keys
        elif depth == 1 and line.startswith('"'):
            key, value = re.fullmatch(r'"(.*)" "(.*)"', line).groups()
            keys[key] = value
    return entities
def vector(text):
    return [float(v) for v in text.split()]
def told(output, label):
    return vector(re.search(r"^%s *\n(.*)$" % label, output, re.M).group(1))
# The drag tool left the crate more than 100 units to the north-west.
left = told(edited, "crate1")
assert math.hypot(left[0] - 230, left[1] - 160) > 100 and left[1] > 160, left
# saveMoveables refused while the spring pulled its crates, then wrote every
# moveable's place with 8 decimals.
assert edited.index("map not saved because the moveable entity crate_s1 is not at rest") < \
    edited.index("writing maps/edit_moveables.map..."), "saveMoveables did not wait for rest"
moveables = {n: k for n, k in source("edit_moveables").items() if k["classname"].startswith("moveable_")}
assert len(moveables) == 13 and all(len(vector(k["rotation"])) == 9 for k in moveables.values()), moveables
assert all(abs(a - b) < 0.006 for a, b in zip(vector(moveables["crate1"]["origin"]), left)), moveables["crate1"]
assert len(moveables["crate1"]["origin"].split(".")[1]) > 4, moveables["crate1"]
# saveRagdolls: the dropped figure's pose, a body's place and angles a key.
figures = {n: k for n, k in source("edit_ragdolls").items() if k["classname"] == "vorn_ragdoll"}
assert list(figures) == ["vorn_ragdoll_0"], figures
bodies = {k: vector(v) for k, v in figures["vorn_ragdoll_0"].items() if k.startswith("body ")}
assert len(bodies) == 14 and all(len(v) == 6 and v[2] < 20 for v in bodies.values()), bodies
# saveLights: the level's lights and the new one on the ledge, none of the
# lights other entities make (the camera's spotlight).
lights = {n: k for n, k in source("edit_lights").items() if k["classname"] == "light"}
assert sorted(lights) == ["light_1", "light_a", "light_a2", "light_b", "light_b2"], lights
assert lights["light_1"]["light"] == "300" and vector(lights["light_1"]["origin"])[:2] == [960, 300], lights["light_1"]
assert all(k["classname"] != "*unknown*" for k in source("edit_lights").values())
# saveParticles: the sparking cable's new place.
sparks = source("edit_particles")["sparks1"]
assert sparks["model"] == "vornSparks.prt" and sparks["origin"] == "1000 440 64", sparks
# saveSelected wrote the level's own source with all of it; the new run
# spawned each entity from it with the keys written.
level = source("props")
wrote = dict(moveables, **figures, **lights, sparks1=sparks)
assert sorted(wrote) == sorted(names), sorted(wrote)
spawned = {}
for block in found.split("\nspawnargs ")[1:]:
    name, _, rest = block.partition("\n")
    spawned[name.strip()] = dict(re.findall(r'^"(.*)"  (?:\^7)?"(.*)"$', rest, re.M))
for name, keys in wrote.items():
    assert all(level[name].get(k) == v for k, v in keys.items()), (name, keys, level[name])
    assert all(spawned[name].get(k) == v for k, v in keys.items()), (name, keys, spawned.get(name))
assert re.search(r"^ *\d+: vorn_ragdoll +axAFEntity_Generic +vorn_ragdoll_0$", found, re.M)
assert re.search(r"^ *\d+: moveable_crate +axMoveable +crate1$", found, re.M)
assert all(abs(a - b) < 2 for a, b in zip(told(found, "crate1"), left)), told(found, "crate1")
shot = {name: load(folder + "/" + name + ".tga") for name in ("unmarked", "marked", "before", "left", "found", "away", "gui")}
# The light markers: a green box round light_a ahead.
assert count(shot["marked"], green) > 100 and count(shot["unmarked"], green) == 0, \
    (count(shot["marked"], green), count(shot["unmarked"], green))
# Where the crate was left it shows in the new run as it did in the old.
def apart(a, b, x, y):
    return max(abs(p - q) for p, q in zip(a(x, y), b(x, y))) > 40
points = [(x, y) for y in range(0, 480, 2) for x in range(0, 640, 2)]
moved = [p for p in points if apart(shot["before"], shot["left"], *p)]
kept = [p for p in moved if not apart(shot["found"], shot["left"], *p)]
assert len(moved) > 2000 and len(kept) > 0.9 * len(moved), (len(moved), len(kept))
# nextGUI stood the player 32 units east of the panel's middle, on the
# floor, facing its GUI: the panel's blue fills the view.
at = told(found, "gui")
assert abs(at[0] - 568) < 1 and abs(at[1] - 36) < 1 and at[2] < 1, at
def panel_blue(rgb):
    return rgb[2] > 180 and rgb[0] < 60 and 50 < rgb[1] < 110
assert count(shot["gui"], panel_blue, 4) > 0.25 * 160 * 120 and count(shot["away"], panel_blue, 4) == 0, \
    (count(shot["gui"], panel_blue, 4), count(shot["away"], panel_blue, 4))
PY
