# The props' level's chains and steam pipe as the player meets them, keys
# pushed by the driver (tests/game/user), one game tic a frame. The pipe's
# end is seen twice a few tics apart; the hanging chain is seen straight,
# shot at its lowest link, seen swinging, then resting twice a second apart;
# the free chain is seen lying where it fell. The script tells the top
# links' places and turns. The HUD and the gun are hidden: their flashes
# are no part of what is looked at.
shoot() { echo "button 1 down"; echo "frames 2"; echo "button 1 up"; }
shot() { echo "console screenshot $1.tga"; echo "frames 3"; }
{
  echo "frames 30"; echo "console notarget"; echo "console give weapon_pulse"; echo "frames 90"
  echo "console setviewpos 440 400 100 270"; echo "frames 5"; shot pipe1; echo "frames 6"; shot pipe2
  echo "console setviewpos 280 220 68 270"; echo "frames 5"; shot straight
  shoot; echo "frames 8"; shot swinging
  echo "frames 900"; shot rest1; echo "frames 60"; shot rest2
  echo 'console echo hang'; echo 'console script "sys.println($chain_hang.getAngles())"'; echo "frames 1"
  echo "console setviewpos 380 250 68 90"; echo "frames 5"; shot free1; echo "frames 60"; shot free2
  echo 'console echo free'; echo 'console script "sys.println($chain_free.getOrigin())"'; echo "frames 1"
} | undrawn > chains.txt
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +set g_showHud 0 +set ui_showGun 0 \
  +map props "$tree/chains.txt"
expect_status 0
PYTHONPATH="$support" python3 - <<'PY' || fail "the chains or the steam pipe do not act as they should"
import glob
from printed_vectors import told
from virtual_screen import load, box_on_screen, differ
lines = [line.strip() for line in open("out.txt", errors="replace")]
shots = {name: load(glob.glob("S/*/" + name + ".tga")[0])
         for name in ("pipe1", "pipe2", "straight", "swinging", "rest1", "rest2", "free1", "free2")}
# The jet shakes the pipe's end from tic to tic.
end = box_on_screen((440, 400, 100), 270, (410, 150, 150), (470, 210, 190))
assert differ(shots["pipe1"], shots["pipe2"], end, 2) > 5, differ(shots["pipe1"], shots["pipe2"], end, 2)
# The hanging chain, from the ceiling at (280 40) down to 62, swings when
# shot and rests as it hung: a second apart the same, and as straight as
# before the shot.
eye = (280, 220, 68)
# The links alone, not their shadows on the wall nor the HUD's messages.
chain = box_on_screen(eye, 270, (272, 32, 50), (288, 48, 200))
assert differ(shots["straight"], shots["swinging"], chain, 2) > 5, differ(shots["straight"], shots["swinging"], chain, 2)
assert differ(shots["rest1"], shots["rest2"], chain, 2) == 0, differ(shots["rest1"], shots["rest2"], chain, 2)
assert differ(shots["straight"], shots["rest1"], chain, 2) <= 2, differ(shots["straight"], shots["rest1"], chain, 2)
pitch, yaw, roll = told(lines, "hang")
tilt = lambda a: abs((a + 180) % 360 - 180)
assert tilt(pitch) < 2 and tilt(roll) < 2, (pitch, yaw, roll)
# The free chain lies still on the floor.
x, y, z = told(lines, "free")
assert z < 8, (x, y, z)
floor = box_on_screen((380, 250, 68), 90, (280, 300, 0), (480, 510, 40))
assert differ(shots["free1"], shots["free2"], floor, 2) == 0, differ(shots["free1"], shots["free2"], floor, 2)
PY
