# A save of the props' level in the middle of what its machines do goes on
# as the level did: the player's keys pushed by the driver (tests/game/user),
# one game tic a frame. The spline lift triggered, the burning barrel of
# the ring lit, the pane shot and the camera sweeping; saved as p1 with the
# barrel still burning and the lift half way; then 200 tics, each telling
# the game time, the lift's place, the ring's barrels' places and whether
# they are hidden (gone off), and the camera's turn, then a capture. A
# second process loads p1 and tells, tic for tic, the same, and its capture
# is the same picture.
shoot() { echo "button 1 down"; echo "frames 2"; echo "button 1 up"; }
told() {
  for _ in $(seq 200); do
    echo "frames 1"; echo "console echo state"
    echo 'console script "sys.println(sys.getTime()); sys.println($lift_spline.getOrigin()); sys.println($cam1.getAngles())"'
    echo 'console script "sys.println($xbarrel1.getOrigin()); sys.println($xbarrel2.getOrigin()); sys.println($xbarrel3.getOrigin()); sys.println($xbarrel1.isHidden() + $xbarrel2.isHidden() * 2 + $xbarrel3.isHidden() * 4 + $xbarrel4.isHidden() * 8 + $xbarrel5.isHidden() * 16)"'
  done
  echo "console screenshot end.tga"; echo "frames 3"
}
{
  echo "frames 30"; echo "console notarget"; echo "console give weapon_pulse"; echo "frames 90"
  echo "console trigger lift_spline"; echo "console damage xbarrel3 100"
  echo "console setviewpos 600 256 68 0"; echo "frames 10"; shoot; echo "frames 40"
  echo "console saveGame p1"; told
} | undrawn > p1.txt
{ echo "console loadGame p1"; told; } | undrawn > load.txt
busy() {
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +set g_showHud 0 \
    +set ui_showGun 0 "$@"
  expect_status 0
}
busy +map props "$tree/p1.txt"
expect_line "Saved p1"
cp out.txt saved.txt
mv S/*/end.tga saved_end.tga || fail "no capture of the saved run"
busy "$tree/load.txt"
cp out.txt loaded.txt
mv S/*/end.tga loaded_end.tga || fail "no capture of the loaded run"
PYTHONPATH="$support" python3 - <<'PY' || fail "the restored props level does not run on as the saved one"
from printed_vectors import told_by_time
from virtual_screen import load, differ
saved, loaded = told_by_time("saved.txt", "state", 7), told_by_time("loaded.txt", "state", 7)
common = sorted(set(saved) & set(loaded), key=float)
assert len(common) >= 195, (len(saved), len(loaded), len(common))
for t in common:
    assert saved[t] == loaded[t], (t, saved[t], loaded[t])
# The lift moved and the ring went off within the run, at the same tics.
assert len({saved[t][0] for t in common}) > 50
hidden = [int(float(saved[t][5])) for t in common]
assert hidden[0] == 0 and hidden[-1] == 31, (hidden[0], hidden[-1])
# The same picture at the end.
a, b = load("saved_end.tga"), load("loaded_end.tga")
assert differ(a, b, (0, 0, 640, 480), 2) == 0, differ(a, b, (0, 0, 640, 480), 2)
PY
