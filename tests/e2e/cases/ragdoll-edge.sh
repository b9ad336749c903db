# The shipped ragdoll spawned on the slice's first step near its side edge
# (the step runs x 784..880, y 192..320, 16 high), activated with its hips
# pushed over the edge along y 192: it comes down off the edge and lies
# still (two captures a second apart are the same over it), and its joints,
# printed through "getJointPos", lie on the floor or the step, none left
# hanging above them. One tic a frame: it has come to rest 2 s (125 tics)
# after the push however fast the frames run.
slice_ragdoll "800 200 17" "0 -50 0" 125
PYTHONPATH="$support" python3 - joints.txt "$(find S -name standing.tga)" "$(find S -name settled.tga)" \
    "$(find S -name later.tga)" <<'PY' || fail "the ragdoll did not come down off the step's side edge and lie still"
import sys
from slice_ragdoll import assert_lies_still, load_joints
joints = load_joints(sys.argv[1])
assert_lies_still(joints, *sys.argv[2:5])
# Some joints came down off the step onto the floor beside it.
on_floor = sum(1 for x, y, z in joints.values() if y < 192 and z < 14)
assert on_floor >= 4, on_floor
PY
