run +echo first-frame +quit
expect_status 0
for line in "terminal support disabled" "Disable multi-threading rendering" "This system qualifies for Ultra quality!" \
  "couldn't exec editor.cfg" "execing default.cfg" "couldn't exec vorn3.cfg" "couldn't exec autoexec.cfg" "first-frame "; do
  expect_line "$line"
done
grep -aq "^pid: [0-9]" out.txt || fail "no pid line"
# The shipped configuration runs without a line the console does not know.
grep -a "Unknown command" out.txt && fail "a shipped configuration file runs an unknown command"
[ "$(grep -ac "qualifies for" out.txt)" -eq 2 ] || fail "a first run classifies the machine twice"
[ -f C/brask/config.spec ] || fail "config.spec was not created"
grep -aq $'^seta com_machineSpec "3"\r$' C/brask/vorn3.cfg || fail "the first run did not save the classification"
run +quit
expect_status 0
grep -aq "qualifies for" out.txt && fail "a second run classified the machine again"
[ -e C/Vitreo ] && fail "a dedicated server made the GL layer's files"
# Every "+" line runs, however many, the closing +quit too.
lines=()
for i in $(seq 40); do lines+=(+echo "line$i"); done
run "${lines[@]}" +quit
expect_status 0
expect_line "line1 "
expect_line "line40 "
# The video memory is guessed unless the command line gives it.
expect_line "guessing video ram ( use +set sys_videoRam to force ) .."
expect_line "256 MB Video Memory"
run +set sys_videoRam 128 +quit
expect_status 0
expect_line "128 MB Video Memory"
grep -aq "guessing video ram" out.txt && fail "the command line's sys_videoRam was not used"
