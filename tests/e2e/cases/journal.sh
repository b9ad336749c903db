mkdir -p C/brask && touch C/brask/config.spec
for file in editor.cfg vorn3.cfg autoexec.cfg; do printf 'echo from %s\n' "$file" > "C/brask/$file"; done
printf 'echo journal one\nset e2e_value 42\ne2e_value\nquit\n' > in.txt
run +set com_journal 1 < in.txt
expect_status 0
# The process id, script compile times and the server's port (the first free
# one, as other servers on the machine come and go) differ from run to run.
steady() { grep -av '^pid:' out.txt | grep -av 'ournal' | grep -av "^Compiled '" | grep -av 'IP socket\|IPSocket'; }
steady > recorded.txt
run +set com_journal 2 < /dev/null
expect_status 0
expect_line "Replaying journaled events"
steady > replayed.txt
diff recorded.txt replayed.txt || fail "the replay differs from the recording"
grep -aqF '"e2e_value" is:"42"' replayed.txt || fail "the replay did not run the typed commands"
# A configuration file missing while recording is missing in the replay too.
rm C/brask/editor.cfg
run +set com_journal 1 < in.txt
steady > recorded.txt
run +set com_journal 2 < /dev/null
steady > replayed.txt
diff recorded.txt replayed.txt || fail "the replay without editor.cfg differs from the recording"
# The level is fixed at start-up: set later, it opens nothing and writes nowhere.
for command in 'set com_journal 1' 'sets com_journal 2' 'seta com_journal 1'; do
  printf '%s\necho alive\nquit\n' "$command" > in.txt
  run < in.txt
  expect_status 0
  expect_line "alive "
done
