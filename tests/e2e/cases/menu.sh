# The main menu as a new player meets it, clicked by the program with a
# hand on the mouse (tests/gui/user): without a map the menu is in front;
# New Game starts the slice through the intro; Esc brings the menu back
# over the level and "Back to the Game" closes it; the map list of the
# multiplayer pane's host panel shows the slice by its name and picks it;
# Quit ends the program. The buttons stand at x 40 to 200, from y 90 down
# 36 apart; the pane's start at 250, 390, its Host button at 468, 96.
{
  echo "frames 10"; echo "console screenshot menu.tga"; echo "frames 2"; echo "state guis/mainmenu.gui"
  click 120 104; click 340 407
  # The intro's card runs a second and a half of tics: every frame waits one.
  echo "frames 150"; echo "console screenshot level.tga"; echo "frames 2"
  echo "key 27 down"; echo "frames 1"; echo "key 27 up"; echo "frames 5"
  echo "console screenshot over.tga"; echo "frames 2"; echo "state guis/mainmenu.gui"
  click 120 320; echo "frames 5"; echo "console screenshot back.tga"; echo "frames 2"
  echo "key 27 down"; echo "frames 1"; echo "key 27 up"; echo "frames 3"
  click 120 356; click 501 106; echo "frames 3"; echo "state guis/mainmenu.gui"
  click 300 136; echo "frames 3"; echo "console echo picked"; echo "console si_map"; echo "frames 2"
  click 120 414; echo "frames 30"
} > menu.txt
# The driver's own arguments come before the engine's.
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  "$vorn3" --script menu.txt $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
  +set r_aspectRatio 0 +set r_mode 3 > out.txt 2>&1
status=$?
expect_status 0
for line in "Spawning entities" "slice: main" "Wrote menu.tga" "Wrote level.tga" "Wrote over.tga" "Wrote back.tga"; do
  expect_line "$line"
done
grep -aq "^ERROR" out.txt && fail "the menu raised an error"
PYTHONPATH="$support" python3 - out.txt S/brask <<'PY' || fail "the menu does not show or act as it should"
import re, sys
from virtual_screen import load, seen
lines = [line.strip() for line in open(sys.argv[1], errors="replace")]
shots = {name: load(sys.argv[2] + "/" + name + ".tga") for name in ("menu", "level", "over", "back")}
def menu_colour(pixel):
    """The desktop's backcolor (0.08, 0.12, 0.3) beside the panes."""
    return all(abs(a - b) <= 6 for a, b in zip(pixel, (20, 31, 76)))
for x, y in ((630, 460), (20, 240), (620, 70)):
    assert menu_colour(shots["menu"](x, y)), ("menu", x, y, shots["menu"](x, y))
    assert menu_colour(shots["over"](x, y)), ("over", x, y, shots["over"](x, y))
    assert not menu_colour(shots["back"](x, y)), ("back", x, y, shots["back"](x, y))
# Room A lit under light_a, seen from the start (eye 64 160 68, yaw 0).
under = seen(shots["level"], (64.0, 160.0, 68.0), 192.0, 160.0)
assert min(under) > 100, under
assert seen(shots["back"], (64.0, 160.0, 68.0), 192.0, 160.0) == under
# The states the menu showed: no level, then the level behind it.
states = [i for i, l in enumerate(lines) if l.startswith("cursor ")]
def state(n, key):
    end = states[n + 1] if n + 1 < len(states) else len(lines)
    found = [l.split("=", 1)[1] for l in lines[states[n]:end] if l.startswith("state " + key + "=")]
    return found[0] if found else None
assert state(0, "inGame") == "0", state(0, "inGame")
assert state(1, "inGame") == "1", state(1, "inGame")
# The map list: the slice under its name, picked by its row.
assert state(2, "mapList_item_0") == "Slice", state(2, "mapList_item_0")
picked = lines.index("picked")
assert any(re.search(r'"si_map" is:"slice"', l) for l in lines[picked:]), lines[picked:picked + 5]
PY
