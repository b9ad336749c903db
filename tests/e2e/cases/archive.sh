printf 'seta com_showFPS 1\necho next\nquit\n' > in.txt
run < in.txt
expect_status 0
[ -f C/brask/vorn3.cfg ] || fail "vorn3.cfg was not written"
grep -aq $'^seta com_showFPS "1"\r$' C/brask/vorn3.cfg || fail "vorn3.cfg lacks the archived setting"
head -1 C/brask/vorn3.cfg | grep -aq $'^unbindall\r$' || fail "vorn3.cfg does not start with unbindall"
run +quit
expect_status 0
expect_line "execing vorn3.cfg"
# A setting changed in the frame that quits is written all the same.
run +seta com_showFPS 0 +quit
expect_status 0
grep -aq $'^seta com_showFPS "0"\r$' C/brask/vorn3.cfg || fail "the quitting frame's setting was not written"
# Quotes in a value cannot end it and start commands on the next start.
run +seta com_dbgClientAdr 'x";echo injected;"' +quit
grep -aqF $'seta com_dbgClientAdr "x;echo injected;"\r' C/brask/vorn3.cfg || fail "the quoted value was not written whole"
run +quit
expect_status 0
grep -aqx 'injected ' out.txt && fail "a written value ran as a command"
# Nor can the name of an archived variable.
run +setu 'x;echo injected' 1 +quit
expect_status 0
mv out.txt refused.txt
run +quit
grep -aqx 'injected ' out.txt && fail "a written name ran as a command"
grep -aqxF 'Invalid cvar name "x;echo injected": it would not read back from a configuration file' refused.txt ||
  fail "the name was not refused"
# The write prints nothing of its own, and developer mode stays on.
printf 'seta com_showFPS 1\necho next\ndeveloper\nquit\n' > in.txt
run +set developer 1 < in.txt
expect_status 0
grep -aq 'writing to:.*vorn3.cfg' out.txt && fail "the write printed in developer mode"
grep -aqF '"developer" is:"1"' out.txt || fail "developer mode was not restored"
grep -aq $'^seta com_showFPS "1"\r$' C/brask/vorn3.cfg || fail "the change was not written"
