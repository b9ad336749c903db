# The main menu's panes as a new player meets them, clicked and typed by
# the hand on the mouse and the keyboard (tests/gui/user). The buttons
# stand at x 40 to 200, from y 90 down 36 apart; the panes at 240, 90.
# First run, with no level: Maps lists every level with its shot and a
# Play button; New Game frames the skill chosen (Hard); a save from the
# Save pane says it was not made, as no game runs; Play on Props starts
# that level at that skill; over it, the same save says it was made and
# its file is there; High under Sound and Video restarts the video at its size,
# 720 x 405, with High framed. Second run: Multiplayer's Host lists the
# network levels with their shots, and Start the Server hosts the arena.
# The Play buttons of the maps pane's rows, from y 98 down 68 apart.
play_y() { echo $((112 + 68 * $1)); }
{
  echo "frames 10"
  click 120 212; echo "frames 5"; echo "console screenshot maps.tga"; echo "frames 2"
  click 120 104; click 545 143; echo "frames 3"; echo "console screenshot skill.tga"; echo "frames 2"
  click 120 176; click 430 143; echo "type first"; click 340 407; echo "frames 5"
  echo "console screenshot unsaved.tga"; echo "frames 2"
  click 120 212; click 575 "$(play_y 1)"
  # The intro's card runs a second and a half of tics: every frame waits one.
  echo "frames 150"; echo "console screenshot level.tga"; echo "frames 2"; echo "console g_skill"; echo "frames 2"
  echo "key 27 down"; echo "frames 1"; echo "key 27 up"; echo "frames 5"
  # The name typed before stands in the field.
  click 120 176; click 340 407; echo "frames 5"
  echo "console screenshot saved.tga"; echo "frames 2"
  click 120 284; click 470 223; echo "frames 10"; echo "console screenshot quality.tga"; echo "frames 2"
} > panes.txt
{
  echo "frames 10"
  click 120 356; click 501 106; echo "frames 3"; echo "console screenshot host_slice.tga"; echo "frames 2"
  click 300 148; echo "frames 3"; echo "console screenshot host_arena.tga"; echo "frames 2"
  click 340 407; echo "frames 60"; echo "console screenshot hosted.tga"; echo "frames 2"
  echo "console si_map"; echo "console net_LANServer"; echo "frames 2"
} > host.txt
# The driver's own arguments come before the engine's.
menu_run() {
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
    "$vorn3" --script "$1" $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C $own_port \
    +set r_multiSamples 0 +set r_aspectRatio 0 +set r_mode 3 +set ui_name host > out.txt 2>&1
  status=$?
  expect_status 0
}
menu_run panes.txt
for line in "Not playing a game." "props: main" '"g_skill" is:"2" default:"1"'; do
  expect_line "$line"
done
[ -s S/brask/savegames/first.save ] || fail "the save from the menu over the level wrote no file"
PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the panes do not show the levels, the skill, the saves, the level or the quality"
import sys
from virtual_screen import load, read_capture, region
shot = {name: load(sys.argv[1] + "/" + name + ".tga") for name in ("maps", "skill", "unsaved", "level", "saved")}
mean = lambda pixels: [sum(p[c] for p in pixels) / len(pixels) for c in range(3)]
# Five rows, each its own level's shot (lit, unlike the others) and a
# green Play button.
shots = [region(shot["maps"], 254, 102 + 68 * i, 358, 150 + 68 * i, step=2) for i in range(5)]
for i, pixels in enumerate(shots):
    assert sum(mean(pixels)) > 150, (i, mean(pixels))
    for j in range(i):
        assert sum(abs(a - b) for p, q in zip(pixels, shots[j]) for a, b in zip(p, q)) > 20 * len(pixels), (i, j)
    r, g, b = shot["maps"](600, 112 + 68 * i)
    assert g > r + 40 and g > b + 40, (i, (r, g, b))
gold = lambda p: p[0] > 200 and p[1] > 150 and p[2] < 120
# Hard framed in gold, Easy and Medium not.
assert gold(shot["skill"](488, 143)) and not gold(shot["skill"](248, 143)) and not gold(shot["skill"](368, 143))
# The save's answer: red without a game, green over the level.
for name, colour in (("unsaved", 0), ("saved", 1)):
    pixels = region(shot[name], 560, 336, 606, 342, step=2)
    m = mean(pixels)
    assert m[colour] > m[1 - colour] + 40 and m[colour] > m[2] + 40, (name, m)
# The level instead of the menu's desktop colour.
desk = lambda p: all(abs(a - b) <= 6 for a, b in zip(p, (20, 31, 76)))
assert not any(desk(shot["level"](x, y)) for x, y in ((630, 460), (20, 240), (620, 70)))
# High's quality applied at once: the screen is 720 x 405, the menu in its
# 4:3 area of 540 from x 90, High framed.
width, height, pixel = read_capture(sys.argv[1] + "/quality.tga")
assert (width, height) == (720, 405), (width, height)
at = lambda x, y: pixel(int(90 + x * 540 / 640), int(y * 405 / 480))
assert gold(at(428, 223)) and not gold(at(338, 223)), (at(428, 223), at(338, 223))
PY
mkdir -p first && mv S/brask first/
menu_run host.txt
for line in "arena: main" '"net_LANServer" is:"1" default:"0"'; do
  expect_line "$line"
done
tr -d '\r' < out.txt | grep -aq '^"si_map" is:"arena" ' || fail "the server does not run the arena chosen"
PYTHONPATH="$support" python3 - S/brask "$(find "$tree/B" -name pak000.pk4)" <<'PY' || fail "the host panel does not show the levels' shots, or the arena is not hosted"
import sys
from virtual_screen import load, region, differ
shot = {name: load(sys.argv[1] + "/" + name + ".tga") for name in ("host_slice", "host_arena", "hosted")}
# The chosen level's shot beside the list: lit, and the arena's other
# than the slice's.
box = (434, 134, 606, 216)
lit = lambda image: sum(sum(p) for p in region(image, *box)) / len(region(image, *box))
assert lit(shot["host_slice"]) > 150 and lit(shot["host_arena"]) > 150
assert differ(shot["host_slice"], shot["host_arena"], box) > 100, differ(shot["host_slice"], shot["host_arena"], box)
# The hosted arena's view instead of the menu.
desk = lambda p: all(abs(a - b) <= 6 for a, b in zip(p, (20, 31, 76)))
assert not any(desk(shot["hosted"](x, y)) for x, y in ((630, 460), (20, 240), (620, 70)))
PY
