# Scaled tics run ahead of the tic count's schedule; the main loop still
# takes the lines that come after: the lines after the 20 frames that
# "wait" holds the buffer for, and those sent once they have run.
run +set net_allowCheats 1 < <(printf 'timescale 10\nwait 20\necho scaled\n'
  wait_for_line out.txt "^scaled" "$hang"; printf 'timescale 1\necho alive\nquit\n')
expect_status 0
expect_line "scaled "
expect_line "alive "
