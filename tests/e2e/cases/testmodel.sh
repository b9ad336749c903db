# The figure as the test model, 100 units in front of the start and facing
# it, walking in place: at the centre of the view, lit from above behind
# it; two captures 25 tics apart differ on the figure and not on the walls;
# with the skeleton alone its surfaces go and the joints' lines come.
# Fixed tics make the game time of every capture that of its frame.
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set g_testModelAnimate 1 +map slice \
  $(unseen 10) +screenshot empty.tga +testModel monster_vorn +testAnim walk +wait 5 +screenshot walk1.tga $(unseen 25) \
  +screenshot walk2.tga +r_showSkel 2 +wait 2 +screenshot skeleton.tga +quit
expect_status 0
# The player, placed 5 units above the start, has come down on the floor,
# where the trace stops a clip epsilon above it.
expect_line "Added testmodel at origin = '164 160 0.25',  angles = '0 -180 0'"
expect_line "anim 'walk', 1.000 seconds, 25 frames"
shots=()
for shot in empty walk1 walk2 skeleton; do shots+=("$(find S -name "$shot.tga")"); done
PYTHONPATH="$support" python3 "$support/test_model_view.py" walk "${shots[@]}" || fail "the test model is not shown walking"
# The slice holds the player's body (the figure's five animations and the
# player's five poses) and its two vorns on the ledge: monster_vorn's
# ten, vorn_volley's idle and pain once more; the pulse rifle's five
# are precached with the level's rifle and the player's first weapon. The
# test model's definition is monster_vorn's, loaded already: it adds no
# animation, and the level's end removes the test model.
headless +map slice +wait 5 +listAnims +testModel monster_vorn +listAnims +quit
expect_status 0
tr -d '\r' < out.txt | grep -a "memory used in [0-9]* anims" > totals.txt
sed -n 1p totals.txt | grep -aqE "^[0-9]+ memory used in 20 anims$" || fail "the bare slice has not its anims: $(cat totals.txt)"
sed -n 2p totals.txt | grep -aqE "^[0-9]+ memory used in 20 anims$" || fail "the test model added anims"
for anim in idle pain; do
  grep -aqE "^ +[0-9]+ bytes : +3 refs : models/md5/monsters/vorn/$anim.md5anim$" out.txt || fail "$anim is not listed"
done
for anim in walk run death; do
  grep -aqE "^ +[0-9]+ bytes : +2 refs : models/md5/monsters/vorn/$anim.md5anim$" out.txt || fail "$anim is not listed"
done
for anim in af_pose ik_pose blink melee range_attack; do
  grep -aqE "^ +[0-9]+ bytes : +1 refs : models/md5/monsters/vorn/$anim.md5anim$" out.txt || fail "$anim is not listed"
done
for anim in crouch crouch_walk jump fall land; do
  grep -aqE "^ +[0-9]+ bytes : +1 refs : models/md5/player/$anim.md5anim$" out.txt || fail "$anim is not listed"
done
expect_line "Removing testmodel models/md5/monsters/vorn/vorn.md5mesh"
