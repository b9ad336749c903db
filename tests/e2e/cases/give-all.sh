# "give all" as a new player meets it in the arena, where no weapon lies,
# keys and mouse pushed by the driver (tests/game/user), one game tic a
# frame: the rifle comes to hand loaded with the backpack's cells; MOUSE1
# fires it, the shot's burn darkening the west wall and taking one cell; a
# pack of cells laid on the floor ahead is walked over and taken: its
# notice shows, the count is back at the backpack's 200 and, once the
# shot's smoke has gone, its place on the floor is empty.
ammo() {
  echo 'console script "sys.println($player1.getWeaponEntity().ammoAvailable());"'; echo "frames 3"
}
{
  echo "console setviewpos 96 160 68 180"; echo "frames 10"; echo "console give all"; echo "frames 60"
  ammo; echo "console screenshot aim.tga"; echo "frames 3"
  echo "button 1 down"; echo "frames 2"; echo "button 1 up"; echo "frames 60"
  ammo; echo "console screenshot burn.tga"; echo "frames 3"
  echo 'console spawn ammo_cells_small origin "250 160 0"'; echo "console setviewpos 96 160 68 0"; echo "frames 20"
  echo "console screenshot pack.tga"; echo "frames 3"
  echo "key 119 down"; echo "frames 90"; echo "key 119 up"; echo "frames 10"
  echo "console setviewpos 96 160 68 0"; echo "frames 20"
  ammo; echo "console screenshot taken.tga"; echo "frames 300"; echo "console screenshot floor.tga"; echo "frames 3"
} | undrawn > give.txt
in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +map arena \
  +set developer 1 give.txt
expect_status 0
# The backpack's cells, one fired, then the pack taken up to the limit.
[ "$(tr -d '\r' < out.txt | grep -axE '[0-9]+' | tr '\n' ' ')" = "200 199 200 " ] ||
  fail "the counts are not the backpack's 200, one shot off it, then 200 again"
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the captures do not show the shot's burn or the pack taken"
import sys
from virtual_screen import load, region, differ
shot = {name: load(sys.argv[1] + "/" + name + ".tga") for name in ("aim", "burn", "pack", "taken", "floor")}
# The burn on the wall just right of the cross-hair (the muzzle is right of
# the eye); the impact's smoke may drift over part of it, so its darkest
# point counts.
impact = (320, 200, 380, 250)
darkest = lambda image: min(sum(p) for p in region(image, *impact, step=2))
assert darkest(shot["burn"]) + 100 < darkest(shot["aim"]), (darkest(shot["burn"]), darkest(shot["aim"]))
# The pickup's notice, a bar at the left above the view's middle.
notice = (20, 140, 240, 160)
assert differ(shot["pack"], shot["taken"], notice) > 20, differ(shot["pack"], shot["taken"], notice)
# The pack 154 units ahead on the floor, below the cross-hair: a box of
# flat faces, where the floor around it is grained; gone once taken.
pack = (296, 344, 344, 364)
def flat(image):
    pixels = region(image, *pack)
    common = max(set(pixels), key=pixels.count)
    return sum(1 for p in pixels if sum(abs(u - v) for u, v in zip(p, common)) <= 12) / len(pixels)
assert flat(shot["pack"]) > 0.7 and flat(shot["floor"]) < 0.4, (flat(shot["pack"]), flat(shot["floor"]))
PY
