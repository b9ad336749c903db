# The shipped cube of the base pak, printed, agrees with assimp's report of
# the same file after the OBJ axis rule (x, -z, y).
run +touchModel models/vorn/cube.obj +printModel models/vorn/cube.obj +quit
expect_status 0
grep -aqF " 0:    24    12 textures/vorn/cube" out.txt || fail "no surface line for the cube"
bounds=$(grep -a "^bounds: " out.txt) || fail "no bounds line"
python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("models/vorn/cube.obj"))' \
  B/base/pak000.pk4 > cube.obj
assimp info cube.obj > assimp.txt 2>&1 || fail "assimp cannot read the shipped cube"
python3 "$support/assimp_bounds.py" "$bounds" assimp.txt 12 24 || fail "the printed model differs from assimp's report"
# A model of a kind no reader knows is said and not kept.
mkdir -p B/base/models/odd && printf 'not a model\n' > B/base/models/odd/thing.xyz
run +touchModel models/odd/thing.xyz +listModels +quit
expect_status 0
expect_line "unknown model type 'models/odd/thing.xyz'"
expect_line "...not found"
grep -aq "models/odd/thing" <(grep -av "^touchModel\|^unknown model type" out.txt) && fail "the unknown model was kept"
# The shipped Collada cube: its faces, and its bounds after the Z_UP rule
# (x, -z, y), are those of the OBJ cube printed above.
python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("models/vorn/cube.dae"))' \
  B/base/pak000.pk4 > cube.dae
assimp info cube.dae > assimp.txt 2>&1 || fail "assimp cannot read the shipped Collada cube"
python3 "$support/assimp_bounds.py" "$bounds" assimp.txt 12 || fail "assimp's report of the Collada cube differs from the printed model"
# The six models in render windows: the cube alike from every format, the
# terrain rising.
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  "$vorn3" $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
  +testGUI guis/vorn_models.gui $(unseen 30) +screenshot +quit > out.txt 2>&1
status=$?
expect_status 0
expect_line "Wrote screenshots/shot00001.tga"
python3 "$support/model_windows.py" "$(find S -name shot00001.tga)" || fail "the render windows differ"
