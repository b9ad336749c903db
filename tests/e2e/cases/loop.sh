# A variable that runs itself: each run of the buffer ends, and the lines
# typed after it run.
printf 'set loop "vstr loop"\nvstr loop\necho alive\nquit\n' > in.txt
run < in.txt
expect_status 0
expect_line "alive "
grep -aq "more than 65536 commands, the rest waits" out.txt || fail "no message about the endless commands"
# A configuration file that executes itself at its end, after an
# unterminated quote: refused, and "quit" from standard input ends the program.
mkdir -p C/brask && printf 'echo "unterminated\nexec autoexec.cfg' > C/brask/autoexec.cfg
printf 'echo alive\nquit\n' > in.txt
run < in.txt
expect_status 0
expect_line "couldn't exec autoexec.cfg: it is already being executed"
expect_line "alive "
