# The slice's surfaces, vorn1's skin and the pulse rifle as a player sees
# them, from the start, from room A towards the door and from room B
# towards the lift (eye "x y z yaw" in $views), each drawn with its maps
# and again with a flat normal map (r_skipBump 1), on "arb2" and on
# "glsl"; and the same level with every surface a flat grey. On the metal
# floor of room A (the gloss view) a highlight moves with the view and goes
# with r_skipSpecular 1; vorn1, seen from behind its back with the rifle
# raised, shows the colours of its hide. The player is no target, so that
# vorn1 stands still.
# Each run in a folder of its own, side by side (apart); its captures there.
views="start:64 160 68 0|door:330 60 68 45|lift:640 400 68 25"
shots() {
  local IFS='|' view
  for view in $views; do
    echo "+setviewpos ${view#*:} $(unseen 5) +screenshot ${view%%:*}.tga +set r_skipBump 1 +wait 3"
    echo "+screenshot ${view%%:*}_bumpless.tga +set r_skipBump 0 +wait 3"
  done
}
flat_surfaces flat
for run in arb2 glsl flat; do
  renderer=arb2
  [ "$run" = glsl ] && renderer=glsl
  # shellcheck disable=SC2046
  apart "$run" +set developer 1 +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 \
    +set r_renderer "$renderer" +map slice $(unseen 10) +notarget $(shots) \
    +setviewpos 460 470 68 229 $(unseen 5) +screenshot gloss.tga +set r_skipSpecular 1 +wait 3 +screenshot gloss_plain.tga \
    +set r_skipSpecular 0 +setviewpos 460 470 68 234 $(unseen 5) +screenshot gloss_turned.tga \
    +setviewpos 760 360 68 195 $(unseen 5) +screenshot bare.tga +give weapon_pulse $(unseen 90) +screenshot armed.tga \
    +remove vorn1 $(unseen 5) +screenshot gone.tga +quit
done
wait
for run in arb2 glsl flat; do
  apart_status "$run"
  expect_status 0
  expect_line "Wrote gone.tga"
done
# The views as pictures in the build tree, for a person to look at.
pictures="$(dirname "$vorn3")/e2e/slice-look"
mkdir -p "$pictures"
PYTHONPATH="$support" python3 - "$pictures" <<'PY' || fail "the slice does not show its surfaces, its gloss or its skins"
import glob, math, sys
from virtual_screen import read_capture, capture_points, contrast, apart, view_point, write_png
shot = {}
for run in ("arb2", "glsl", "flat"):
    for path in glob.glob("%s/S/*/*.tga" % run):
        shot[run, path.rsplit("/", 1)[1][:-4]] = read_capture(path)
for view in ("start", "door", "lift"):
    write_png(shot["arb2", view], "%s/%s.png" % (sys.argv[1], view))
write_png(shot["arb2", "armed"], "%s/vorn1.png" % sys.argv[1])
# Detail and bump on the lit walls of each view (virtual screen boxes of
# wall alone), where the flat level is brighter than its shadows: the
# neighbouring pixels differ many times more than the flat grey's, and the
# flat normal map changes what each path draws there.
walls = {"start": (470, 100, 620, 250), "door": (430, 40, 630, 250), "lift": (20, 40, 200, 230)}
for view, box in walls.items():
    flat = shot["flat", view]
    lit = [p for p in capture_points(flat, box) if sum(flat[2](*p)) > 120]
    assert len(lit) > 1000, (view, "too little lit wall", len(lit))
    detail, plain = contrast(shot["arb2", view], lit), contrast(flat, lit)
    assert detail > 4 * plain + 2, (view, "no detail", detail, plain)
    bump = [apart(shot[run, view], shot[run, view + "_bumpless"], lit) for run in ("arb2", "glsl")]
    assert min(bump) > 2, (view, "no bump on arb2 or glsl", bump)
    print(view, "detail %.1f against %.1f flat, bump %.1f on arb2 and %.1f on glsl" % (detail, plain, bump[0], bump[1]))
# Gloss: the brightest 2 % of room A's floor in the gloss view. Turned 5
# degrees to the left they move right with the floor; without the specular
# term the same pixels lose the highlight, and the floor's brightest place
# is elsewhere.
def brightest(capture, points):
    ranked = sorted(points, key=lambda p: -sum(capture[2](*p)))
    return ranked[:len(ranked) // 50]
def mean(capture, points):
    return sum(sum(capture[2](*p)) for p in points) / len(points)
def centre(points):
    return sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points)
for run in ("arb2", "glsl"):
    gloss, plain, turned = (shot[run, n] for n in ("gloss", "gloss_plain", "gloss_turned"))
    floor = capture_points(gloss, (0, 260, 640, 400))
    top = brightest(gloss, floor)
    (x, y), (tx, ty), (px, py) = centre(top), centre(brightest(turned, floor)), centre(brightest(plain, floor))
    shift = gloss[0] / 640 * 320 * math.tan(math.radians(5))
    assert abs(tx - x - shift) < 12 and abs(ty - y) < 8, (run, "the highlight does not turn with the view", (x, y), (tx, ty))
    assert mean(gloss, top) > mean(plain, top) + 80, (run, "no highlight", mean(gloss, top), mean(plain, top))
    assert math.hypot(px - x, py - y) > 10, (run, "the highlight is the diffuse light's", (x, y), (px, py))
    print(run, "highlight at (%d, %d), %d over the unlit floor" % (x, y, mean(gloss, top) - mean(plain, top)))
# vorn1 seen from behind its back: its pixels (where removing it changes
# the frame, inside its box) are olive and orange, where the flat level's
# vorn is as blue as room B's light; the rifle raised at the lower right
# (where it changes the frame) is textured.
eye, yaw = (760.0, 360.0, 68.0), 195
corners = [view_point(eye, yaw, x, y, z) for x in (604, 628) for y in (308, 332) for z in (0, 72)]
box = tuple(f(c[k] for c in corners) for f, k in ((min, 0), (min, 1), (max, 0), (max, 1)))
def changed(a, b, box):
    return [p for p in capture_points(a, box) if sum(abs(u - v) for u, v in zip(a[2](*p), b[2](*p))) > 30]
def skin(rgb):
    r, g, b = rgb
    return r > b + 20 or (g > b + 10 and g > r)
for run, least, most in (("arb2", 0.3, 1.0), ("flat", 0.0, 0.02)):
    armed, gone, bare = (shot[run, n] for n in ("armed", "gone", "bare"))
    vorn = changed(armed, gone, box)
    share = sum(1 for p in vorn if skin(armed[2](*p))) / max(1, len(vorn))
    assert len(vorn) > 1000 and least <= share <= most, (run, "vorn1's skin", len(vorn), share)
    print(run, "vorn1 %d pixels, %.2f of them of its hide" % (len(vorn), share))
shots = [(shot[run, "armed"], changed(shot[run, "armed"], shot[run, "bare"], (330, 250, 640, 420))) for run in ("arb2", "flat")]
assert min(len(points) for _, points in shots) > 5000, [len(points) for _, points in shots]
(armed, weapon), (flat, flat_weapon) = shots
assert contrast(armed, weapon) > 2 * contrast(flat, flat_weapon), (contrast(armed, weapon), contrast(flat, flat_weapon))
print("rifle detail %.1f against %.1f flat" % (contrast(armed, weapon), contrast(flat, flat_weapon)))
PY
