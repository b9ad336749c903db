# The predictions and the pixel checks come from tests/support.
export PYTHONPATH="$support"
# "Begin" spawns the first asteroid where seed 0 puts it; the crosshair
# moved onto it and a click destroy it for its points.
read -r ax ay points < <(python3 - <<'PY'
from arcade_predict import ssd_first_asteroid
x, y, radius, points = ssd_first_asteroid((0, 3), (40, 60, 100, 120, 0, 1, 2500, 3500, 1, 10, 50), 8)
assert radius > 4, radius
print(round(x), round(y), points)
PY
)
[ -n "$points" ] || fail "no prediction"
{ printf 'move %s %s\nframes 5\nscreenshot\nframes 3\nstate guis/arcade/ssd.gui\n' "$ax" "$ay"; click 320 464
  printf 'move %s %s\nframes 3\nstate guis/arcade/ssd.gui\nbutton 1 down\nframes 1\nbutton 1 up\nframes 4\n' "$ax" "$ay"
  printf 'screenshot\nframes 3\nstate guis/arcade/ssd.gui\n'; } > s.txt
played ssd
[ "$(state player_score 2)" = 0 ] || fail "a score before the shot: $(state player_score 2)"
[ "$(state target_info 2)" != "No Target" ] || fail "the asteroid is not under the crosshair"
[ "$(state player_score 3)" = "$points" ] || fail "player_score $(state player_score 3), expected $points"
[ "$(state player_accuracy 3)" = "100%" ] || fail "player_accuracy $(state player_accuracy 3), expected 100%"
python3 - S/brask/screenshots/shot00001.tga S/brask/screenshots/shot00002.tga "$ax" "$ay" <<'PY' || fail "the captures do not show the game"
import sys
from virtual_screen import load
before, after = load(sys.argv[1]), load(sys.argv[2])
x, y = int(sys.argv[3]), int(sys.argv[4])
near = lambda p, q: all(abs(a - b) <= 24 for a, b in zip(p, q))
# Before "Begin": nothing of the entities' or the crosshair's colours.
game = [(150, 100, 60), (60, 200, 255), (255, 160, 0), (0, 255, 0)]
for px in range(0, 640, 4):
    for py in range(20, 430, 4):
        assert not any(near(before(px, py), c) for c in game), (px, py, before(px, py))
assert near(after(x, y), (0, 255, 0)), ("no crosshair at the cursor", after(x, y))
PY
