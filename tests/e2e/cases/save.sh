# A level compiled by "dmap", a line of script that waits, a save, and a
# later run that loads it: the thread goes on from where it waited. What is
# checked is printed: the runs go without a renderer.
dmap_rooms
headless +devmap rooms +script 'sys.println("waiting"); sys.wait(2); sys.println("resumed")' +saveGame waiting +quit
expect_status 0
expect_line "waiting"
expect_line "Saved waiting"
grep -aq "FindIndex failed" out.txt && fail "the save left out an object"
grep -aq "^resumed" out.txt && fail "the thread ended before the save"
# "quit" once the thread has gone on.
rm out.txt
headless +loadGame waiting +listThreads < <(wait_for_line out.txt '^resumed' "$hang"; echo quit)
expect_status 0
# Beside the level's frame command thread, the player's script thread,
# its three animation groups and its weapon's; the start-up script's ended.
expect_line "  1: frameCommands        : (0)"
expect_line "  3: player1              : (0)"
expect_line "  8: ConsoleFunction_0    : console(1)"
expect_line "resumed"
grep -aq "^waiting" out.txt && fail "the thread started again instead of going on"
grep -aq "Loading savegame failed" out.txt && fail "the save did not load"
