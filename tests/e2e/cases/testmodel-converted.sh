# The figure converted from each skeletal format, stepped frame by frame
# to frame 7 of its walk as the test model: its silhouette is the shipped
# figure's stepped the same way, within 1 % of its area, lit the same way.
"${VORN3_SKELETAL_FIXTURES:?}" B/base > /dev/null || fail "no fixtures written"
step_test_models monster_vorn vorn_psk vorn_iqm vorn_gltf vorn_glb vorn_smd
PYTHONPATH="$support" python3 "$support/test_model_view.py" match empty.tga monster_vorn.tga \
  vorn_psk.tga vorn_iqm.tga vorn_gltf.tga vorn_glb.tga vorn_smd.tga || fail "a converted figure differs"
