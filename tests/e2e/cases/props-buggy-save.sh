# The buggy parked in the props' level, its figure come to rest so that its
# wheels are swept no more, seen from beside its front (eye 60 250 40, yaw
# 90), one tic a frame: saved, the front left wheel's joint told and the
# view captured 30 tics later. A second process loads the save and tells
# and captures the same 30 tics on: the wheel stands where it stood, not at
# the chassis' centre, and the picture is the same, wheels and all.
wheel='sys.println("wheel " + $buggy1.getJointPos($buggy1.getJointHandle("wheel_fl")));'
view() {
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +set g_showHud 0 \
    +set ui_showGun 0 "$@"
  expect_status 0
}
view +map props $(unseen 400) +setviewpos 60 250 40 90 $(unseen 10) +saveGame wheels $(unseen 30) +script "$wheel" \
  +screenshot saved.tga +wait 3 +quit
expect_line "Saved wheels"
tr -d '\r' < out.txt | grep -a '^wheel ' > saved.txt
mv "$(find S -name saved.tga)" saved.tga || fail "no capture of the saved run"
view +loadGame wheels $(unseen 30) +script "$wheel" +screenshot loaded.tga +wait 3 +quit
tr -d '\r' < out.txt | grep -a '^wheel ' > loaded.txt
mv "$(find S -name loaded.tga)" loaded.tga || fail "no capture of the loaded run"
PYTHONPATH="$support" python3 - <<'PY' || fail "the loaded buggy does not show its wheels where they stood"
from virtual_screen import load, differ
saved, loaded = open("saved.txt").read().split(), open("loaded.txt").read().split()
assert len(saved) == 4 and saved == loaded, (saved, loaded)
# Beside the chassis on the spring, not at its centre (60 376, 31 up).
x, y, z = (float(v) for v in saved[1:])
assert x > 90 and y > 400 and z < 20, saved
a, b = load("saved.tga"), load("loaded.tga")
assert differ(a, b, (0, 0, 640, 480), 2) == 0, differ(a, b, (0, 0, 640, 480), 2)
PY
