# The developer writers on a disk that fills: localizeGuis on one with room
# for the GUIs but not their string table replaces no GUI, on a dedicated
# server and in a window, where before every GUI named texts the missing
# table did not hold; writeGameState on a full one says only its failure.
# The save folder is a small memory file system that root mounts here, as
# in full-disk.
mkdir -p S/brask
if ! mount -t tmpfs -o size=2m vorn3-e2e S/brask 2> /dev/null; then
  echo "no small file system can be mounted here: the injected faults of test_framework_fs_replace stand for it"
  return 0
fi
trap 'status=$?; umount -l S/brask 2> /dev/null; keep_failed $status' EXIT
dmap_rooms
# The kilobytes of the memory file system's pages the files take.
pages() { for file in "$@"; do echo $((($(stat -c %s "$file") + 4095) / 4096 * 4)); done | paste -sd+ | bc; }
# Fills the file system but for the kilobytes given.
leave() {
  rm -f S/brask/fill
  head -c $((($(df --output=avail -k S/brask | tail -1) - $1) * 1024)) /dev/zero > S/brask/fill
  [ "$(df --output=avail -k S/brask | tail -1)" -eq "$1" ] || fail "S/brask is not left with $1 KB"
}

# What the GUIs and their table take, measured on a disk with room.
run +set net_allowCheats 1 +localizeGuis all +quit
expect_status 0
gui_count=$(ls S/brask/guis | wc -l)
[ "$gui_count" -gt 20 ] || fail "only $gui_count GUIs were localized"
need=$(pages S/brask/guis/* S/brask/strings/*)
for where in dedicated window; do
  rm -rf S/brask/guis S/brask/strings
  leave $((need - 4))
  if [ $where = dedicated ]; then
    run +set net_allowCheats 1 +localizeGuis all +quit
  else
    in_window +set r_multiSamples 0 +set net_allowCheats 1 +localizeGuis all +quit
  fi
  expect_status 0
  expect_line "localizeGuis: the GUIs and their string table are kept as they were"
  grep -aq "^Failed to write guis/.*\.gui$\|^Failed to write strings/english001.lang$" out.txt ||
    fail "the write that failed was not said ($where)"
  [ -z "$(find S/brask/guis S/brask/strings -type f 2> /dev/null)" ] ||
    fail "files were left on the full disk ($where): $(find S/brask/guis S/brask/strings -type f)"
done

leave 0
run +set net_allowCheats 1 +map rooms +writeGameState full +quit
expect_status 0
expect_line "Failed to write full.gameState.txt"
grep -aq "entities written" out.txt && fail "a state file that failed was called written"
[ -e S/brask/full.gameState.txt ] && fail "a cut state file was left"
true
