# The props' level's crate1 knocked by a Nova, keys and mouse pushed by the
# driver (tests/game/user), one game tic a frame, its sound recorded: from
# the start, looking down at the crate, the player fires; the ball strikes
# the crate's top edge, which tips it over and sends it east, knocking on
# the floor. The level's script tells where the crate stands (props_watch).
mkdir -p knock/S knock/C && ln -s "$tree/B" knock/B
shoot() { echo "button 1 down"; echo "frames 2"; echo "button 1 up"; }
shot() { echo "console screenshot $1.tga"; echo "frames 3"; }
watch() { echo "console script \"props_watch(\$crate1, 0)\""; echo "frames 1"; }
{
  echo "frames 30"; echo "console remove hurler1"; echo "console notarget"; echo "console give weapon_nova"; echo "frames 90"
  echo "console setviewpos 64 160 68 0"; echo "frames 3"; echo "motion 0 80"; echo "frames 5"
  echo "console echo view"; echo 'console script "sys.println($player1.getViewAngles())"'; echo "frames 1"
  shot before; watch; shoot; echo "frames 250"; watch; shot after
} | undrawn > knock.txt
cd knock || exit 1
wave_writer "$tree/knock/out.wav"
ALSOFT_CONF="$tree/knock/alsoft.conf" window_limit=900 in_window +set r_multiSamples 0 +set r_aspectRatio 0 \
  +set com_fixedTic 1 +set net_allowCheats 1 +set developer 1 +map props "$tree/knock.txt"
expect_status 0
PYTHONPATH="$support" python3 - <<'PY' || fail "the Nova does not knock the crate as it should"
from printed_vectors import told, watched
from virtual_screen import differ, load, view_point
import wave_tone
lines = [line.strip() for line in open("out.txt", errors="replace")]
# Struck, the crate goes east along the shot and stays in the room.
crate = watched(lines, "crate1")
assert len(crate) == 2, crate
(x0, y0, _), (x1, y1, z1) = crate[0][1], crate[1][1]
assert x0 + 16 < x1 < 400 and abs(y1 - y0) < 24 and abs(z1 - 16) < 2, crate
# Its knock (the crate's 1500 Hz) follows the ball's hum (150 Hz) in the
# recording: the crate is silent until the shot reaches it.
channels, rate, values = wave_tone.read_pcm16("out.wav")
found = wave_tone.tone_windows([values[c::channels] for c in range(channels)], rate, [150, 1500])
assert found[150] and found[1500] and min(found[1500]) > min(found[150]), {hz: wave_tone.spans(t) for hz, t in found.items()}
# Seen from where the player stands, the crate's place before the shot is
# another picture after it.
pitch = told(lines, "view")[0]
corners = [view_point((64, 160, 68), 0, x, y, z, pitch) for x in (214, 246) for y in (144, 176) for z in (0, 32)]
box = (int(min(p[0] for p in corners)), int(min(p[1] for p in corners)),
       int(max(p[0] for p in corners)) + 1, int(max(p[1] for p in corners)) + 1)
before, after = load("S/brask/before.tga"), load("S/brask/after.tga")
moved = differ(before, after, box, 2)
assert moved > 40, (box, moved)
PY
