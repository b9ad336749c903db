# The shipped banner (MD3) and pool (liquid) under a light in the render
# windows of the shipped GUI, drawn by each light path: lit like "arb2"
# on "glsl" and "arb", the pool rippling between two shots. A reload of
# the GLSL programs builds every row once more, and the framebuffers'
# list prints nothing.
shots() {
  rm -rf S/screenshots
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
    "$vorn3" $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 +set r_renderer "$1" \
    +testGUI guis/vorn_lit.gui $(unseen 30) +screenshot $(unseen 20) +screenshot "${@:2}" +quit > out.txt 2>&1
  status=$?
  expect_status 0
  expect_line "Wrote screenshots/shot00002.tga"
  for shot in 1 2; do
    mv "$(find S -name "shot0000$shot.tga")" "$1_$shot.tga" || fail "no shot $shot on $1"
  done
}
shots arb2
built=$(grep -ac "Load GLSL shader program: " out.txt)
listed=$(grep -aci "framebuffer" out.txt)
shots glsl +reloadGLSLprograms +listFramebuffers
[ "$(grep -ac "Load GLSL shader program: " out.txt)" -eq $((built + 21)) ] || fail "the reload does not build 21 programs"
[ "$(grep -aci "framebuffer" out.txt)" -eq "$listed" ] || fail "listFramebuffers printed something"
shots arb
python3 "$support/lit_windows.py" arb2_1.tga glsl_1.tga glsl_2.tga arb_1.tga || fail "the lit windows differ"
