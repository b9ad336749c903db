# The slice's door and the route through it, as a designer watches it
# from the start with the ledge as the goal: shut at the start, the door
# cuts the route; triggered, it opens the doorway's areas and the route
# is back; after its wait it shuts and cuts it again. "echo" marks each
# phase in the output; one tic a frame. The level's monsters are left
# out: one in the doorway would hold the door open. What is checked is
# printed: both runs go without a renderer.
mkdir pak && (cd pak && unzip -q ../B/base/pak000.pk4 maps/slice.aas48) || fail "the pak holds no navigation"
read -r start ledge < <(PYTHONPATH="$support" python3 -c "
from aas_file import AASFile
f = AASFile(open('pak/maps/slice.aas48').read())
print(f.point_area((64, 160, 1)), f.point_area((876, 420, 65)))") || fail "no ledge area in the navigation"
headless +set com_fixedTic 1 +set g_monsters 0 +map slice +wait 10 \
  +aas_goalArea "$ledge" +aas_showAreas 1 +wait 5 +echo phase:shut +wait 5 +echo phase:trigger \
  +trigger door1 +wait 60 +echo phase:open +wait 5 +echo phase:wait +wait 300 +echo phase:again +wait 5 +quit
expect_status 0
python3 - out.txt "$start" <<'PY' || fail "the door does not cut and restore the route"
import re, sys
text = open(sys.argv[1], encoding="latin-1").read().replace("\r", "\n")
start = int(sys.argv[2])
# The route's lines end in no newline: a mark may follow one on its line.
phases = dict(re.findall(r"phase:(\w+) *\n(.*?)(?=phase:|\Z)", text, re.S))
def routes(phase):
    return [(int(t), a) for t, a in re.findall(r"^tt = +(\d+)(?: to area +(\d+))?", phases[phase], re.M)]
shut, opened, again = routes("shut"), routes("open"), routes("again")
assert shut and all(r == (0, "") for r in shut), shut
assert opened and all(t > 0 and a for t, a in opened), opened
assert again and all(r == (0, "") for r in again), again
assert re.search(r"area %d: AREA_REACHABLE_WALK $" % start, text, re.M)
PY
# The pull from the start, the door opened: the player walks on its own
# round the pillar, through the doorway's portal area, into room B and up
# the steps onto the ledge within 20 s of game time (1040 tics), its
# areas printed as it enters them.
headless +set com_fixedTic 1 +set g_monsters 0 +map slice +wait 10 +aas_showAreas 1 \
  +trigger door1 +aas_pullPlayer "$ledge" +wait 240 +where +wait 800 +getviewpos +quit
expect_status 0
python3 - out.txt "$start" <<'PY' || fail "the pull does not walk the player onto the ledge"
import re, sys
text = open(sys.argv[1], encoding="latin-1").read()
start = int(sys.argv[2])
areas = re.findall(r"^area (\d+): ((?:[A-Z_]+ )*)$", text, re.M)
assert areas[0] == (str(start), "AREA_REACHABLE_WALK "), areas[:1]
portal = [i for i, (_, flags) in enumerate(areas) if "AREACONTENTS_CLUSTERPORTAL" in flags]
assert portal and portal[0] < len(areas) - 1, areas
where = [tuple(map(float, m)) for m in re.findall(r"^\((\S+) (\S+) (\S+)\) \S+$", text, re.M)]
assert len(where) == 2 and where[0][0] < 512, where
# On the ledge (x 880 on, 64 high): the eyes 68 above it.
x, _, z = where[1]
assert x > 880 - 16 and abs(z - (64 + 68)) < 1, where
PY
