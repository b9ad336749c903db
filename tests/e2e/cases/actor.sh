# The shipped vorn character spawned on room B's floor as a plain actor,
# the level's monsters left out, turned to show the player (eye 620 256
# 68, yaw 0, fov 90 at 4:3) its side: it stands still; a level-script line
# cycling "walk" on its legs moves them between two captures; stopped
# again, "setJointAngle" on its neck turns its head. One game tic a frame:
# the captures lie a known time apart however busy the machine is. The
# surfaces are a flat grey, so that the legs' dark flank stands out from
# the floor and the steps behind it.
flat_surfaces .
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set net_allowCheats 1 +set com_fixedTic 1 +set g_monsters 0 \
  +map slice $(unseen 10) +spawn monster_vorn name vorn origin "760 256 0" spawnclass axActor \
  +script "\$player1.setOrigin('620 256 0'); \$vorn.setAngles('0 90 0');" +wait 5 \
  +screenshot still1.tga $(unseen 10) +screenshot still2.tga +script '$vorn.playCycle(2, "walk");' $(unseen 7) \
  +screenshot walk1.tga $(unseen 31) +screenshot walk2.tga +script '$vorn.stopAnim(2, 0); $vorn.stopAnim(1, 0);' \
  +wait 5 +screenshot stopped.tga +script "\$vorn.setJointAngle(\$vorn.getJointHandle(\"neck\"), 1, '0 70 0');" \
  +wait 5 +screenshot turned.tga +quit
expect_status 0
for shot in still1 still2 walk1 walk2 stopped turned; do
  expect_line "Wrote $shot.tga"
done
PYTHONPATH="$support" python3 - "$(find S -name still1.tga)" "$(find S -name still2.tga)" \
    "$(find S -name walk1.tga)" "$(find S -name walk2.tga)" "$(find S -name stopped.tga)" \
    "$(find S -name turned.tga)" <<'PY' || fail "the vorn's legs did not walk or its head did not turn"
import sys
from virtual_screen import load, upright, changed
still1, still2, walk1, walk2, stopped, turned = (load(path) for path in sys.argv[1:7])
eye = (620.0, 256.0, 68.0)
legs, head = upright(eye, 760, 256, 24, 0, 34), upright(eye, 760, 256, 10, 58, 74)
assert changed(still1, still2, legs) == 0, "the standing vorn moved"
# Half a stride apart. The legs are thin beside their region: a few hundred
# of its points change.
assert changed(walk1, walk2, legs) > 100, (changed(walk1, walk2, legs), len(legs))
assert changed(stopped, turned, head) > 50, (changed(stopped, turned, head), len(head))
PY
