# The shipped slice drawn by each light path from the same two views (the
# start, and room A's far corner with the pillar's shadow across the
# divide): "glsl" lights it as "arb2" does, and its shadow maps darken what
# the stencil shadows of "arb2" darken. Bump and specular maps are left
# out on every path, so that only the light's falloff, projection and
# shadows are compared, whatever maps the surfaces come to have. The
# shadow maps hold 8-bit depth: a bias of one step (0.004), the point
# light's depth encoded from a near distance of 64, lookups spread by a
# tenth of their default and shadows fully dark.
# Each path in a folder of its own, so that the four go side by side: its
# output in <path>/out.txt, its captures as <path>_start.tga and
# <path>_corner.tga.
views() {
  local path=$1
  shift
  mkdir -p "$path/S" "$path/C" && ln -s "$tree/B" "$path/B"
  cd "$path" || exit 1
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 \
    +set r_skipBump 1 +set r_skipSpecular 1 "$@" +map slice +wait 10 +screenshot start.tga \
    +setviewpos 40 440 68 -25 +wait 5 +screenshot corner.tga +quit
  echo "$status" > status
  for view in start corner; do
    mv "$(find S -name "$view.tga")" "$tree/${path}_$view.tga"
  done
}
(views arb2 +set r_renderer arb2 +set r_shadows 0) &
(views glsl +set r_renderer glsl +set r_shadows 0) &
(views stencil +set r_renderer arb2 +set r_shadows 1) &
(views mapped +set r_renderer glsl +set r_shadows 1 +set r_useShadowMapping 1 +set morw_r_shadowMapAlpha 1 \
  +set morw_r_shadowMapBias 0.004 +set morw_r_shadowMapFrustumNear 64 +set morw_r_shadowMapSampleSize 0.05) &
wait
for path in arb2 glsl stencil mapped; do
  cp "$path/out.txt" out.txt
  status=$(cat "$path/status")
  expect_status 0
  expect_line "Wrote corner.tga"
  [ -f "${path}_corner.tga" ] || fail "no captures on $path"
done
PYTHONPATH="$support" python3 - <<'PY' || fail "the light paths differ"
from virtual_screen import load, share_apart
for view in ('start', 'corner'):
    arb2, glsl, stencil, mapped = (load('%s_%s.tga' % (path, view)) for path in ('arb2', 'glsl', 'stencil', 'mapped'))
    # The pillar's shadow lies in the view (1.4 % of the start's, 5 % of
    # the corner's).
    assert share_apart(stencil, arb2, 24) > 0.005, (view, 'no shadow in view')
    off = share_apart(glsl, arb2, 8)
    assert off <= 0.005, (view, 'glsl differs from arb2 by more than 8 at', off)
    off = share_apart(mapped, stencil, 24)
    assert off <= 0.02, (view, 'shadow maps differ from stencil shadows by more than 24 at', off)
    print(view, 'ok')
PY
