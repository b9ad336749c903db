# Once start-up is done a drop error without a window drops the command, and
# the run goes on: one from the command line makes the run end as a failure
# when it quits. A fatal error ends it at once.
run +set net_serverDedicated 0 +set com_skipRenderer 1 +set developer 1 +error +echo after +quit
expect_status 1
expect_line "ERROR: Testing drop error"
expect_line "after "
grep -aq "^Sys_Error" out.txt && fail "the drop error ended the program"
run +set net_serverDedicated 0 +set com_skipRenderer 1 +set developer 1 +error fatal
expect_status 1
expect_line "shutting down: Testing fatal error"
run +set net_serverDedicated 0 +set com_skipRenderer 1 +error +quit
expect_status 0
expect_line "error may only be used in developer mode"
