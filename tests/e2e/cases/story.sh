# The slice's story route as a player walks it, keys and clicks pushed by
# the driver (tests/game/user), one game tic a frame, no monsters, the
# rifle in hand. Walking onto the personal PDA beside the start opens its
# screen with the orders e-mail (W walks nowhere meanwhile); TAB closes it
# over the objective's notice and the tip. On the ledge the guard's PDA
# completes the objective; the PDA then lists both, the guard's with its
# audio log, and the report video plays by its button, its tone in the
# recording ("stoppdavideo" stops only its sound). The secret behind the
# pillar is counted once, walked through three times; the exit on the
# ledge shows the statistics, their bars as full as their numbers, whose
# "continue" loads slice_end with the rifle and its cells.
tab() { echo "key 9 down"; echo "frames 2"; echo "key 9 up"; }
# A click of the left button at a point of the GUIs' 640 x 480 screen: the
# cursor pushed into the top left corner first.
point() { echo "motion -4000 -4000"; echo "frames 2"; echo "motion $1 $2"; echo "frames 2"; }
click() { point "$1" "$2"; echo "button 1 down"; echo "frames 2"; echo "button 1 up"; echo "frames 2"; }
walk() { echo "key $2 down"; echo "frames $1"; echo "key $2 up"; echo "frames 10"; }
shot() { echo "console screenshot $1.tga"; echo "frames 3"; }
# Frames drawn one by one, which undrawn leaves as they are: the video's
# sound plays out against game time only in drawn frames.
drawn() { for _ in $(seq $(($1 / 3))); do echo "frames 3"; done; }
origin() { echo "console echo $1"; echo 'console script "sys.println($player1.getOrigin())"'; echo "frames 3"; }
{
  echo "console give weapon_pulse"; echo "frames 30"
  echo "console setviewpos 160 160 68 270"; echo "frames 30"; shot before
  walk 30 119; echo "frames 10"; shot pda
  click 250 62; echo "frames 10"; shot email
  point 300 330; echo "frames 3"; shot cursor
  origin inpda; walk 30 119; origin walked
  tab; echo "frames 30"; shot notice
  echo "console setviewpos 896 416 132 0"; echo "frames 30"
  walk 50 119; echo "frames 20"; shot complete
  tab; echo "frames 60"; shot both
  click 80 74; echo "frames 10"; shot guard
  click 80 63; echo "frames 10"; shot own
  click 530 63; echo "frames 10"; echo "console echo play"; click 515 293; drawn 9; shot video1
  drawn 27; shot video2
  click 595 293; drawn 9
  tab; echo "frames 30"
  echo "console setviewpos 400 380 68 270"; echo "frames 20"
  echo "console echo secret"; walk 50 119; walk 50 115; walk 50 119; origin secretwalked
  echo "console setviewpos 1008 400 132 90"; echo "frames 20"
  echo "console echo exit"; walk 40 119; echo "frames 30"; shot stats
  click 320 396; echo "frames 60"
  echo 'console script "sys.println($player1.getCurrentWeapon())"'
  echo 'console script "sys.println($player1.getWeaponEntity().totalAmmoCount())"'
  echo "frames 20"; shot end
} | undrawn > story.txt
wave_writer "$tree/out.wav"
ALSOFT_CONF="$tree/alsoft.conf" in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 \
  +set net_allowCheats 1 +set g_monsters 0 +map slice +set developer 1 story.txt
expect_status 0
# The PDA's screen stops the walk.
grep -aA1 "^inpda *$" out.txt | tail -1 > a.txt
grep -aA1 "^walked *$" out.txt | tail -1 > b.txt
[ -s a.txt ] && cmp -s a.txt b.txt || fail "the player walked with the PDA open"
[ "$(grep -acxF "secret 1 found" out.txt)" -eq 1 ] || fail "the secret is not counted once"
sed -n "/^exit *$/,\$p" out.txt | grep -axF "slice_end: main" > /dev/null || fail "continue does not load slice_end"
sed -n '/^slice_end: main$/,$p' out.txt > end.txt
grep -aqxF "weapon_pulse" end.txt && grep -aqxF "20" end.txt || fail "the rifle and its cells did not come along"
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the captures do not show the story's route"
import sys
from virtual_screen import load, differ, green, region
names = ("before", "pda", "email", "cursor", "notice", "complete", "both", "guard", "own", "video1", "video2",
         "stats", "end")
shot = {name: load(sys.argv[1] + "/" + name + ".tga") for name in names}
# The captures are wider than 4:3: the GUIs' 640 x 480 screen stands in
# their middle, 720 x 480 wide. gui() gives a box of the GUIs' screen as one
# of the captures' virtual screen.
def gui(x0, y0, x1, y1):
    f = 640 / 720
    return (round((40 + x0) * f), y0, round((40 + x1) * f), y1)
def dark_blue(image, box):
    return all(r < 30 and g < 40 and 15 < b < 60 for r, g, b in region(image, *box))
def lit(image, box, level=150, step=2):
    return sum(1 for p in region(image, *box, step=step) if sum(p) > level)
field = gui(200, 420, 400, 470)
# Onto the personal PDA: its screen over the view, the orders e-mail's text.
assert not dark_blue(shot["before"], field) and dark_blue(shot["pda"], field)
assert lit(shot["email"], gui(170, 184, 470, 240)) > 40, lit(shot["email"], gui(170, 184, 470, 240))
# The mouse moves the screen's cursor onto the e-mail's empty panel.
cursor = gui(300, 330, 316, 350)
assert lit(shot["cursor"], cursor, 400) > 5 and lit(shot["email"], cursor, 400) == 0
# Closed: the objective's notice (top right) and the tip (top middle).
notice, tip = gui(400, 12, 628, 64), gui(170, 40, 470, 110)
assert differ(shot["before"], shot["notice"], notice) > 100 and differ(shot["before"], shot["notice"], tip) > 100
# The guard's PDA completes it: the notice stands again, saying otherwise.
assert differ(shot["notice"], shot["complete"], gui(406, 14, 622, 30)) > 5
assert differ(shot["before"], shot["complete"], notice) > 100
# Both PDAs listed; the guard's shows its audio log where the videos were,
# without their picture.
pdas = gui(10, 66, 160, 80)
rows = [lit(shot[name], pdas, 100, 1) for name in ("email", "both")]
assert rows[0] < 25 < 40 < rows[1], rows
video = gui(491, 160, 619, 256)
audio = gui(480, 56, 630, 76)
assert lit(shot["guard"], video) < 60 < 1000 < lit(shot["own"], video), (lit(shot["guard"], video), lit(shot["own"], video))
assert differ(shot["guard"], shot["own"], audio) > 5
# The video plays in its picture.
assert differ(shot["video1"], shot["video2"], video) > 20, differ(shot["video1"], shot["video2"], video)
# The statistics over the view, then slice_end's room.
assert dark_blue(shot["stats"], gui(40, 320, 200, 370)) and lit(shot["stats"], gui(160, 170, 480, 300)) > 100
# Its bars filled as far as the numbers it shows: the route meets no monster
# ("Kills: 0/0"), picks up 4 of the slice's 7 items and finds its one secret.
def filled(image, y):
    x0, x1 = gui(160, y, 480, y)[0::2]
    xs = [x0 + (x1 - x0) * (i + 0.5) / 400 for i in range(400)]
    return sum(1 for x in xs if green(image(x, y))) / 400
bars = [filled(shot["stats"], y) for y in (199, 249, 299)]
assert all(abs(share - want) < 0.02 for share, want in zip(bars, (0, 4 / 7, 1))), bars
assert not dark_blue(shot["end"], gui(40, 320, 200, 370))
PY
# The report's tone (660 Hz, 2 s) plays with the video. Its sound goes out
# as the drawn frames advance the game's time, while the recording runs on
# the wall clock: on a busy machine frames come slower than the mixer plays,
# and the tone comes in pieces. What counts is how much of it plays.
python3 "$support/wave_tone.py" find out.wav 660 > tones.txt || fail "the video's tone is not in the recording"
python3 - tones.txt <<'PY' || fail "the video's tone is too short"
import sys
hz, _, runs = open(sys.argv[1]).read().strip().partition(" Hz: ")
spans = [tuple(map(float, r.split("-"))) for r in runs.split()]
assert sum(b - a for a, b in spans) >= 0.4, spans
PY
