# The PDA closed by a click on its Close button, as a player does it with
# the rifle in hand, keys and mouse pushed by the driver (tests/game/user),
# one game tic a frame: the PDA screen comes up over the view facing the
# west wall, the mouse takes its cursor to Close and MOUSE1 is held there
# half a second. The screen goes, the rifle comes back to hand with its
# clip as it was and the wall shows no burn: the press was the PDA's, not
# the rifle's.
clip() { echo 'console script "sys.println($player1.getWeaponEntity().ammoInClip());"'; echo "frames 3"; }
{
  echo "console give weapon_pulse"; echo "console setviewpos 96 384 68 180"; echo "frames 60"
  clip; echo "console screenshot view.tga"; echo "frames 3"
  echo "console give pda pda_vorn_personal"; echo "frames 20"
  # Into the corner, then back onto Close (560, 446 to 630, 470).
  echo "motion 8000 8000"; echo "frames 3"; echo "motion -45 -20"; echo "frames 3"
  echo "console screenshot pda.tga"; echo "frames 3"
  echo "button 1 down"; echo "frames 30"; echo "button 1 up"; echo "frames 60"
  echo 'console script "sys.println($player1.inPDA()); sys.println($player1.getCurrentWeapon());"'; echo "frames 3"
  clip; echo "console screenshot closed.tga"; echo "frames 3"
} | undrawn > pda.txt
in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +map slice \
  +set developer 1 pda.txt
expect_status 0
# The clip before and after, and the PDA put away with the rifle in hand.
[ "$(tr -d '\r' < out.txt | grep -axE '[0-9]+|weapon_[a-z]+' | tr '\n' ' ')" = "10 0 weapon_pulse 10 " ] ||
  fail "the rifle's clip is not 10 before and after, or the PDA is not put away for the rifle"
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the captures do not show the PDA, or its close without a shot"
import sys
from virtual_screen import load, region
shot = {name: load(sys.argv[1] + "/" + name + ".tga") for name in ("view", "pda", "closed")}
# The PDA's dark blue field below its lists, over the whole view.
field = (200, 420, 400, 470)
def dark_blue(image):
    return all(r < 30 and g < 40 and 15 < b < 60 for r, g, b in region(image, *field))
assert dark_blue(shot["pda"]) and not dark_blue(shot["view"]) and not dark_blue(shot["closed"])
# No burn on the wall where the view faces, the muzzle's side of the
# cross-hair: as dark at its darkest as it was before.
impact = (320, 200, 380, 250)
darkest = lambda image: min(sum(p) for p in region(image, *impact, step=2))
assert darkest(shot["closed"]) > darkest(shot["view"]) - 60, (darkest(shot["closed"]), darkest(shot["view"]))
PY
