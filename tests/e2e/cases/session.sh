# A level compiled by "dmap" loads under a virtual X server: the session
# changes to it, runs its tics and draws frames until "quit".
rooms_in_window +map rooms $(unseen 20) +screenshot +quit
expect_status 0
expect_line "----- Map Initialization -----"
expect_line "Wrote screenshots/shot00001.tga"
grep -aq "couldn't load" out.txt && fail "the level did not load"
