# A render demo of the slice cut short at each of its records' starts and
# inside them, every cut played back in turn by one process: each ends its
# playback cleanly and the main menu comes back, with no crash, no hang and
# no leak, and the menu is on the screen at the end.
common="+set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1"
# shellcheck disable=SC2046,SC2086
in_window $common +set com_compressDemos 0 +set net_allowCheats 1 +map slice $(unseen 10) \
  +setviewpos 545 282 68 180 +wait 3 +demoShot s1 +disconnect +wait 5 +screenshot menu.tga +quit
expect_status 0
expect_line "stopped recording demos/shot_s1.demo."
demos=S/brask/demos
# The records' starts: a session token (render or sound) and its record's
# code, found by their values; the cuts fall at each start, inside its
# token, inside its code and half way to the next.
python3 - "$demos/shot_s1.demo" "$demos" > cuts.txt <<'PY' || fail "no records found in the demo"
import struct, sys
demo, folder = open(sys.argv[1], "rb").read(), sys.argv[2]
starts = []
for at in range(40, len(demo) - 8):
    token, code = struct.unpack_from("<ii", demo, at)
    if (token == 1 and 1 <= code <= 14 and code != 13) or (token == 2 and 0 <= code <= 8):
        starts.append(at)
assert len(starts) > 20, starts
cuts = set()
for here, after in zip(starts, starts[1:] + [len(demo)]):
    cuts.update((here, here + 2, here + 6, (here + after) // 2))
cuts = sorted(c for c in cuts if 40 <= c < len(demo))
# At most 160, spread over the demo.
cuts = cuts[::max(1, len(cuts) // 160)]
for n, cut in enumerate(cuts):
    open("%s/cut%03d.demo" % (folder, n), "wb").write(demo[:cut])
    print("cut%03d" % n)
PY
# A cut that an error refuses (a sound world's state cut short) marks the
# command line as failed, and the program quits with 1 at its end; anything
# the sanitizers find fails.
ended_cleanly() {
  [ "$status" -eq 0 ] || { [ "$status" -eq 1 ] && grep -aq '^ERROR: ' out.txt; } || fail "exit code $status"
  grep -aqE 'Sanitizer|runtime error' out.txt && fail "the sanitizers found a fault"
  tail -n 1 out.txt | grep -aq "Shutdown event system" || fail "the program did not quit"
}
plays=$(sed 's/.*/+playDemo & +wait 2/' cuts.txt | tr '\n' ' ')
count=$(wc -l < cuts.txt)
# Without a window, with the sanitizer's leak check.
# shellcheck disable=SC2086
headless +set com_fixedTic 1 $plays +wait 2 +quit
ended_cleanly
[ "$(grep -ac '^stopped playing preloaded(demos/cut[0-9]*\.demo)\.$' out.txt)" -eq "$count" ] ||
  fail "not every cut ended its playback"
# In a window: a tenth of the cuts, then the menu on the screen.
# shellcheck disable=SC2046,SC2086
in_window $common $(sed -n '1~10s/.*/+playDemo & +wait 2/p' cuts.txt | tr '\n' ' ') +wait 5 +screenshot after.tga +quit
ended_cleanly
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the main menu is not back after the cut demos"
import sys
from virtual_screen import load, share_differing
folder = sys.argv[1]
# The menu's title and buttons, clear of the cursor and of what the level
# left beside the menu.
apart = share_differing(load(folder + "/menu.tga"), load(folder + "/after.tga"), (60, 30, 480, 380))
assert apart < 0.01, apart
PY
