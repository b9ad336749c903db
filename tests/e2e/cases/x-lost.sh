# The X server goes away mid-level: Xlib ends the program from its own
# handler, and the exit handlers then destroy the game's objects in any
# order; none may touch memory another has freed, nor call into an object
# already destroyed.
cat > lose-x.sh <<'SH'
"$@" & game=$!
wait_for_line out.txt "^slice: main$" "$hang"
kill "$XVFB_PID"
wait "$game"
SH
export -f wait_for_line && export hang
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  bash lose-x.sh "$vorn3" $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +map slice > out.txt 2>&1
status=$?
expect_line "slice: main"
grep -aqE "X connection to :[0-9]+ broken|XIO: +fatal IO error" out.txt || fail "the X connection was not lost"
grep -aq "AddressSanitizer" out.txt && fail "the exit after the lost connection touched freed memory"
grep -aq "runtime error" out.txt && fail "the exit after the lost connection called into a destroyed object"
expect_status 1
