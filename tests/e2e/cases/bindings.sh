# A user's session on a real terminal: a binding and a setting typed in
# land in the configuration file and come back on the next start.
on_terminal 120 'echo hello' Enter 'bind x "echo x"' Enter 'seta com_showFPS 1' Enter 'quit' Enter
expect_status 0
expect_line "hello "
grep -aqxF $'bind "x" "echo x"\r' C/brask/vorn3.cfg || fail "vorn3.cfg lacks the binding"
grep -aqxF $'seta com_showFPS "1"\r' C/brask/vorn3.cfg || fail "vorn3.cfg lacks the setting"
run +bind x +com_showFPS +quit
expect_status 0
expect_line "execing vorn3.cfg"
expect_line '"x" = "echo x"'
grep -aqF '"com_showFPS" is:"1"' out.txt || fail "the setting did not come back"
