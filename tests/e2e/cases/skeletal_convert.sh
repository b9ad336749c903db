# The converters' commands run from a config file, so their "-" options
# reach the console as typed: each prints its lines and writes its files
# below fs_savepath; the batch definitions convert the same figure and
# clean it away again; the OBJ export prints its line; a conversion typed
# into the terminal console takes its options as the config file does;
# the outputs walk as the test model like the shipped figure.
mkdir -p B/base
"${VORN3_SKELETAL_FIXTURES:?}" B/base || fail "no fixtures written"
cat > B/base/convert.cfg <<'CFG'
md5V6ToV10 models/vorn/v6/figure_v6.md5mesh models/vorn/v6/walk_v6.md5anim -savePath models/vorn/v10
gltfToMd5 models/vorn/figure.glb -savePath models/vorn/glb
iqmToMd5 models/vorn/figure.iqm -savePath models/vorn/iqm
pskPsaToMd5 models/vorn/figure.psk models/vorn/walk.psa -savePath models/vorn/psk
smdToMd5 models/vorn/figure.smd models/vorn/walk.smd -savePath models/vorn/smd
gltfToObj models/vorn/figure.glb
CFG
# A file written below fs_savepath, inside the game's folder there.
saved() { local f; f=$(find S -path "S/*/$1" -type f | head -1); [ -n "$f" ] && [ -s "$f" ]; }
run +exec convert.cfg +quit
expect_status 0
expect_line "Convert md5mesh successful: models/vorn/v6/figure_v6.md5mesh -> models/vorn/v10/figure_v6.md5mesh"
expect_line "Convert md5anim successful: models/vorn/v6/walk_v6.md5anim -> models/vorn/v10/walk_v6.md5anim"
for set in glb iqm psk smd; do
  source=$(case $set in glb) echo models/vorn/figure.glb ;; iqm) echo models/vorn/figure.iqm ;;
    psk) echo models/vorn/figure.psk ;; smd) echo models/vorn/figure.smd ;; esac)
  expect_line "Convert md5mesh successful: $source -> models/vorn/$set/figure.md5mesh"
  saved "models/vorn/$set/figure.md5mesh" || fail "no $set md5mesh below fs_savepath"
  saved "models/vorn/$set/walk.md5anim" || fail "no $set md5anim below fs_savepath"
done
expect_line "Convert md5anim successful: walk -> models/vorn/glb/walk.md5anim"
expect_line "Convert md5anim successful: models/vorn/walk.psa -> models/vorn/psk/walk.md5anim"
expect_line "Convert obj successful: models/vorn/figure.glb -> models/vorn/figure.obj"
saved models/vorn/figure.obj || fail "no OBJ below fs_savepath"
# Each written md5mesh is the figure to the engine's md5mesh model and to
# assimp: its triangles, a bone per joint and the figure's bind bounds after
# assimp's turn of the md5 axes; each md5anim beside it a channel per joint.
for set in v10/figure_v6:v10/walk_v6 glb/figure:glb/walk iqm/figure:iqm/walk psk/figure:psk/walk \
  smd/figure:smd/walk; do
  mesh=models/vorn/${set%%:*}.md5mesh anim=models/vorn/${set##*:}.md5anim
  run +touchModel "$mesh" +printModel "$mesh" +quit
  expect_status 0
  expect_line " 264 tris."
  expect_line "  22 joints."
  bounds="bounds: (-4.0 -10.5 0.0) (6.0 10.5 70.0)"
  assimp info "$(find S -path "S/*/$mesh")" > assimp.txt 2>&1 || fail "assimp cannot read $mesh"
  python3 "$support/assimp_bounds.py" "$bounds" assimp.txt 264 || fail "$mesh differs from assimp's report"
  grep -aqE "^Bones: +22$" assimp.txt || fail "$mesh has not a bone per joint"
  assimp info "$(find S -path "S/*/$anim")" > assimp.txt 2>&1 || fail "assimp cannot read $anim"
  grep -aqE "^Animation Channels: +22$" assimp.txt || fail "$anim has not a channel per joint"
done
# The OBJ export holds the figure's triangles within its bind bounds.
assimp info "$(find S -path "S/*/models/vorn/figure.obj")" > assimp.txt 2>&1 || fail "assimp cannot read the OBJ"
grep -aqE "^Faces: +264$" assimp.txt || fail "the OBJ has not the figure's triangles"
grep -aqE "Minimum point +\(-4\.0+ -10\.50* 0\.0+\)" assimp.txt || fail "the OBJ's minimum differs"
grep -aqE "Maximum point +\(6\.0+ 10\.50* 70\.0+\)" assimp.txt || fail "the OBJ's maximum differs"
# The same typed into the terminal console, as a user would.
on_terminal 200 'pskPsaToMd5 models/vorn/figure.psk models/vorn/walk.psa -scale 2 -savePath models/vorn/typed' Enter 'quit' Enter
expect_status 0
grep -aqF "Convert md5mesh successful: models/vorn/figure.psk -> models/vorn/typed/figure.md5mesh" out.txt ||
  fail "the typed conversion printed no success line"
grep -aqF "Scale: 2.000000" out.txt || fail "the typed scale did not reach the command"
saved models/vorn/typed/walk.md5anim || fail "the typed conversion wrote no md5anim"
run +convertMd5AllDefs +quit
expect_status 0
for out in gltf/figure.md5mesh gltf/walk.md5anim iqm/figure.md5mesh iqm/walk.md5anim psk/figure.md5mesh \
  psk/walk.md5anim smd/figure.md5mesh smd/walk.md5anim v6/figure_v6.md5mesh v6/walk_v6.md5anim; do
  saved "models/vorn/def/$out" || fail "convertMd5AllDefs wrote no $out"
done
run +cleanConvertedMd5 +quit
expect_status 0
expect_line "Clean done"
[ -z "$(find S -path "S/*/models/vorn/def/*" -type f)" ] || fail "cleanConvertedMd5 left files"
# A second run shows the commands' outputs, and only them, as the test
# model stepped to frame 7 of the walk: each silhouette is the shipped
# figure's stepped the same way, within 1 % of its area, lit the same way.
rm -rf B/base/models/vorn/psk B/base/models/vorn/iqm B/base/models/vorn/gltf B/base/models/vorn/glb \
  B/base/models/vorn/smd
{
  echo "// The figure as the converters' commands wrote it."
  for set in v10/figure_v6:v10/walk_v6 glb/figure:glb/walk iqm/figure:iqm/walk psk/figure:psk/walk \
    smd/figure:smd/walk; do
    name=${set%%/*}
    printf '\nmodel vorn_%s {\n\tmesh models/vorn/%s.md5mesh\n\tanim walk models/vorn/%s.md5anim\n}\n' \
      "$name" "${set%%:*}" "${set##*:}"
  done
} > B/base/def/vorn_converted.def
step_test_models monster_vorn vorn_v10 vorn_glb vorn_iqm vorn_psk vorn_smd
PYTHONPATH="$support" python3 "$support/test_model_view.py" match empty.tga monster_vorn.tga \
  vorn_v10.tga vorn_glb.tga vorn_iqm.tga vorn_psk.tga vorn_smd.tga || fail "a converted figure differs"
