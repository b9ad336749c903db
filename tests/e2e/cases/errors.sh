run +set net_serverDedicated 0 +set com_skipRenderer 1 +set developer 1 +error
expect_status 1
expect_line "ERROR: Testing drop error"
grep -aq "^Sys_Error: Testing drop error" out.txt || fail "no Sys_Error line"
run +set net_serverDedicated 0 +set com_skipRenderer 1 +set developer 1 +error fatal
expect_status 1
expect_line "shutting down: Testing fatal error"
run +set net_serverDedicated 0 +set com_skipRenderer 1 +error +quit
expect_status 0
expect_line "error may only be used in developer mode"
