# What the session leaves on screen over a running level, under a virtual
# X server, driven by the program with a hand on the mouse (tests/gui/user).
# A level compiled by "dmap" is saved once, then played again and the player
# killed, so that saving is refused.
dmap_rooms
driven() {
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
    "$vorn3" 0 0 $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 "$@" > out.txt 2>&1
  status=$?
}
# Without a name the save takes the quick save's English name.
driven +map rooms +wait 5 +saveGame +quit
expect_status 0
expect_line "QuickSave"
# The map change closes the console. Without the HUD and the death's tint,
# the level stays dark. With the frame rate shown, the frame
# is captured once the level runs, while the message box that saving a
# dead player raises waits on its button, and after "userClick" pressed it.
driven +set com_showFPS 1 +set com_wipeSeconds 0 +set g_showHud 0 +set g_skipViewEffects 1 +map rooms +wait 5 +kill +wait 10 +screenshot \
  +saveGame +wait 10 +screenshot +userClick 320 299 +wait 10 +screenshot +quit
expect_status 0
expect_line "You must be alive to save the game"
for n in 1 2 3; do expect_line "Wrote screenshots/shot0000$n.tga"; done
PYTHONPATH="$support" python3 - $(find S -name 'shot0000*.tga' | sort) <<'PY' || fail "the screen is not what the session draws"
import sys
from virtual_screen import load
running, boxed, answered = (load(name) for name in sys.argv[1:])
# The frame-rate counter: big characters right-aligned at x 635, y 2 to 18.
def in_counter(x, y):
    return x >= 635 - 16 * 8 and y < 20
def counter_cells(pixel):
    return [[max(pixel(x0 + x + 0.5, 2 + y + 0.5)) > 128 for y in range(16) for x in range(16)]
            for x0 in range(635 - 16 * 8, 635, 16)]
def lit_beside_counter(pixel):
    return [(x, y) for x in range(0, 640, 4) for y in range(0, 480, 4) if not in_counter(x, y) and max(pixel(x, y)) > 8]
for name, pixel in (("running", running), ("answered", answered)):
    lit = lit_beside_counter(pixel)
    assert not lit, (name, "lit beside the counter", lit[:5])
    cells = [sum(cell) for cell in counter_cells(pixel)]
    # At least a digit and "fps", each cell a glyph and not a block of
    # glyphs drawn over each other.
    drawn = [count for count in cells if count]
    assert len(drawn) >= 4 and all(10 <= count <= 100 for count in drawn), (name, cells)
# "fps" itself the same in both.
assert counter_cells(running)[-3:] == counter_cells(answered)[-3:]
# The box is up over the level, its panel in the middle of the screen.
r, g, b = boxed(320, 200)
assert b > 30 and b > r + 10, (r, g, b)
PY
