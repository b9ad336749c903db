# Writes that replace a file the user made read-only, linked elsewhere or
# put a directory in the place of, and what a killed writer left beside
# its file. A save refuses the whole set when any of its files is read-only
# and writes a linked one through its link, with a window (the preview) and
# without; a writer whose file is a directory says so, on a dedicated
# server and headless; the next write of a kind removes what a killed one
# left in its folder.
dmap_rooms
saves=S/brask/savegames
headless +devmap rooms +saveGame good +quit
expect_status 0
expect_line "Saved good"
cp "$saves/good.save" "$saves/good.txt" . || fail "no first save"

# A read-only save or description: the save is refused with a line, and the
# old set stays with its mode.
for kept in good.save good.txt; do
  chmod 0444 "$saves/$kept"
  headless +devmap rooms +saveGame good +quit
  expect_status 0
  expect_line "Failed to write savegames/$kept: it is read-only"
  expect_line "Failed to write save file 'savegames/$kept'"
  grep -aq "^Saved good" out.txt && fail "a save over the read-only $kept was called saved"
  cmp -s good.save "$saves/good.save" || fail "the save changed with $kept read-only"
  cmp -s good.txt "$saves/good.txt" || fail "the description changed with $kept read-only"
  [ "$(stat -c %a "$saves/$kept")" = 444 ] || fail "$kept lost its mode"
  chmod 0644 "$saves/$kept"
done
ls "$saves" | grep -aq '\.tmp$' && fail "a refused save left a temporary file: $(ls "$saves")"

# A linked save and description are written through their links, which stay.
mkdir -p elsewhere
for linked in good.save good.txt; do
  mv "$saves/$linked" "elsewhere/$linked" && ln -s "$tree/elsewhere/$linked" "$saves/$linked"
done
headless +devmap rooms +wait 5 +saveGame good +quit
expect_status 0
expect_line "Saved good"
for linked in good.save good.txt; do
  [ -L "$saves/$linked" ] || fail "the link $linked was replaced by a file"
done
cmp -s good.save elsewhere/good.save && fail "the linked save's target was not written"
headless +loadGame good +quit
expect_status 0
grep -aq "^ERROR" out.txt && fail "the save written through its link does not load"

# In a window the preview too: a read-only one refuses the save, a linked
# one is written through its link.
in_window +set r_multiSamples 0 +devmap rooms $(unseen 5) +saveGame shot +quit
expect_status 0
expect_line "Saved shot"
cp "$saves/shot.tga" shot.tga && cp "$saves/shot.save" shot.save || fail "no preview saved"
chmod 0444 "$saves/shot.tga"
in_window +set r_multiSamples 0 +devmap rooms $(unseen 5) +saveGame shot +quit
expect_status 0
expect_line "Failed to write savegames/shot.tga: it is read-only"
grep -aq "^Saved shot" out.txt && fail "a save over the read-only preview was called saved"
cmp -s shot.save "$saves/shot.save" || fail "the save changed with its preview read-only"
rm -f "$saves/shot.tga" && printf 'old' > elsewhere/shot.tga && ln -s "$tree/elsewhere/shot.tga" "$saves/shot.tga"
in_window +set r_multiSamples 0 +devmap rooms $(unseen 5) +saveGame shot +quit
expect_status 0
expect_line "Saved shot"
[ -L "$saves/shot.tga" ] || fail "the linked preview was replaced by a file"
cmp -s -n 18 shot.tga elsewhere/shot.tga && [ "$(stat -c %s shot.tga)" = "$(stat -c %s elsewhere/shot.tga)" ] ||
  fail "the linked preview's target is not a picture as the first preview was"
ls "$saves" elsewhere | grep -aq '\.tmp$' && fail "a temporary file was left: $(ls "$saves" elsewhere)"

# A directory where a writer's file goes: each says so, on a dedicated
# server and headless.
mkdir -p S/brask/test.sav S/brask/script/disasm.txt S/brask/maps/rooms.map S/brask/note.txt S/brask/st.gameState.txt
run +set net_allowCheats 1 +map rooms +testSave +disasmScript +saveLights +saveMoveables +writeGameState st +quit
expect_status 0
for file in test.sav script/disasm.txt maps/rooms.map st.gameState.txt; do
  expect_line "Failed to write $file: it is a directory"
done
grep -aq "entities written" out.txt && fail "a state file that is a directory was called written"
headless +set net_allowCheats 1 +devmap rooms +testSave +recordViewNotes note late words +quit
expect_status 0
expect_line "Failed to write test.sav: it is a directory"
expect_line "Failed to write note.txt: it is a directory"
rm -r S/brask/test.sav S/brask/script S/brask/maps/rooms.map S/brask/note.txt S/brask/st.gameState.txt

# What writes killed part way left beside their files: the next write of
# each kind in its folder removes it, with a line, and leaves other kinds.
# The level's collision file is written again once it is gone.
rm S/brask/maps/rooms.cm
mkdir -p C/brask S/brask/demos
stale="S/brask/maps/gone.proc.tmp S/brask/maps/gone.cm.tmp S/brask/maps/gone.aas48.tmp C/brask/vorn3.cfg.tmp
  S/brask/demos/cut.demo.tmp S/brask/cut.gameState.txt.tmp"
for left in $stale S/brask/keep.other.tmp; do
  printf 'cut' > "$left"
done
run +set net_allowCheats 1 +dmap rooms +runAAS rooms +seta com_showFPS 1 +map rooms +writeGameState now \
  +recordDemo d +stopRecording +quit
expect_status 0
for left in $stale; do
  expect_line "Removed $left, left by a write that was cut off"
  [ -e "$left" ] && fail "$left was left"
done
[ -e S/brask/keep.other.tmp ] || fail "a temporary file of another kind was removed"

# The settings file is bound by what exec takes at the start: one the
# program writes at the bound loads whole at the next start; one past it is
# not written; one past it on disk is refused at the start, naming it, and
# kept. Long bindings in three files fill it, and a second round makes up
# what the first one missed.
binds() {
  python3 - "$1" <<'PY'
import string, sys
room = int(sys.argv[1])
keys = list(string.ascii_lowercase + string.digits) + ['F%d' % i for i in range(1, 13)] + list('!#$%&()*+,-./:<=>?@[^_`{|}~')
lines = []
for key in keys:
    text = 'echo ' + 'x' * min(1000, room - len(key) - 17)
    lines.append('bind "%s" "%s"\n' % (key, text))
    room -= len(key) + len(text) + 12
    if room < 40:
        break
for part in range(3):
    open('C/brask/pad%d.cfg' % part, 'w').write(''.join(lines[part::3]))
PY
}
padded() { run +unbindall +exec pad0 +exec pad1 +exec pad2 "$@" +quit; expect_status 0; }
size() { stat -c %s C/brask/vorn3.cfg; }
bound=65472
rm -f C/brask/vorn3.cfg
run +quit
first=$((bound - $(size)))
binds $first
padded
binds $((first + bound - $(size)))
padded
[ "$(size)" -eq $bound ] || fail "the settings file is $(size) bytes, not the $bound aimed at"
cp C/brask/vorn3.cfg bound.cfg
run +seta com_showFPS 1 +quit
expect_status 0
grep -aq "fit" out.txt && fail "the settings file at the bound was refused: $(grep -a fit out.txt)"
grep -aq 'seta com_showFPS "1"' C/brask/vorn3.cfg || fail "the settings at the bound were not written again"
[ "$(grep -ac '^bind' C/brask/vorn3.cfg)" -eq "$(grep -ac '^bind' bound.cfg)" ] || fail "bindings at the bound were lost"
cp C/brask/vorn3.cfg bound.cfg
run +bind ] echo +quit
expect_status 0
expect_line "Couldn't write vorn3.cfg: its $((bound + 17)) bytes would not fit the command buffer"
cmp -s bound.cfg C/brask/vorn3.cfg || fail "a settings file past the bound was written"
# 28 bytes past the bound, well inside the command buffer.
printf 'bind "]" "echo yyyyyyyyyy"\r\n' >> C/brask/vorn3.cfg
cp C/brask/vorn3.cfg past.cfg
run +seta com_showFPS 0 +quit
expect_status 0
expect_line "couldn't exec vorn3.cfg: its $((bound + 28)) bytes do not fit the command buffer"
expect_line "vorn3.cfg was not loaded: it is kept, and changed settings are not written"
cmp -s past.cfg C/brask/vorn3.cfg || fail "the settings file past the bound was written over"
