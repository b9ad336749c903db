# A full disk under the save and configuration folders: a save, the
# archived settings at exit and writeConfig each say "Failed to write" and
# leave the old file whole, where before the last block was lost at the
# close and the cut file put over the old one. The folders are small
# memory file systems of their own, which root mounts here; without them
# the injected faults of the file layer's own tests carry the case.
mkdir -p S/brask/savegames C/brask
if ! mount -t tmpfs -o size=2m vorn3-e2e S/brask/savegames 2> /dev/null; then
  echo "no small file system can be mounted here: the injected faults of test_framework_fs_replace stand for it"
  return 0
fi
trap 'status=$?; umount -l S/brask/savegames C/brask 2> /dev/null; keep_failed $status' EXIT
mount -t tmpfs -o size=1m vorn3-e2e C/brask || fail "no second small file system"
# Fills the folder's file system to its last byte.
fill() { head -c 64M /dev/zero > "$1/fill" 2> /dev/null; [ "$(df --output=avail "$1" | tail -1)" -eq 0 ] || fail "$1 is not full"; }

dmap_rooms
headless +devmap rooms +saveGame good +quit
expect_status 0
expect_line "Saved good"
cp S/brask/savegames/good.save S/brask/savegames/good.txt . || fail "no first save"
fill S/brask/savegames
headless +devmap rooms +saveGame good +quit
expect_status 0
grep -aq "^Failed to write savegames/good.save$" out.txt || fail "the cut save was not said"
grep -aq "^Saved good" out.txt && fail "a cut save was called saved"
expect_line "MessageBox: Cannot Save - The game could not be saved: its files did not reach the disk whole. The last save is kept."
cmp -s good.save S/brask/savegames/good.save || fail "the old save was changed"
cmp -s good.txt S/brask/savegames/good.txt || fail "the old description was changed"
ls S/brask/savegames | grep -a '\.tmp$' > /dev/null && fail "a temporary file was left"

run +seta com_showFPS 1 +writeConfig mine +quit
expect_status 0
cp C/brask/vorn3.cfg C/brask/mine.cfg . || fail "no first configuration"
grep -aq 'seta com_showFPS "1"' vorn3.cfg || fail "the setting was not archived"
fill C/brask
run +seta com_showFPS 0 +writeConfig mine +quit
expect_status 0
expect_line "Failed to write mine.cfg"
expect_line "Failed to write vorn3.cfg"
cmp -s vorn3.cfg C/brask/vorn3.cfg || fail "the settings file was changed"
cmp -s mine.cfg C/brask/mine.cfg || fail "the written configuration was changed"
ls C/brask | grep -a '\.tmp$' > /dev/null && fail "a temporary file was left"
