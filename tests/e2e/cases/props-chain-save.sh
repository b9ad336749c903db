# A save of the props' level with its hanging chain swinging goes on as the
# level did: the player's keys pushed by the driver (tests/game/user), one
# game tic a frame, the chain shot at its lowest link and saved 8 tics
# later as c1; then 100 tics, each telling the game time and the top link's
# place and turn. A second process loads c1 and tells, tic for tic, the same.
shoot() { echo "button 1 down"; echo "frames 2"; echo "button 1 up"; }
told() {
  for _ in $(seq 100); do
    echo "frames 1"; echo "console echo pose"
    echo 'console script "sys.println(sys.getTime()); sys.println($chain_hang.getOrigin()); sys.println($chain_hang.getAngles())"'
  done
  echo "frames 1"
}
{
  echo "frames 30"; echo "console notarget"; echo "console give weapon_pulse"; echo "frames 90"
  echo "console setviewpos 280 220 68 270"; echo "frames 5"; shoot; echo "frames 8"
  echo "console saveGame c1"; told
} | undrawn > c1.txt
{ echo "console loadGame c1"; told; } | undrawn > load.txt
swung() {
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +set g_showHud 0 \
    +set ui_showGun 0 "$@"
  expect_status 0
}
swung +map props "$tree/c1.txt"
expect_line "Saved c1"
cp out.txt saved.txt
swung "$tree/load.txt"
cp out.txt loaded.txt
PYTHONPATH="$support" python3 - <<'PY' || fail "the restored chain does not swing on as the saved one"
from printed_vectors import told_by_time
# The game time, origin and angles told after each "pose", by the time.
saved, loaded = told_by_time("saved.txt", "pose", 3), told_by_time("loaded.txt", "pose", 3)
common = sorted(set(saved) & set(loaded), key=float)
assert len(common) >= 95, (len(saved), len(loaded), len(common))
for t in common:
    assert saved[t] == loaded[t], (t, saved[t], loaded[t])
# The chain swung all along: its top link turned from tic to tic.
turns = {tuple(saved[t][1].split()) for t in common}
assert len(turns) > 50, len(turns)
PY
