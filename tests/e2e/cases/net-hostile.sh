# A dedicated server with one client in game while a peer of its own sends
# forged datagrams: short and random ones, unknown channels, sequence
# numbers far ahead and behind, fragments out of place, too long and never
# ending, bad bodies, connects of another protocol, of other data and with
# cut fields, remote console requests cut, oversized and flooding, and a
# flood of queries from 200 ports; then a peer with the
# game's data takes a slot, forges on its own channel and at last stops
# acknowledging. The client stays in game, the server's memory stays within
# bounds, neither process ends, and the silent peer is dropped.
# alice under strace: nothing of hers leaves 127.0.0.0/8.
traced "$game" "$tree/traced-vorn3"
alice_program="$tree/traced-vorn3" server_and_logged_alice
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
before=$(rss "$server")

dropped="^client [1-3] $(grep -a '"#str_07136"' "$data/strings/english.lang" | cut -d'"' -f4)$"
python3 "$support/hostile_peer.py" hostile "$port" 7 "$checksum" server.txt "$dropped" > hostile.txt 2>&1 || { cp hostile.txt out.txt; fail "the hostile peer failed"; }
cp hostile.txt out.txt
grep -qx "done" hostile.txt || fail "the hostile peer did not finish"
for line in "print 1 server uses protocol 1.42" "print 0 #str_04842" "print 4 #str_04840" "print 0 #str_04846" "in game" "still served" \
    "served after game messages" "no longer served"; do
  grep -qx "$line" hostile.txt || fail "no line '$line' of the peer"
done
# The forged game messages, each refused aloud.
for line in "^Unknown client->server reliable message: (25|99|255)$" "^client [1-3]: entity event for entity (0|1022|20) refused$" \
    "bad message$"; do
  [ "$(grep -acE "$line" server.txt)" -ge 1 ] || { cp server.txt out.txt; fail "the server did not print '$line'"; }
done
[ "$(grep -acE "^Unknown client->server reliable message: (25|99|255)$" server.txt)" -eq 3 ] &&
  [ "$(grep -acE "^client [1-3]: entity event for entity (0|1022|20) refused$" server.txt)" -eq 3 ] ||
  { cp server.txt out.txt; fail "not every forged game message was refused once"; }
# The silent peer goes once its reliable messages overflow.
grep -aqE "$dropped" server.txt ||
  { cp server.txt out.txt; fail "the silent peer was not dropped"; }

# Both still run, the client's snapshots go on, and the server answers.
kill -0 "$server" 2> /dev/null || { cp server.txt out.txt; fail "the server ended"; }
kill -0 "$alice" 2> /dev/null || { cp alice.txt out.txt; fail "the client ended"; }
count=$(grep -ac "^received snapshot, gameInitId = " alice.txt)
wait_for_line alice.txt "^sending usercmd" 30
for _ in $(seq 1 300); do
  [ "$(grep -ac "^received snapshot, gameInitId = " alice.txt)" -gt $((count + 20)) ] && break
  sleep 0.1
done
[ "$(grep -ac "^received snapshot, gameInitId = " alice.txt)" -gt $((count + 20)) ] ||
  { cp alice.txt out.txt; fail "the client's snapshots stopped"; }
python3 "$support/hostile_peer.py" getinfo "$port" > info.txt || { cp info.txt out.txt; fail "the server stopped answering"; }
grep -qE "^0 alice [0-9]+$" info.txt || { cp info.txt out.txt; fail "alice is no longer listed"; }
after=$(rss "$server")
# The challenge table and the channels are fixed: the flood leaves no growth
# beyond what the sanitizers' own bookkeeping takes.
[ $((after - before)) -lt 65536 ] || fail "the server's memory grew from $before to $after kB"
echo quit > alice.in
echo quit > server.in
wait_for_output server "^Shutdown event system" 60
wait_for_output alice "^Shutdown event system" 60
stayed_on_machine 1
grep -aq "AddressSanitizer\|runtime error" server.txt alice.txt && { cp server.txt out.txt; fail "a sanitizer reported"; }
true
