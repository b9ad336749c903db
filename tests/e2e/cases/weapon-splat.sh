# weaponSplat on the rifle in hand, in the slice from its start, one tic a
# frame: two runs give the rifle and let it rise, and one of them splats it.
# The splat lies on the view model, in the lower right of the view, where
# the run that splats shows red that the other does not. (Where on the
# rifle it lands is the game's random draw, the same in every run of this
# schedule.)
common="+set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +set developer 1"
# shellcheck disable=SC2046,SC2086
apart plain $common +map slice +wait 10 +give weapon_pulse $(unseen 61) +wait 5 +screenshot rifle.tga +quit
# shellcheck disable=SC2046,SC2086
apart splat $common +map slice +wait 10 +give weapon_pulse $(unseen 61) +weaponSplat +wait 5 +screenshot rifle.tga +quit
wait
for run in plain splat; do
  apart_status "$run"
  expect_status 0
  expect_line "Wrote rifle.tga"
done
PYTHONPATH="$support" python3 - plain/S/brask splat/S/brask <<'PY' || fail "the splat does not show on the rifle"
import sys
from virtual_screen import load
plain, splat = (load(folder + "/rifle.tga") for folder in sys.argv[1:])
def red(p):
    return p[0] > 120 and p[1] < 0.35 * p[0] and p[2] < 0.35 * p[0]
def reds(image, x0, y0, x1, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if red(image(x, y)))
lower_right = (320, 240, 640, 480)
assert reds(plain, *lower_right) < 10, reds(plain, *lower_right)
assert reds(splat, *lower_right) > 100, reds(splat, *lower_right)
# Nothing of it elsewhere: the splat is on the view model only.
assert reds(splat, 0, 0, 320, 480) == reds(plain, 0, 0, 320, 480), (reds(splat, 0, 0, 320, 480), reds(plain, 0, 0, 320, 480))
PY
