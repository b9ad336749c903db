# The base pak's slice, as a user compiles its navigation: both types
# through every stage, the pak's compiled level clipping the sides, into
# the same bytes the build packed, run after run; runReach recomputes the
# same reachabilities. Then the brush maps, and a copy with a hole in a
# wall leaks.
run +set net_allowCheats 1 +runAAS slice +quit
expect_status 0
python3 - out.txt <<'PY' || fail "the stages are not printed in order"
import re
import sys
lines = open(sys.argv[1], "rb").read().decode("latin-1").replace("\r", "\n").split("\n")
at = 0
for ext in ("aas48", "aas96"):
    for stage in ["[Brush Load]", "[Brush Merge]", "    69 brush sides clipped", "[Brush BSP]", "[Portalize BSP]",
                  "[Remove Outside]", "[Gravitational Subdivision]", "[Merge Portals]", "[Melt Portals]",
                  "[Ledge Subdivision]", "[Merge Leaf Nodes]", "[Merge Portals]", "[Melt Portals]", "[Store AAS]",
                  "[Reachability]", "[Clustering]", "[Write AAS]", "writing maps/slice." + ext, "done.",
                  re.compile(r" +[0-9]+ seconds to create AAS")]:
        # The time taken is the machine's: a loaded one takes seconds.
        if isinstance(stage, str):
            at = lines.index(stage, at) + 1
        else:
            at = next(i for i in range(at, len(lines)) if stage.fullmatch(lines[i])) + 1
PY
mkdir pak && (cd pak && unzip -q ../B/base/pak000.pk4 maps/slice.aas48 maps/slice.aas96) || fail "the pak holds no navigation"
head -c 16 S/brask/maps/slice.aas48 | grep -aqx 'VornAAS "1.07"' || fail "not a navigation file"
sed -n 3p S/brask/maps/slice.aas48 | grep -aqxE '[0-9]+' || fail "no map CRC"
for ext in aas48 aas96; do
  cmp -s pak/maps/slice.$ext S/brask/maps/slice.$ext || fail "slice.$ext differs from the pak's"
done
run +set net_allowCheats 1 +runAAS slice +runReach slice +quit
expect_status 0
[ "$(grep -acE '^ +[0-9]+ seconds to calculate reachability$' out.txt)" -eq 2 ] || fail "not two reachability runs"
for ext in aas48 aas96; do
  cmp -s pak/maps/slice.$ext S/brask/maps/slice.$ext || fail "slice.$ext differs after a second run"
done
run +set net_allowCheats 1 +runAAS -writeBrushMap slice +quit
expect_status 0
for line in "writeBrushMap = true" "writing maps/slice_aas48.map..." "writing maps/slice_aas48_ledge.map..."; do
  expect_line "$line"
done
grep -aq '^// primitive 0$' S/brask/maps/slice_aas48.map || fail "the brush map does not hold the solid leaves"
[ -s S/brask/maps/slice_aas96.map ] || fail "no brush map of the second type"
# One primitive per ledge, every side of the ledge material.
[ "$(grep -ac '^// primitive' S/brask/maps/slice_aas48_ledge.map)" -eq 14 ] || fail "not one primitive per ledge"
grep -a '^ *( ' S/brask/maps/slice_aas48_ledge.map | grep -av ' textures/base_trim/bluetex4q_ed 0 0 0$' \
  && fail "a ledge side of another material"
mkdir -p B/base/maps
python3 "$data/../slice_map.py" B/base/maps/slice_leak.map --leak || fail "no map written"
run +set net_allowCheats 1 +runAAS slice_leak +quit
expect_status 0
expect_line "WARNING: reached outside from entity 1 (info_player_start)"
expect_line "maps/slice_leak.map has no outside"
tail -1 S/brask/maps/slice_leak.lin | grep -aqx $'64.000000 160.000000 1.000000\r' || fail "the trace does not end at the start"
