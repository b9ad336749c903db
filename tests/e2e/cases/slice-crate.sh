# Room B from its doorway: triggered, the explodable crate bursts, its
# effect flashes and scorches the floor below it, and its blast breaks the
# panel beyond it from teal to red. The same run with decals off shows the
# floor as lit without the scorch. The player is moved to the doorway by a
# line of script ("map" turns developer off); fixed tics make 10 frames the
# same game time on any machine. The level's monster, which would come to
# him, is left out. The two runs go side by side.
for decals in 1 0; do
  apart "decals$decals" +set developer 1 +set r_multiSamples 0 +set r_aspectRatio 0 +set net_allowCheats 1 +set g_decals $decals \
    +set com_fixedTic 1 +set g_monsters 0 +map slice +set developer 1 $(unseen 30) \
    +script "sys.getEntity(\"player1\").setOrigin('560 256 0')" $(unseen 10) +screenshot before$decals.tga \
    +trigger crate_boom $(unseen 10) +screenshot flash$decals.tga $(unseen 190) +screenshot after$decals.tga +quit
done
wait
for decals in 1 0; do
  apart_status "decals$decals"
  expect_status 0
  expect_line "Wrote after$decals.tga"
done
PYTHONPATH="$support" python3 - "$(find . -name before1.tga)" "$(find . -name after1.tga)" \
    "$(find . -name after0.tga)" "$(find . -name flash1.tga)" <<'PY' || fail "the captures do not show the burst crate"
import sys
from virtual_screen import load, seen
before, after, undecaled, flash = (load(path) for path in sys.argv[1:5])
eye = (560.0, 256.0, 68.0)
# The floor before the crate brighter in the flash (the burst crate, lit
# from inside, hides the floor under it then); the floor under it later
# scorched, darker than the floor without it.
lit, unflashed = seen(flash, eye, 650.0, 256.0, 0.0), seen(before, eye, 650.0, 256.0, 0.0)
assert sum(lit) > sum(unflashed) + 30, (lit, unflashed)
scorched, plain = seen(after, eye, 700.0, 287.0, 0.0), seen(undecaled, eye, 700.0, 287.0, 0.0)
assert sum(scorched) * 2 < sum(plain), (scorched, plain)
unlit = seen(before, eye, 700.0, 287.0, 0.0)
assert sum(abs(a - b) for a, b in zip(unlit, plain)) <= 6, (unlit, plain)
# The panel's face: teal while whole, red once broken.
whole, broken = seen(before, eye, 760.0, 310.0, 40.0), seen(after, eye, 760.0, 310.0, 40.0)
assert whole[1] > whole[0] + 60, whole
assert broken[0] > broken[1] + 60, broken
PY
