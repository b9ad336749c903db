# The pulse rifle as a player takes and fires it, keys and mouse pushed by
# the driver (tests/game/user), one game tic a frame. Beside the rifle on
# room A's floor, W walks over it: the script sees it wanted, and the view
# model rises into the lower right of the view, empty before. Facing the
# west wall, a shot's flash lights the view around the muzzle two frames
# after MOUSE1, and a second later the burn darkens the wall where the
# shot struck; three more shots change the HUD's clip count.
{
  echo "console setviewpos 112 200 68 0"; echo "frames 10"; echo "console screenshot empty.tga"; echo "frames 3"
  echo "key 119 down"; echo "frames 18"; echo "key 119 up"; echo "frames 90"
  echo 'console script "sys.println($player1.getIdealWeapon())"'
  echo "console screenshot held.tga"; echo "frames 3"
  echo "console setviewpos 96 384 68 180"; echo "frames 30"; echo "console screenshot aim.tga"; echo "frames 3"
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
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the captures do not show the rifle taken, its flash, its burn or its count"
import sys
from virtual_screen import load, region, differ, brightness
shot = {name: load(sys.argv[1] + "/" + name + ".tga") for name in ("empty", "held", "aim", "flash", "burn", "shots")}
# The view model's place, above the HUD's ammunition panel.
model = (400, 300, 620, 420)
assert differ(shot["empty"], shot["held"], model) > 40, differ(shot["empty"], shot["held"], model)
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
