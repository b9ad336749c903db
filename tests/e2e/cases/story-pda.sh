# The PDA as a player meets it, keys pushed by the driver (tests/game/user),
# one game tic a frame. With the rifle in hand, the video disc and then the
# personal PDA are given: the first PDA opens its screen over the view, the
# orders e-mail's text in its panel and the report video playing in its
# picture (two captures half a second apart differ there). TAB closes the
# screen, TAB raises it again from the PDA's weapon slot, and once it is
# closed the rifle comes back to hand.
{
  echo "console give weapon_pulse"; echo "console setviewpos 112 200 68 0"; echo "frames 60"
  echo "console screenshot view.tga"; echo "frames 3"
  echo "console give video video_vorn_report"; echo "console give pda pda_vorn_personal"; echo "frames 20"
  echo "console screenshot pda.tga"; echo "frames 3"
  echo "frames 31"; echo "console screenshot later.tga"; echo "frames 3"
  echo "key 9 down"; echo "frames 2"; echo "key 9 up"; echo "frames 20"
  echo "console screenshot closed.tga"; echo "frames 3"
  echo "key 9 down"; echo "frames 2"; echo "key 9 up"; echo "frames 60"
  echo 'console script "sys.println($player1.inPDA())"'
  echo "console screenshot tab.tga"; echo "frames 3"
  echo "key 9 down"; echo "frames 2"; echo "key 9 up"; echo "frames 90"
  echo 'console script "sys.println($player1.getCurrentWeapon())"'; echo "frames 3"
} | undrawn > story.txt
in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +map slice \
  +set developer 1 story.txt
expect_status 0
expect_line "1"
expect_line "weapon_pulse"
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the captures do not show the PDA, its e-mail, its video or TAB"
import sys
from virtual_screen import load, differ, region
shot = {name: load(sys.argv[1] + "/" + name + ".tga") for name in ("view", "pda", "later", "closed", "tab")}
# The PDA's dark blue field below its lists, over the whole view.
field = (200, 420, 400, 470)
def dark_blue(image):
    return all(r < 30 and g < 40 and 15 < b < 60 for r, g, b in region(image, *field))
assert dark_blue(shot["pda"]) and not dark_blue(shot["view"]), region(shot["pda"], *field)[:3]
assert differ(shot["view"], shot["pda"], (0, 0, 640, 480), step=16) > 300
# The e-mail's text: light strokes in its panel.
text = (170, 184, 470, 260)
assert sum(1 for p in region(shot["pda"], *text, step=2) if sum(p) > 150) > 40
# The video plays in its picture.
video = (491, 160, 619, 256)
assert differ(shot["pda"], shot["later"], video) > 20, differ(shot["pda"], shot["later"], video)
# TAB closes the screen; TAB again brings it up from the weapon slot.
assert not dark_blue(shot["closed"])
assert dark_blue(shot["tab"])
PY
