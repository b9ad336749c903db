# In a window, a save refused by its reader leaves the player at the main
# menu and a game error inside a spawn drops the level to the console, which
# covers the screen with the error; the program runs on: the whole save
# loads after them and the level is seen again. (Without the wipe, the
# loaded capture holds the level alone, not the console fading out over it.)
headless +map slice +wait 30 +saveGame fight +quit
expect_status 0
expect_line "Saved fight"
saves=$(dirname "$(find S -name fight.save)")
head -c $(($(stat -c %s "$saves/fight.save") * 85 / 100)) "$saves/fight.save" > "$saves/cut.save"
cp "$saves/fight.txt" "$saves/cut.txt"
windowed +set r_multiSamples 0 +set com_wipeSeconds 0 +loadGame cut $(unseen 10) +screenshot refused.tga \
  +map slice $(unseen 5) +spawn worldspawn $(unseen 10) +screenshot spawned.tga \
  +loadGame fight $(unseen 10) +screenshot loaded.tga +echo answered +quit
expect_status 0
# Where the cut falls decides which read refuses it: the save reader's own,
# or a record's count checked against what is left of the file.
grep -aqE '^ERROR: Damaged savegame savegames/cut\.save: (axRestoreGame::Read(String|Dict)?|ax[A-Za-z]+::Restore: [a-z ]+): (read past the end of the save game|invalid length|invalid count [0-9]+)$' out.txt ||
  fail "the cut save was not refused by its reader"
expect_line "ERROR: Error: file maps/slice.script, line 5: 'slice_volley' : redefinition; different basic types"
grep -aqx "answered *" out.txt || fail "no answer after the errors"
PYTHONPATH="$support" python3 - "$(find S -name refused.tga)" "$(find S -name spawned.tga)" \
    "$(find S -name loaded.tga)" <<'PY' || fail "the refused save did not leave the main menu, or the spawn error the console, in front"
import sys
from virtual_screen import count, load
refused, spawned, loaded = (load(path) for path in sys.argv[1:4])
points = 640 * 480
# The console's colours are greys and cyans, its text cyan: a point of the
# level is neither.
def console(image):
    return count(image, lambda p: p[1] == p[2], step=2) * 4 == points
def text(image):
    return count(image, lambda p: p[0] < 100 and p[1] > 200 and p[2] > 200, step=2)
assert console(spawned), "spawn error: a point of the level is seen"
# Lines of bright text: how many of its points reach full brightness
# depends on the font's filtering (plain under a software rasterizer).
assert text(spawned) > 200, text(spawned)
# Its background is a dark slate, not a white sheet behind the text.
dark = count(spawned, lambda p: max(p) < 60, step=2) * 4
assert dark > points // 2, dark
# The main menu's desktop colour beside its panes, no console.
assert not console(refused), "refused save: the console is in front"
desktop = count(refused, lambda p: all(abs(a - b) <= 6 for a, b in zip(p, (20, 31, 76))), step=2) * 4
assert desktop > points // 4, desktop
# The slice's lit walls and floor are warm greys.
assert count(loaded, lambda p: p[0] > p[2] + 10, step=2) * 4 > points // 3, "the whole save shows no level"
PY
