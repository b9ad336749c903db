# Lines that come on standard input while a level loads run after the load,
# in their order: a script that loads a save and goes on loses no command.
dmap_rooms
headless +devmap rooms +saveGame good +quit
expect_status 0
expect_line "Saved good"
rm out.txt
headless < <(printf 'loadGame good\necho AFTER\necho AFTER2\n'; wait_for_line out.txt '^AFTER2' "$hang"; echo quit)
expect_status 0
line_of() { grep -anE -- "$1" out.txt | head -1 | cut -d: -f1; }
loaded=$(line_of ' msec to load rooms$')
after=$(line_of '^AFTER $')
after2=$(line_of '^AFTER2 $')
[ -n "$loaded" ] && [ -n "$after" ] && [ -n "$after2" ] || fail "a line sent during the load was lost"
[ "$loaded" -lt "$after" ] && [ "$after" -lt "$after2" ] || fail "the lines did not run after the load in their order"
