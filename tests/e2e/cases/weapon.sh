# The pulse rifle as a player takes and fires it, keys and mouse pushed by
# the driver (tests/game/user), one game tic a frame. Beside the rifle on
# room A's floor, W walks over it: the script sees it wanted, and the view
# model rises into the lower right of the view, empty before. Facing the
# west wall, a shot's flash lights the view around the muzzle two frames
# after MOUSE1, and a second later the burn darkens the wall where the
# shot struck; three more shots change the HUD's clip count. Held, MOUSE2
# zooms to the rifle's field of view: the wall's panels and bolts grow by
# the ratio of the two fields' tangents.
{
  echo "console setviewpos 112 200 68 0"; echo "frames 10"; echo "console screenshot empty.tga"; echo "frames 3"
  echo "key 119 down"; echo "frames 18"; echo "key 119 up"; echo "frames 90"
  echo 'console script "sys.println($player1.getIdealWeapon())"'
  echo "console screenshot held.tga"; echo "frames 3"
  echo "console setviewpos 96 384 68 180"; echo "frames 30"; echo "console screenshot aim.tga"; echo "frames 3"
  echo "button 3 down"; echo "frames 20"; echo "console screenshot zoom.tga"; echo "frames 3"; echo "button 3 up"
  echo "frames 20"
  echo "button 1 down"; echo "frames 1"; echo "console screenshot flash.tga"; echo "frames 1"; echo "button 1 up"
  echo "frames 60"; echo "console screenshot burn.tga"; echo "frames 3"
  for shot in 1 2 3; do echo "button 1 down"; echo "frames 2"; echo "button 1 up"; echo "frames 40"; done
  echo "console screenshot shots.tga"; echo "frames 3"
} | undrawn > weapon.txt
in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +map slice \
  +set developer 1 weapon.txt
expect_status 0
expect_line "weapon_pulse"
grep -aqF "NULL joints" out.txt && fail "the rifle lying on the floor is not drawn"
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the captures do not show the rifle taken, its zoom, its flash, its burn or its count"
import sys
import math
from virtual_screen import load, region, differ, brightness
shot = {name: load(sys.argv[1] + "/" + name + ".tga") for name in ("empty", "held", "aim", "zoom", "flash", "burn", "shots")}
# The view model's place, above the HUD's ammunition panel.
model = (400, 300, 620, 420)
assert differ(shot["empty"], shot["held"], model) > 40, differ(shot["empty"], shot["held"], model)
# Zoomed from 90 to the rifle's 70, the wall left of the view model (above
# and below the HUD's pickup lines) is the plain frame's magnified about
# the centre: of the scales tried, the one that maps it best is the ratio.
ratio = math.tan(math.radians(45)) / math.tan(math.radians(35))
wall = [(x, y) for x in range(40, 300, 3) for y in list(range(20, 130, 3)) + list(range(195, 300, 3))]
def mismatch(scale):
    return sum(abs(sum(shot["zoom"](x, y)) - sum(shot["aim"](320 + (x - 320) / scale, 240 + (y - 240) / scale)))
               for x, y in wall) / len(wall)
fits = {scale / 100: mismatch(scale / 100) for scale in range(100, 181)}
best = min(fits, key=fits.get)
assert abs(best - ratio) < 0.03 and fits[best] * 1.5 < fits[1.0], (best, fits[best], fits[1.0])
# The flash lights the wall around the muzzle, above and left of it.
muzzle = (260, 160, 380, 280)
assert brightness(shot["flash"], muzzle) > brightness(shot["aim"], muzzle) + 30, \
    (brightness(shot["flash"], muzzle), brightness(shot["aim"], muzzle))
# The burn on the wall where the view faces, just right of the cross-hair
# (the muzzle is right of the eye); the impact's smoke may drift over part
# of it, so its darkest point counts.
impact = (320, 200, 380, 250)
darkest = lambda image: min(sum(p) for p in region(image, *impact, step=2))
assert darkest(shot["burn"]) + 100 < darkest(shot["aim"]), (darkest(shot["burn"]), darkest(shot["aim"]))
# The clip's count in the HUD's ammunition panel.
ammo = (472, 440, 530, 470)
assert differ(shot["aim"], shot["shots"], (ammo[0], ammo[1], ammo[2], ammo[3])) > 0
PY
