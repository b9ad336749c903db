# Command demos of the slice: the tics' commands of a game written after
# it, replayed by another process with every consistency hash the same,
# timed; a game moved by a console command between its tics is found out
# at that tic; a cut file is refused before any map is spawned.
headless +set com_fixedTic 1 +map slice +wait 150 +writeCmdDemo c1 +quit
expect_status 0
expect_line "writing save data to demos/c1.cdemo"
headless +set com_fixedTic 1 +set net_allowCheats 1 +map slice +wait 10 +setviewpos 545 282 68 28 +wait 20 \
  +writeCmdDemo moved +quit
expect_status 0
headless +set com_fixedTic 1 +playCmdDemo c1 +wait 200 +quit
expect_status 0
expect_line "Command demo completed at logIndex 150"
grep -aq "Consistency failure" out.txt && fail "the replay went otherwise"
headless +timeCmdDemo c1 +quit
expect_status 0
grep -aqE '^2 seconds of game, replayed in +[0-9]+\.[0-9] seconds$' out.txt || fail "no time of the replay"
headless +set com_fixedTic 1 +playCmdDemo moved +wait 50 +quit
expect_status 0
expect_line "Consistency failure on logIndex 10"
# Cut inside its command log.
demos=S/brask/demos
head -c "$(($(stat -c %s "$demos/c1.cdemo") - 20))" "$demos/c1.cdemo" > "$demos/cut.cdemo"
headless +playCmdDemo cut +quit
expect_status 0
grep -aq "^demos/cut.cdemo is no command demo: " out.txt || fail "the cut demo was not refused"
grep -aq -- "----- Game Map Init" out.txt && fail "the cut demo spawned its map"
