# The figure "vorn" written in every skeletal format into the game tree:
# each loads as a static model, none is the default box, the IQM model's
# printed bounds and triangles are assimp's after the IQM axis rule
# (x, y, z) to (x, z, -y), and each shows the md5mesh twin's figure in a
# render window of its own.
mkdir -p B/base/models/vorn B/base/guis
"${VORN3_SKELETAL_FIXTURES:?}" B/base || fail "no fixtures written"
# Each format's conversion to MD5 records, as the engine's md5mesh model
# and assimp read them: the figure's triangles, a bone per joint, the
# figure's bind bounds and a channel per joint of the walk.
for set in psk iqm gltf glb smd; do
  run +touchModel "models/vorn/$set/figure.md5mesh" +printModel "models/vorn/$set/figure.md5mesh" +quit
  expect_status 0
  expect_line " 264 tris."
  expect_line "  22 joints."
  bounds="bounds: (-4.0 -10.5 0.0) (6.0 10.5 70.0)"
  assimp info "B/base/models/vorn/$set/figure.md5mesh" > assimp.txt 2>&1 || fail "assimp cannot read the $set conversion"
  python3 "$support/assimp_bounds.py" "$bounds" assimp.txt 264 || fail "the $set conversion differs from assimp's report"
  grep -aqE "^Bones: +22$" assimp.txt || fail "the $set conversion has not a bone per joint"
  assimp info "B/base/models/vorn/$set/walk.md5anim" > assimp.txt 2>&1 || fail "assimp cannot read the $set walk"
  grep -aqE "^Animation Channels: +22$" assimp.txt || fail "the $set walk has not a channel per joint"
done
touches=()
for model in figure.md5meshs figure.psk figure.iqm figure_v1.iqm figure.smd figure.gltf figure_embedded.gltf figure.glb; do
  touches+=(+touchModel "models/vorn/$model")
done
run "${touches[@]}" +listModels +quit
expect_status 0
[ "$(grep -ac 'models/vorn/figure' out.txt)" -ge 8 ] || fail "the figures are not listed"
grep -a "models/vorn/figure" out.txt | grep -a "DEFAULTED" > /dev/null && fail "a figure is the default box"
run +touchModel models/vorn/figure.iqm +printModel models/vorn/figure.iqm +quit
expect_status 0
grep -aqE "^ 0: +[0-9]+ +216 models/monsters/vorn/vorn$" out.txt || fail "no body surface line"
grep -aqE "^ 1: +[0-9]+ +48 models/monsters/vorn/vorn_eyes$" out.txt || fail "no eyes surface line"
bounds=$(grep -a "^bounds: " out.txt) || fail "no bounds line"
assimp info B/base/models/vorn/figure.iqm > assimp.txt 2>&1 || fail "assimp cannot read the IQM figure"
python3 "$support/assimp_bounds.py" "$bounds" assimp.txt 264 || fail "the printed IQM figure differs from assimp's report"
# The figure's two materials over the shipped cube's lit tile.
mkdir -p B/base/materials
for material in vorn vorn_eyes; do
  printf 'models/monsters/vorn/%s\n{\n\tdiffusemap textures/vorn/cube.tga\n}\n' "$material"
done > B/base/materials/vorn_figure.mtr
python3 "$support/skeletal_windows.py" gui B/base/guis/skeletal.gui
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  "$vorn3" $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
  +testGUI guis/skeletal.gui $(unseen 30) +screenshot +quit > out.txt 2>&1
status=$?
expect_status 0
expect_line "Wrote screenshots/shot00001.tga"
python3 "$support/skeletal_windows.py" check "$(find S -name shot00001.tga)" || fail "a figure differs from its twin"
