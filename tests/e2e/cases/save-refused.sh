# A save of the slice cut short at 70 to 99 % of its length is refused by
# loadGame with the reader's message; the run goes on and answers, and the
# whole save loads after the refusals.
run +set net_serverDedicated 0 +set com_skipRenderer 1 +map slice +wait 30 +saveGame fight +quit
expect_status 0
expect_line "Saved fight"
saves=$(dirname "$(find S -name fight.save)")
size=$(stat -c %s "$saves/fight.save")
# Four: a fifth error less than 100 ms after the last would end any program.
cuts=(70 85 95 99)
for percent in "${cuts[@]}"; do
  head -c $((size * percent / 100)) "$saves/fight.save" > "$saves/cut$percent.save"
  cp "$saves/fight.txt" "$saves/cut$percent.txt"
done
# A level's start drops what was typed while it loaded: the last lines go
# once the whole save has loaded.
rm -f out.txt
run +set net_serverDedicated 0 +set com_skipRenderer 1 < <(
  for percent in "${cuts[@]}"; do printf 'loadGame cut%s\necho refused_%s\n' "$percent" "$percent"; done
  printf 'loadGame fight\n'
  wait_for_line out.txt "^ +[0-9]+ msec to load slice$" 120; printf 'echo loaded\nquit\n')
expect_status 0
# A read past the end, or a count or length the bytes left cannot hold,
# each naming the save.
[ "$(grep -acE '^ERROR: Damaged savegame savegames/cut[0-9]+\.save: (axRestoreGame::Read: read past the end of the save game|.*: invalid (count|length).*)$' \
  out.txt)" -eq ${#cuts[@]} ] || fail "not every cut save was refused with the reader's message"
for percent in "${cuts[@]}"; do
  grep -aqx "refused_$percent *" out.txt || fail "no answer after the save cut at $percent %"
done
grep -aqx "loaded *" out.txt || fail "the whole save did not load after the refusals"
# In a window a refused save leaves the player at the main menu, not at
# the console: the desktop's colour beside the menu's panes.
rm -f out.txt
# shellcheck disable=SC2046
windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set r_mode 3 +loadGame cut85 $(unseen 10) +screenshot refused.tga +quit
expect_status 0
grep -aqE '^ERROR: ' out.txt || fail "the cut save was not refused"
PYTHONPATH="$support" python3 - "$(find S -name refused.tga)" <<'PY' || fail "a refused save does not leave the main menu in front"
import sys
from virtual_screen import load
shot = load(sys.argv[1])
for x, y in ((630, 460), (20, 240), (620, 70)):
    assert all(abs(a - b) <= 6 for a, b in zip(shot(x, y), (20, 31, 76))), (x, y, shot(x, y))
PY
