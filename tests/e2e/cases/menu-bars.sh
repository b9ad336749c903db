# The main menu on a screen wider than 4:3 (r_mode 4, 720 x 405), as a
# player meets it after the console, by the hand on the keyboard and the
# mouse (tests/gui/user): the console comes down over the menu, a line is
# typed and run, the console goes up again and the mouse moves. The menu
# stands in its 4:3 area in the middle; the bars beside it are black, with
# none of the console's lines and no cursor left in them.
{
  echo "frames 10"; echo "key 96 down"; echo "frames 1"; echo "key 96 up"; echo "frames 40"
  echo "type echo beside the menu"; echo "key 13 down"; echo "frames 1"; echo "key 13 up"; echo "frames 5"
  echo "key 96 down"; echo "frames 1"; echo "key 96 up"; echo "frames 40"
  echo "move 300 200"; echo "frames 5"; echo "console screenshot menu.tga"; echo "frames 3"
} > bars.txt
# The driver's own arguments come before the engine's.
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  "$vorn3" --script bars.txt $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
  +set r_aspectRatio 0 +set r_mode 4 > out.txt 2>&1
status=$?
expect_status 0
expect_line "beside the menu "
PYTHONPATH="$support" python3 - S/brask/menu.tga <<'PY' || fail "the bars beside the menu are not black, or the menu is not between them"
import sys
from virtual_screen import read_capture
width, height, pixel = read_capture(sys.argv[1])
assert (width, height) == (720, 405), (width, height)
# The 4:3 area: 540 wide in the middle, from x 90 to 630.
bars = [(x, y) for y in range(0, height, 3) for x in list(range(0, 88)) + list(range(632, width))]
lit = [(x, y, pixel(x, y)) for x, y in bars if max(pixel(x, y)) > 8]
assert not lit, lit[:5]
# The menu's desktop colour (0.08, 0.12, 0.3) just inside each edge.
for x in (94, 626):
    assert all(abs(a - b) <= 6 for a, b in zip(pixel(x, 200), (20, 31, 76))), (x, pixel(x, 200))
PY
