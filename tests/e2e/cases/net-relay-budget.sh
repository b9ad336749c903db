# A dedicated server, alice and bob in game, and two peers of our own that
# for eight seconds each change a key of their user info every 16 ms to a
# value with a control character: a few bytes a change, within one
# client's budget, that make the server alter the info and relay it whole.
# The whole info is what counts against the budgets, and what any one
# client may be sent of the others' messages is bounded: the relay fills
# no one's ring and leaves the snapshots their rate. Alice's and bob's
# snapshots a second of game time during the floods stay at four fifths of
# what they were before at least, and no one is dropped.
server_and_logged_alice
background bob +set com_skipRenderer 1 +set net_verbose 2 +set ui_name bob +connect "127.0.0.1:$port"
wait_for_output bob "^received first snapshot, gameInitId = " "$hang"
# The snapshots a second of game time between two line counts of a client.
snapshot_rate() {
  tr -d '\r' < "$1.txt" | sed -nE 's/^received snapshot, gameInitId = -?[0-9]+, gameFrame = [0-9]+, gameTime = ([0-9]+).*/\1/p' |
    sed -n "$2,$3p" | awk 'NR == 1 { first = $1 } { last = $1; n++ } END { if (last > first) printf "%d\n", (n - 1) * 1000 / (last - first); else print 0 }'
}
snapshots() { grep -ac "^received snapshot, gameInitId = " "$1.txt"; }
declare -A before during
for name in alice bob; do
  start=$(snapshots "$name")
  wait_for_count "$name" "^received snapshot, gameInitId = " $((start + 40)) 60
  before[$name]=$(snapshot_rate "$name" "$start" $((start + 40)))
done
for id in 20817 21074; do
  python3 "$support/abusive_peer.py" relay "$port" "$checksum" "$id" 8 > "flood_$id.txt" 2>&1 &
  background_pids+=($!)
done
for id in 20817 21074; do wait_for_line "flood_$id.txt" "^flooding$" 60 || { cp "flood_$id.txt" out.txt; fail "no flood"; }; done
declare -A from
for name in alice bob; do from[$name]=$(snapshots "$name"); done
for id in 20817 21074; do wait_for_line "flood_$id.txt" "^flooded [0-9]+$" 120 || { cp "flood_$id.txt" out.txt; fail "the flood did not end"; }; done
for name in alice bob; do
  during[$name]=$(snapshot_rate "$name" "${from[$name]}" "$(snapshots "$name")")
  echo "$name: ${before[$name]} snapshots a second before, ${during[$name]} during the floods"
  [ $((during[$name] * 5)) -ge $((before[$name] * 4)) ] ||
    { cp server.txt out.txt; fail "$name: ${during[$name]} snapshots a second during the floods, ${before[$name]} before"; }
done
for id in 20817 21074; do wait_for_line "flood_$id.txt" "^(not )?served" 60 || { cp "flood_$id.txt" out.txt; fail "no end"; }; done
cp server.txt out.txt
grep -aqE "^client [0-9]+ .*(overflow|#str_07136)" server.txt && fail "a client was dropped"
grep -aq "AddressSanitizer\|runtime error" bob.txt && { cp bob.txt out.txt; fail "a sanitizer reported"; }
echo quit > bob.in
alice_served_then_quit
