# The line editor on a real terminal: tmux types, the output goes to a file.
on_terminal 120 'echo abc' Left Left X Enter 'qui' Tab Enter
expect_status 0
expect_line "terminal support enabled ( use +set in_tty 0 to disable )"
expect_line "aXbc "
expect_line "shutdown terminal support"
