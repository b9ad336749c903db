# Clicks as quick as a player's on a loaded machine, whose press and
# release both come within one frame, by the hand on the mouse
# (tests/gui/user), one game tic a frame. In the slice with the rifle in
# hand the PDA comes up; one such click on its Close puts it away, the
# rifle's clip as it was. Esc brings the main menu over the level; one such
# click on Load Game shows its pane, and one on Back to the Game closes the
# menu with the view as it was: the click and the mouse's way to the button
# were the menu's, neither a shot nor a turn.
{
  echo "console give weapon_pulse"; echo "console setviewpos 96 384 68 180"; echo "frames 60"
  echo "console give pda pda_vorn_personal"; echo "frames 20"
  # Into the corner, then back onto Close (560, 446 to 630, 470).
  echo "motion 8000 8000"; echo "frames 3"; echo "motion -35 -20"; echo "frames 3"
  echo "console screenshot pda.tga"; echo "frames 2"
  echo "button 1 down"; echo "button 1 up"; echo "frames 60"
  echo 'console script "sys.println($player1.inPDA()); sys.println($player1.getWeaponEntity().ammoInClip());"'
  echo "frames 2"; echo "console screenshot closed.tga"; echo "frames 2"
  echo "key 27 down"; echo "frames 1"; echo "key 27 up"; echo "frames 5"
  echo "move 120 140"; echo "frames 3"; echo "button 1 down"; echo "button 1 up"; echo "frames 5"
  echo "console screenshot load.tga"; echo "frames 2"
  echo "move 120 320"; echo "button 1 down"; echo "button 1 up"; echo "frames 30"
  echo 'console script "sys.println($player1.getWeaponEntity().ammoInClip());"'; echo "frames 2"
  echo "console screenshot back.tga"; echo "frames 2"
} > quick.txt
# The driver's own arguments come before the engine's.
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  "$vorn3" --script quick.txt $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
  +set r_aspectRatio 0 +set r_mode 3 +set com_fixedTic 1 +set net_allowCheats 1 +set developer 1 +map slice > out.txt 2>&1
status=$?
expect_status 0
# The PDA put away, the clip untouched, and untouched again once the menu
# is closed.
[ "$(tr -d '\r' < out.txt | grep -axE '[0-9]+' | tr '\n' ' ')" = "0 10 10 " ] || fail "the PDA is still up or the rifle fired"
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the captures do not show the PDA put away or the load pane"
import sys
from virtual_screen import load, region, differ
shot = {name: load(sys.argv[1] + "/" + name + ".tga") for name in ("pda", "closed", "load", "back")}
# The PDA's dark blue field below its lists, over the whole view.
field = (200, 420, 400, 470)
def dark_blue(image):
    return all(r < 30 and g < 40 and 15 < b < 60 for r, g, b in region(image, *field))
assert dark_blue(shot["pda"]) and not dark_blue(shot["closed"])
# The load pane's green Load and red Delete buttons.
green = region(shot["load"], 340, 396, 410, 418)
red = region(shot["load"], 530, 396, 600, 418)
assert all(g > r + 40 and g > b + 40 for r, g, b in green), green[:3]
assert all(r > g + 40 and r > b + 40 for r, g, b in red), red[:3]
# Back in the level the view is as the menu found it: the wall left of the
# rifle, which sways as it stands.
wall = (0, 0, 330, 280)
assert differ(shot["closed"], shot["back"], wall, step=4) < 20, differ(shot["closed"], shot["back"], wall, step=4)
PY
