# Debug lines placed from the console, looked at in the slice from its start
# (eye 64 160 68 facing +x): a red line across the view and a blue arrow down
# across its middle; listLines lists both; removeline 0 takes the red one away
# and the arrow becomes line 0. Then the game's state written twice is the
# same file, and testSaveGame finds nothing that a save and reload loses.
common="+set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1"
# shellcheck disable=SC2046,SC2086
windowed $common +map slice $(unseen 10) +screenshot plain.tga +addline 200 100 40 200 220 40 1 \
  +addarrow 200 130 100 200 190 20 4 +wait 3 +screenshot lines.tga +listLines +removeline 0 +listLines +wait 3 \
  +screenshot removed.tga +removeline 0 +writeGameState one +writeGameState two +quit
expect_status 0
expect_line "line num: x1     y1     z1     x2     y2     z2     c  b  a"
expect_line "line   0: 200.00 100.00 40.00  200.00 220.00 40.00  1  0  0"
expect_line "line   1: 200.00 130.00 100.00 200.00 190.00 20.00  4  0  1"
expect_line "line   0: 200.00 130.00 100.00 200.00 190.00 20.00  4  0  1"
grep -aqE '^[0-9]+ entities written$' out.txt || fail "no state file written"
cmp -s S/brask/one.gameState.txt S/brask/two.gameState.txt || fail "the same game state written twice differs"
grep -aqF 'axEntity::name = "player1"' S/brask/one.gameState.txt || fail "the player's state is not in the file"
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the debug lines are not where they should be"
import sys
from virtual_screen import load, project
folder = sys.argv[1]
shot = {name: load(folder + "/" + name + ".tga") for name in ("plain", "lines", "removed")}
def drawn(before, after, colour, box):
    x0, y0, x1, y1 = box
    return [(x, y) for y in range(max(0, y0), min(480, y1)) for x in range(max(0, x0), min(640, x1))
            if colour(after(x, y)) and not colour(before(x, y))]
def red(p):
    return p[0] > 150 and p[1] < 0.3 * p[0] and p[2] < 0.3 * p[0]
def blue(p):
    return p[2] > 150 and p[0] < 0.3 * p[2] and p[1] < 0.3 * p[2]
eye = (64.0, 160.0, 68.0)
# The red line from (200 100 40) to (200 220 40), away from the arrow.
(lx0, ly), (lx1, _) = project(eye, 200, 220, 40), project(eye, 200, 100, 40)
line = drawn(shot["plain"], shot["lines"], red, (lx0, ly - 3, lx1, ly + 4))
everywhere = drawn(shot["plain"], shot["lines"], red, (0, 0, 640, 480))
assert len(line) > 250 and len(everywhere) - len(line) < 10, ((lx0, lx1, ly), len(line), len(everywhere))
# The blue arrow down across the middle. (The
# captures are wider than the virtual screen: a line across fewer columns
# than rows is read in part.)
(ax0, ay0), (ax1, ay1) = project(eye, 200, 130, 100), project(eye, 200, 190, 20)
arrow_box = (min(ax0, ax1) - 4, ay0 - 2, max(ax0, ax1) + 5, ay1 + 2)
arrow = drawn(shot["plain"], shot["lines"], blue, arrow_box)
assert len(arrow) > 100, ((ax0, ay0, ax1, ay1), len(arrow))
# Removed, the red line is gone and the arrow stays.
assert len(drawn(shot["plain"], shot["removed"], red, (0, 0, 640, 480))) < 10
assert len(drawn(shot["plain"], shot["removed"], blue, arrow_box)) > 100
PY
# A save of the slice loaded again: every entity's state as before.
headless +set net_allowCheats 1 +testSaveGame slice
expect_status 0
expect_line "testSaveGame: 0 entities differ after the reload"
grep -aq 'state diff for' out.txt && fail "the reload lost state"
true
