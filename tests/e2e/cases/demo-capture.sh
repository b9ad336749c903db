# Video capture of a render demo of the slice: "aviDemo" writes numbered
# pictures of the capture size that show the demo's frames, the sound as a
# wave file, and the parameter file whose lines name the pictures; "roq"
# encodes them, and a GUI showing the video through a material's videoMap
# shows the pictures again, in their order. "aviGame" captures the live
# game, a picture for each frame's two tics. One game tic a frame.
common="+set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1"
size="+set com_aviDemoWidth 128 +set com_aviDemoHeight 128 +set com_aviDemoSamples 1"
# Two views, each held for 16 frames of the demo, each captured at the
# capture size as the demo records it.
# shellcheck disable=SC2046,SC2086
apart live $common +set net_allowCheats 1 +map slice $(unseen 10) +setviewpos 545 282 68 180 +wait 2 \
  +recordDemo d1 +wait 6 +screenshot 128 128 +wait 10 +setviewpos 545 282 68 90 +wait 6 +screenshot 128 128 +wait 10 \
  +stopRecording +aviGame g1 +wait 25 +aviGame +quit
wait
apart_status live
expect_status 0
expect_line "stopped recording demos/d1.demo."
# 24 frames of two tics each: the clock at 0.96 a frame reached 23.04, the
# pictures 0 to 23 were written, the last one of a frame not yet whole.
expect_line "captured 23 frames for g1."
live=live/S/brask
[ "$(find "$live/demos/g1" -name 'g1_[0-9][0-9][0-9][0-9][0-9].tga' | wc -l)" -eq 24 ] && [ -s "$live/demos/g1/g1_00023.tga" ] ||
  fail "aviGame wrote $(ls "$live/demos/g1")"
mkdir -p avi/S/brask && cp -r "$live/demos" avi/S/brask/ || fail "no demo to capture"
# shellcheck disable=SC2086
apart avi $common $size +aviDemo d1 +wait 40 +roq demos/d1/d1.roqParam +quit
wait
apart_status avi
expect_status 0
frames=$(sed -nE 's/^captured ([0-9]+) frames for d1\.$/\1/p' out.txt)
[ -n "$frames" ] || fail "aviDemo ended no capture"
avi=avi/S/brask/demos/d1
# The parameter file, its lines ended by carriage return and line feed.
printf 'INPUT_DIR demos/d1\r\nFILENAME demos/d1/d1.RoQ\r\n\r\nINPUT\r\nd1_*.tga [00000-%05i]\r\nEND_INPUT\r\n' \
  "$((frames - 1))" | cmp -s - "$avi/d1.roqParam" || fail "the parameter file is $(od -c "$avi/d1.roqParam")"
[ -s "$avi/d1.RoQ" ] || fail "roq wrote no video"
[ "$(wave_size "$avi/d1.wav")" -gt 44 ] || fail "no sound of the capture"
# A GUI shows the video of the pictures, full screen, looping.
mkdir -p B/base/materials B/base/guis
cat > B/base/materials/capture.mtr <<'MTR'
capture/d1 { { videoMap loop demos/d1/d1.RoQ } }
MTR
cat > B/base/guis/capture.gui <<'GUI'
windowDef Desktop { rect 0, 0, 640, 480 background "capture/d1" matcolor 1, 1, 1, 1 }
GUI
mkdir -p video/S/brask && cp -r avi/S/brask/demos video/S/brask/ || fail "no video to show"
# shellcheck disable=SC2086
apart video $common +testGUI guis/capture.gui +wait 3 +screenshot v1.tga +wait 12 +screenshot v2.tga +wait 20 \
  +screenshot v3.tga +quit
wait
apart_status video
expect_status 0
PYTHONPATH="$support" python3 - "$live" "$avi" video/S/brask "$frames" <<'PY' || fail "the capture does not show the demo"
import sys
from virtual_screen import load, read_capture, share_apart
live, avi, video, frames = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
pictures = [avi + "/d1_%05d.tga" % i for i in range(frames)]
for path in pictures:
    width, height, _ = read_capture(path)
    assert (width, height) == (128, 128), (path, width, height)
first, second = load(live + "/screenshots/shot00001.tga"), load(live + "/screenshots/shot00002.tga")
assert share_apart(first, second, 30) > 0.1, "the two views look alike"
# The pictures are the demo's frames: the first view, then the second,
# each the live capture of it.
def nearer(picture):
    return 1 if share_apart(picture, first, 30) < share_apart(picture, second, 30) else 2
shown = [load(p) for p in pictures]
views = [nearer(p) for p in shown]
assert views[0] == 1 and views[-1] == 2 and views == sorted(views), views
for view in (first, second):
    apart = min(share_apart(p, view, 30) for p in shown)
    assert apart < 0.005, apart
# Decoded from the RoQ by the GUI's video, each capture is one of the
# pictures, within the encoding's loss; the video plays on real time, so
# which one is not known.
for capture in ("v1.tga", "v2.tga", "v3.tga"):
    seen = load(video + "/" + capture)
    apart = min(share_apart(seen, p, 40, 4) for p in shown)
    assert apart < 0.08, (capture, apart)
PY
