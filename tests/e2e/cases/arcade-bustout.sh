# The predictions and the pixel checks come from tests/support.
export PYTHONPATH="$support"
# New game, the paddle under the cursor, then a launch: the ball breaks
# the brick the rules predict from the paddle's place, and the capture
# is taken once that brick has faded and before the ball falls.
x=200
read -r hit row column fall < <(python3 - B/base/pak000.pk4 $x <<'PY'
import sys, zipfile
from arcade_predict import bustout_first_brick
step, row, column, _, fall = bustout_first_brick(zipfile.ZipFile(sys.argv[1]).read('guis/assets/bustout/level1.tga'), int(sys.argv[2]))
print(step, row, column, fall)
PY
)
[ -n "$fall" ] || fail "no prediction"
wait=$((hit + 30))
[ $((wait + 6)) -lt "$fall" ] || fail "the ball falls before the brick has faded"
{ click 36 11; printf 'move %s 452\nframes 10\nscreenshot\nframes 3\n' $x
  printf 'button 1 down\nframes %s\nbutton 1 up\nscreenshot\nframes 3\nstate guis/arcade/bustout.gui\n' $((wait - 4)); } > s.txt
played bustout
[ "$(grep -ac '^Wrote screenshots/shot' out.txt)" -eq 2 ] || fail "two captures expected"
[ "$(state player_score 1)" = 100 ] || fail "player_score $(state player_score 1), expected 100"
[ "$(state balls_remaining 1)" = 3 ] || fail "balls_remaining $(state balls_remaining 1), expected 3"
python3 - B/base/pak000.pk4 S/brask/screenshots/shot00001.tga S/brask/screenshots/shot00002.tga $x $row $column <<'PY' || fail "the captures do not show the rules' board"
import sys, zipfile
from arcade_predict import bustout_bricks
from virtual_screen import load
bricks = bustout_bricks(zipfile.ZipFile(sys.argv[1]).read('guis/assets/bustout/level1.tga'))
before, after = load(sys.argv[2]), load(sys.argv[3])
x, row, column = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
near = lambda p, q: all(abs(a - b) <= 8 for a, b in zip(p, q))
for r, c, left, top, right, bottom, rgba in bricks:
    centre = ((left + right) / 2, (top + bottom) / 2)
    assert near(before(*centre), rgba[:3]), (r, c, before(*centre), rgba)
    if (r, c) == (row, column):
        assert near(after(*centre), (0, 0, 0)), ("the broken brick still shows", after(*centre))
    else:
        assert near(after(*centre), rgba[:3]), (r, c, after(*centre), rgba)
# The paddle's colour under the cursor's x, 48 either side, and not beyond.
for dx in (-44, -20, 0, 20, 44):
    for y in (442, 452, 462):
        assert near(before(x + dx, y), (255, 0, 255)), (dx, y, before(x + dx, y))
assert not near(before(x - 56, 452), (255, 0, 255)) and not near(before(x + 56, 452), (255, 0, 255))
PY
