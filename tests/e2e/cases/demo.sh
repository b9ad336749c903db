# A render demo of the slice recorded while vorn1 fights the armed player
# in room B and dies, then played back by other processes without the
# game running the level: its frames, captured at the same demo frames as
# the live ones, are the live frames; its sound holds the fight's tones;
# timed, it prints its rate and quits; a demo shot shows its one frame
# still; compressed under another scheme it plays the same. One game tic
# a frame, so that a demo frame is a frame.
# The captures at five fixed frames of the recording: four as vorn1
# spits and claws, vorn1 killed, the fifth as it falls; then its death
# cry plays out.
captures() {
  echo "+wait 3 +screenshot s1.tga +wait 7 +screenshot s2.tga +wait 15 +screenshot s3.tga +wait 40 +screenshot s4.tga"
  echo "+damage vorn1 1000 +wait 30 +screenshot s5.tga +wait 90"
}
common="+set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1"
# The listener is recorded only by a world with a sound device: the live
# run's is the wave writer, into nothing.
wave_writer /dev/null live.alsoft.conf
# The smoke by room B's steps is drawn through the game's callback, which
# no render demo keeps (the game does not run the played level): it is
# removed before the recording, so that the played frames can be the live
# ones wherever the fight leaves it in view.
# shellcheck disable=SC2046,SC2086
ALSOFT_CONF="$tree/live.alsoft.conf" apart live $common +set net_allowCheats 1 +map slice $(unseen 10) +remove smoke1 +setviewpos 545 282 68 28 +give weapon_pulse \
  +recordDemo d1 $(captures) +stopRecording \
  +setviewpos 545 282 68 180 +wait 3 +screenshot shot.tga +demoShot s1 +quit
wait
apart_status live
expect_status 0
expect_line "recording to demos/d1.demo"
expect_line "stopped recording demos/d1.demo."
expect_line "stopped recording demos/shot_s1.demo."
# Each playback in its folder with the recorded demos; the sound of the
# first through OpenAL Soft's wave writer.
for name in played timed shot compressed; do
  mkdir -p "$name/S/brask" && cp -r live/S/brask/demos "$name/S/brask/" || fail "no demos for $name"
done
wave_writer "$tree/played/out.wav" played.alsoft.conf
# shellcheck disable=SC2046,SC2086
ALSOFT_CONF="$tree/played.alsoft.conf" apart played $common +playDemo d1 $(captures) +quit
# shellcheck disable=SC2086
apart timed $common +timeDemoQuit d1
# shellcheck disable=SC2086
apart shot $common +playDemo shot_s1 +wait 3 +screenshot shot.tga +wait 20 +screenshot later.tga +quit
# shellcheck disable=SC2046,SC2086
apart compressed $common +compressDemo d1 +playDemo d1_compressed $(captures) +quit
wait
for name in played timed shot compressed; do
  apart_status "$name"
  expect_status 0
  # The game never ran the level: the demo's worlds drew and sounded it.
  grep -aq -- "----- Game Map Init" out.txt && fail "$name ran the game's map"
done
apart_status played
expect_line "reading a v2 render demo"
apart_status timed
grep -aqE '^[0-9]+ frames rendered in [0-9]+\.[0-9] seconds = [0-9]+\.[0-9] fps$' out.txt || fail "no time demo result"
apart_status compressed
expect_line "Compressing demos/d1.demo to demos/d1_compressed.demo..."
cmp -s live/S/brask/demos/d1.demo compressed/S/brask/demos/d1_compressed.demo && fail "the scheme did not change"
PYTHONPATH="$support" python3 - <<'PY' || fail "the played demo does not show the recorded frames"
from virtual_screen import load, share_apart
names = ["s%d" % i for i in range(1, 6)]
def shot(run, name):
    return load(run + "/S/brask/" + name + ".tga")
# The live frames differ from each other: the rifle rises, vorn1 fights
# and falls.
for a, b in zip(names, names[1:]):
    assert share_apart(shot("live", a), shot("live", b), 30) > 0.005, (a, b, "the same frame")
# Played back, plain and compressed, each capture is the live one.
for run in ("played", "compressed"):
    for name in names:
        apart = share_apart(shot("live", name), shot(run, name), 30)
        assert apart < 0.002, (run, name, apart)
# The demo shot shows its frame and holds it.
for name in ("shot", "later"):
    apart = share_apart(shot("live", "shot"), shot("shot", name), 30)
    assert apart < 0.002, (name, apart)
PY
# The played demo's sound: vorn1's spit and its death cry, the last after
# the others, each a steady tone as the fight case finds them.
python3 "$support/wave_tone.py" find played/out.wav 3350 5300 > tones.txt || fail "a tone of the fight is missing"
python3 - tones.txt <<'PY' || fail "the played demo does not sound the fight"
import sys
spans = {}
for line in open(sys.argv[1]):
    hz, _, runs = line.partition(" Hz: ")
    spans[float(hz)] = [tuple(map(float, r.split("-"))) for r in runs.split() if r != "none"]
attacks = [s for s in spans[3350] if s[1] - s[0] >= 0.1]
deaths = [s for s in spans[5300] if s[1] - s[0] >= 0.5]
assert attacks and deaths and all(s[0] < deaths[0][0] for s in attacks), spans
PY
