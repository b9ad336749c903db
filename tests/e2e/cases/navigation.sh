# The slice's navigation as a designer inspects it from the start: the
# statistics of both files, the start's area, and the route to the
# ledge drawn in green over the frame.
mkdir pak && (cd pak && unzip -q ../B/base/pak000.pk4 maps/slice.aas48) || fail "the pak holds no navigation"
read -r start ledge < <(PYTHONPATH="$support" python3 -c "
from aas_file import AASFile
f = AASFile(open('pak/maps/slice.aas48').read())
ledge = f.point_area((876, 420, 65))
assert f.flags(ledge) & 4, f.flags(ledge)
print(f.point_area((64, 160, 1)), ledge)") || fail "no ledge area in the navigation"
# "+set" runs before the map loads; a variable's own command runs in order.
# The door is opened first (100 tics, well inside its 3 s wait): shut, it
# closes its navigation areas and no route passes the doorway. Beside it,
# the run of the combat node below.
apart route +set developer 1 +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice $(unseen 30) \
  +trigger door1 $(unseen 100) +aasStats +aas_test 1 +aasStats \
  +aas_test 5 +aasStats +aas_test 0 +screenshot plain.tga +aas_showPath "$ledge" +wait 5 \
  +screenshot path.tga +aas_showPath 0 +aas_showAreas 1 +wait 5 +quit
# Room B's combat node, drawn from beside it (too near: 20 units before
# it, its least distance 64) and from inside its volume (120 units before
# it, looking back along it): the lines change colour as the player steps in.
# Each view is drawn with the node and without it: the room's own green
# and yellow (the panel, the hazard stripes) stay.
apart node +set developer 1 +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice $(unseen 10) \
  +setviewpos 700 90 68 135 +wait 5 +screenshot off.tga +ai_showCombatNodes 1 +wait 5 +screenshot outside.tga \
  +setviewpos 600 256 68 180 +wait 5 +screenshot inside.tga +ai_showCombatNodes 0 +wait 5 +screenshot inside_off.tga +quit
wait
apart_status route
expect_status 0
for line in "[maps/slice.aas48]" "[maps/slice.aas96]" "No aas #5 loaded" "area $start: AREA_REACHABLE_WALK " \
    "Wrote plain.tga" "Wrote path.tga"; do
  expect_line "$line"
done
[ "$(grep -acxF "area $start: AREA_REACHABLE_WALK " out.txt)" -eq 1 ] || fail "the area line printed more than once"
for line in "KB file size" "areas" "max tree depth" "reachable areas" "reachabilities" "KB max routing cache" \
    "area cache (" "portal cache (" "total cache (" "area travel times (" "area cache entries (" \
    "portal cache entries ("; do
  [ "$(grep -acE "^ *[0-9]+ $(printf '%s' "$line" | sed 's/[(]/[(]/g')" out.txt)" -ge 2 ] || fail "no line '$line' for both files"
done
PYTHONPATH="$support" python3 - route/S/brask/plain.tga route/S/brask/path.tga <<'PY' || fail "the route is not drawn"
import sys
from virtual_screen import load, green
plain, path = load(sys.argv[1]), load(sys.argv[2])
# The room's own green (the whole panel in room B) stays; the route adds more.
added = sum(1 for x in range(640) for y in range(480) if green(path(x, y)) and not green(plain(x, y)))
assert added > 200, added
PY
apart_status node
expect_status 0
PYTHONPATH="$support" python3 - node/S/brask <<'PY' || fail "the combat node does not change colour with the player in it"
import sys
from virtual_screen import load, green, yellow
off, outside, inside, inside_off = (load(sys.argv[1] + "/" + name + ".tga") for name in ("off", "outside", "inside", "inside_off"))
def added(image, plain, test):
    return sum(1 for x in range(640) for y in range(480) if test(image(x, y)) and not test(plain(x, y)))
assert added(outside, off, green) > 200 and added(outside, off, yellow) == 0
assert added(inside, inside_off, yellow) > 200 and added(inside, inside_off, green) == 0
PY
