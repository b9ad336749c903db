# The shipped ragdoll spawned in front of the slice's stairs, activated with
# its hips pushed towards the player: it falls, lies still (two captures a
# second apart are the same over it) and its joints, printed through
# "getJointPos", lie on the floor and the first step. One tic a frame: it
# has come to rest 6 s (375 tics) after the push however fast the frames
# run, lying across the step's edge without creeping down it.
slice_ragdoll "800 256 17" "-20 0 0" 375
PYTHONPATH="$support" python3 - joints.txt "$(find S -name standing.tga)" "$(find S -name settled.tga)" \
    "$(find S -name later.tga)" <<'PY' || fail "the ragdoll did not fall onto the stairs and lie still"
import sys
from slice_ragdoll import assert_lies_still, load_joints, slice_floor
joints = load_joints(sys.argv[1])
assert_lies_still(joints, *sys.argv[2:5])
# Some joints lie on the first step.
on_step = sum(1 for x, y, z in joints.values() if slice_floor(x, y) == 16.0 and z >= 16.0)
assert on_step >= 4, on_step
PY
