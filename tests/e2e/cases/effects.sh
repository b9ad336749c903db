# The shipped smoke in the render window of the shipped effects GUI: its
# colour shows inside the window's rectangle only and moves between two
# shots; the triangle outlines add white there; skipping particles leaves
# none of it.
shots() {
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
    "$vorn3" $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 "$@" \
    +testGUI guis/vorn_fx.gui $(unseen 30) +screenshot $(unseen 20) +screenshot +quit > out.txt 2>&1
  status=$?
  expect_status 0
  expect_line "Wrote screenshots/shot00002.tga"
}
count() {
  PYTHONPATH="$support" python3 - "$(find S -name shot00001.tga)" "$(find S -name shot00002.tga)" "$1" <<'PY'
import sys
from virtual_screen import read_capture
shots = [read_capture(name) for name in sys.argv[1:3]]
kind = sys.argv[3]
def smoke(c):
    return c[1] > c[0] + 40 and c[1] > c[2] + 40
def white(c):
    return min(c) > 230
match = smoke if kind != 'white' else white
results = []
for width, height, pixel in shots:
    # The render window covers 160..480 x 120..360 of the 640 x 480 screen.
    inside = outside = 0
    found = set()
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            if not match(pixel(x, y)):
                continue
            vx, vy = x * 640 / width, y * 480 / height
            if 160 <= vx < 480 and 120 <= vy < 360:
                inside += 1
                found.add((x, y))
            else:
                outside += 1
    results.append((inside, outside, found))
print(kind, [(i, o) for i, o, _ in results])
if kind == 'none':
    assert all(i == 0 for i, _, _ in results), results
else:
    assert all(i > 20 and o == 0 for i, o, _ in results), [(i, o) for i, o, _ in results]
    if kind == 'smoke':
        assert results[0][2] != results[1][2], 'the smoke did not move'
PY
}
shots
count smoke || fail "the smoke is not in the render window"
rm -f S/*/screenshots/*.tga
shots +set r_showTris 1
count white || fail "the triangle outlines do not show in the render window"
rm -f S/*/screenshots/*.tga
shots +set r_skipParticles 1
count none || fail "skipped particles still show"
