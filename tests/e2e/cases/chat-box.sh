# The chat box as a player meets it in a game he hosts, by the hand on the
# keyboard (tests/gui/user): alice's listen server of the arena; T opens
# the box, its field empty; the keys typed go into the field with no click
# on it first; Enter says the line, which her chat lines show, and the box
# goes.
{
  echo "frames 20"
  echo "key 116 down"; echo "frames 1"; echo "key 116 up"; echo "frames 5"
  echo "console screenshot open.tga"; echo "frames 2"
  echo "type hello"; echo "frames 2"; echo "console screenshot typed.tga"; echo "frames 2"
  echo "key 13 down"; echo "frames 1"; echo "key 13 up"; echo "frames 10"
  echo "console screenshot said.tga"; echo "frames 2"
} > chat.txt
# The driver's own arguments come before the engine's.
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  "$vorn3" --script chat.txt $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
  +set r_aspectRatio 0 +set r_mode 3 $own_port +set ui_name alice +set com_fixedTic 1 +spawnServer arena > out.txt 2>&1
status=$?
expect_status 0
expect_line "alice: hello"
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the captures do not show the box, the typed line in its field or the line said"
import sys
from virtual_screen import load, region, differ
shot = {name: load(sys.argv[1] + "/" + name + ".tga") for name in ("open", "typed", "said")}
# The box's dark blue panel along the bottom, above the HUD.
panel = (64, 382, 126, 418)
def box(image):
    pixels = region(image, *panel, step=2)
    mean = [sum(p[c] for p in pixels) / len(pixels) for c in range(3)]
    return mean[2] > mean[0] + 15 and sum(mean) / 3 < 80
assert box(shot["open"]) and box(shot["typed"]) and not box(shot["said"])
# The field's letters, light on its black (its cursor aside).
field = (134, 390, 330, 410)
letters = lambda image: sum(1 for p in region(image, *field, step=1) if min(p) > 150)
assert letters(shot["open"]) < 3 and letters(shot["typed"]) > 12, (letters(shot["open"]), letters(shot["typed"]))
# The line said, at the left of her chat lines.
line = (10, 280, 80, 296)
assert differ(shot["typed"], shot["said"], line, step=1) > 20, differ(shot["typed"], shot["said"], line, step=1)
PY
