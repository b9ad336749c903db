# The other writers on a full disk, each stopped once: a settings write that
# failed is written at quit once there is room again; an appended note, a
# console dump, converted models and screenshots say only their failure and
# leave the old file as it was. The settings file that exec would refuse is
# never written, nor written over once it failed to load; a read-only one is
# refused with a line and a linked one written through its link. The folders
# are small memory file systems that root mounts here, as in full-disk.
mkdir -p S/brask C_cfg/brask
if ! mount -t tmpfs -o size=8m vorn3-e2e S/brask 2> /dev/null; then
  echo "no small file system can be mounted here: the injected faults of test_framework_fs_replace stand for it"
  return 0
fi
unmount() { umount -l S/brask C_cfg/brask 2> /dev/null; }
trap 'status=$?; unmount; keep_failed $status' EXIT
mount -t tmpfs -o size=1m vorn3-e2e C_cfg/brask || fail "no second small file system"
fill() { head -c 64M /dev/zero > "$1/fill" 2> /dev/null; [ "$(df --output=avail "$1" | tail -1)" -eq 0 ] || fail "$1 is not full"; }

# The settings' write fails on the full disk, and quit writes it once there
# is room again.
background cfg +set net_serverDedicated 1 +seta com_showFPS 1
trap 'status=$?; stop_background; unmount; keep_failed $status' EXIT
wait_for_line C_cfg/brask/vorn3.cfg 'seta com_showFPS "1"' 120 || fail "the first setting was not written"
fill C_cfg/brask
printf 'seta com_showFPS 0\n' > cfg.in
wait_for_output cfg "^Failed to write vorn3.cfg$" 120
grep -aq 'seta com_showFPS "1"' C_cfg/brask/vorn3.cfg || fail "the old settings were changed"
rm C_cfg/brask/fill
printf 'quit\n' > cfg.in
wait "$(last_background)"
grep -aq 'seta com_showFPS "0"' C_cfg/brask/vorn3.cfg || fail "quit did not write the changed setting"

# A save made, whose description and preview had not followed when the
# program was killed, is finished at the next start; the temporary files of
# a save never made are removed.
mkdir -p S/brask/savegames
printf 'new save' > S/brask/savegames/made.save
printf 'old description' > S/brask/savegames/made.txt
printf 'new description' > S/brask/savegames/made.txt.tmp
printf 'old save' > S/brask/savegames/unmade.save
printf 'cut save' > S/brask/savegames/unmade.save.tmp
printf 'new description' > S/brask/savegames/unmade.txt.tmp
run +quit
expect_status 0
expect_line "Finished the save savegames/made.txt"
[ "$(cat S/brask/savegames/made.txt)" = "new description" ] || fail "the made save kept its old description"
[ "$(cat S/brask/savegames/unmade.save)" = "old save" ] || fail "the save never made replaced the old one"
find S/brask/savegames -name '*.tmp' | grep . > /dev/null && fail "temporary files were left: $(find S/brask/savegames -name '*.tmp')"
rm -r S/brask/savegames

# An appended note, a console dump and converted models on the full disk.
dmap_rooms
mkdir -p B/base/models/full
printf 'version 1\nnodes\n0 "root" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\nend\ntriangles\nfull.tga\n0 0 0 0 0 0 1 0 0 1 0 1\n0 8 0 0 0 0 1 1 0 1 0 1\n0 0 8 0 0 0 1 0 1 1 0 1\nend\n' \
  > B/base/models/full/tri.smd
headless +smdToObj models/full/tri.smd +smdToMd5mesh models/full/tri.smd +quit
expect_status 0
expect_line "Convert obj successful: models/full/tri.smd -> models/full/tri.obj"
grep -aq "^Convert md5mesh successful: models/full/tri.smd" out.txt || fail "the model did not convert at all"
# Old notes that end 50 bytes short of a page of the memory file system:
# the appended note's first bytes fit, the rest needs a block the full disk
# does not have.
head -c 4046 /dev/zero | tr '\0' n > S/brask/note.txt
printf 'old dump\r\n' > S/brask/dump.txt
cp -r S/brask old-save
fill S/brask
headless +devmap rooms +recordViewNotes note late words +conDump dump +smdToObj models/full/tri.smd \
  +smdToMd5mesh models/full/tri.smd +quit
expect_status 0
expect_line "Failed to write note.txt"
expect_line "Failed to write dump.txt"
expect_line "Failed to write models/full/tri.obj"
grep -aq "^Failed to write .*tri.md5mesh$" out.txt || fail "the cut md5mesh was not said"
for claim in "^Dumped console text" "^Convert obj successful" "^Convert md5mesh successful"; do
  grep -aq "$claim" out.txt && fail "a failed write was called a success: $(grep -a "$claim" out.txt)"
done
in_window +set r_multiSamples 0 +wait 3 +screenshot +screenshot named.tga +quit
expect_status 0
expect_line "Failed to write screenshots/shot00001.tga"
expect_line "Failed to write named.tga"
grep -aq "^Wrote " out.txt && fail "a failed screenshot was called written: $(grep -a "^Wrote " out.txt)"
rm S/brask/fill
[ -z "$(find S/brask/screenshots -type f 2> /dev/null)" ] || fail "a screenshot was left: $(find S/brask/screenshots -type f)"
diff -r -x screenshots old-save S/brask > /dev/null || fail "the failed writes changed old files: $(diff -r old-save S/brask | head -5)"

# A settings file longer than exec takes is not written, and one that did
# not load is not written over.
# A binding holds at most 1023 characters: 66 long ones in three files,
# each of which exec takes.
long_binds() {
  for key in "$@"; do printf 'bind "%s" "echo %s"\n' "$key" "$(head -c 1000 /dev/zero | tr '\0' x)"; done
}
mkdir -p C/brask
long_binds a b c d e f g h i j k l m n o p q r s t u v > C/brask/long.cfg
long_binds w x y z 0 1 2 3 4 5 6 7 8 9 F1 F2 F3 F4 F5 F6 F7 F8 > C/brask/long2.cfg
long_binds F9 F10 F11 F12 '!' '#' '$' '%' '&' '*' + , - . / : '<' = '>' '?' @ '[' > C/brask/long3.cfg
run +seta com_showFPS 1 +quit
expect_status 0
cp C/brask/vorn3.cfg short.cfg
run +exec long.cfg +exec long2.cfg +exec long3.cfg +quit
expect_status 0
grep -aqE "^Couldn't write vorn3.cfg: its [0-9]+ bytes would not fit the command buffer$" out.txt ||
  fail "the long settings file was not refused"
cmp -s short.cfg C/brask/vorn3.cfg || fail "the settings file was written though exec would refuse it"
cat short.cfg C/brask/long.cfg C/brask/long2.cfg C/brask/long3.cfg > C/brask/vorn3.cfg
cp C/brask/vorn3.cfg unloaded.cfg
run +seta com_showFPS 0 +quit
expect_status 0
grep -aq "do not fit the command buffer" out.txt || fail "the long file was loaded"
expect_line "vorn3.cfg was not loaded: it is kept, and changed settings are not written"
cmp -s unloaded.cfg C/brask/vorn3.cfg || fail "the settings file that did not load was written over"

# A read-only settings file is refused with a line; a linked one is written
# through its link, which stays.
cp short.cfg C/brask/vorn3.cfg && chmod 0444 C/brask/vorn3.cfg
run +seta com_showFPS 0 +quit
expect_status 0
expect_line "Failed to write vorn3.cfg: it is read-only"
cmp -s short.cfg C/brask/vorn3.cfg || fail "the read-only settings file was changed"
rm -f C/brask/vorn3.cfg && cp short.cfg mine.cfg && ln -s "$tree/mine.cfg" C/brask/vorn3.cfg
run +seta com_showFPS 0 +quit
expect_status 0
[ -L C/brask/vorn3.cfg ] || fail "the link was replaced by a file"
grep -aq 'seta com_showFPS "0"' mine.cfg || fail "the link's target was not written"
