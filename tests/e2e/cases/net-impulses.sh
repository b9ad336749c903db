# The multiplayer impulses of a listen server's own player, keys pushed by
# the driver (tests/game/user) in a deathmatch of the slice in warm-up:
# the key bound to impulse 17 makes him ready, the one bound to impulse 22
# a spectator; each time his user-info setting says so. (A second press
# within ten seconds is the user-info throttle's to refuse.)
{
  echo "frames 10"
  echo "console bind F5 _impulse17"; echo "console bind F6 _impulse22"; echo "frames 2"
  echo "console ui_ready"; echo "console ui_spectate"; echo "frames 2"
  for key in 286 287; do
    echo "key $key down"; echo "frames 2"; echo "key $key up"; echo "frames 2"
    case $key in 286) echo "console ui_ready" ;; 287) echo "console ui_spectate" ;; esac
    echo "frames 2"
  done
} > impulses.txt
in_window +set com_fixedTic 1 +set developer 1 +set si_gameType braskDM +set si_warmup 1 +set si_spectators 1 \
  +set g_mapCycle "" +spawnServer slice impulses.txt
expect_status 0
tr -d '\r' < out.txt | grep -aoE '^"ui_(ready|spectate)" is:"[^"]*"' > settings.txt
printf '%s\n' '"ui_ready" is:"Not Ready"' '"ui_spectate" is:"Play"' '"ui_ready" is:"Ready"' \
  '"ui_spectate" is:"Spectate"' > expected.txt
cmp -s settings.txt expected.txt || { cat settings.txt >> out.txt; fail "the impulses did not toggle ready and spectate"; }
