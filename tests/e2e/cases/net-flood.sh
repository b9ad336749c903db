# Floods from 40 addresses of 127.0.0.0/24 against a pure server (si_pure
# at its default). While each sends challenges under new identifiers, more
# than the server answers, a client still gets through the pure exchange
# and into the game, and the server prints its challenge line once per
# source and period, not once per datagram. Remote console guesses rotated
# over 70 addresses lift no one's silence and draw no more answers than
# the limit allows. Information answers no one asked for, 25 from each of
# 40 addresses, draw the client's line once per source. Kicks of no client
# say so.
port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 \
  +set net_serverRemoteConsolePassword secret +spawnServer slice
wait_for_output server "^slice: main" "$hang"
python3 "$support/hostile_peer.py" flood "$port" 40 stop.flag > flood.txt 2>&1 &
background_pids+=($!)
flooder=$!
wait_for_line flood.txt "^flooding$" 30 || { cp flood.txt out.txt; fail "the flood did not start"; }
start=$SECONDS
background alice +set com_skipRenderer 1 +set net_verbose 2 +set ui_name alice +connect "127.0.0.1:$port"
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
elapsed=$((SECONDS - start + 1))
touch stop.flag
wait "$flooder"
cp flood.txt out.txt
answers=$(sed -n 's/^answers //p' flood.txt)
[ -n "$answers" ] && [ "$answers" -gt 0 ] || fail "the flood drew no answers"
grep -aq "^sending connect response to localhost:" server.txt || { cp server.txt out.txt; fail "alice did not connect"; }
# The flood's challenge line: at most once per source and started period.
lines=$(grep -ac "^sending challenge 0x[0-9a-f]* to 127\.0\.0\." server.txt)
[ "$lines" -le $((40 * (elapsed / 10 + 2))) ] || { cp server.txt out.txt; fail "$lines challenge lines in ${elapsed} s"; }

# Guesses from rotating addresses: the first guesser stays silent, and each
# of the 70 others is answered no more than its five wrong guesses.
python3 "$support/hostile_peer.py" guess "$port" > guess.txt 2>&1 || { cp guess.txt out.txt; fail "the guesser failed"; }
cp guess.txt out.txt
expect_line "silenced 5 answered"
expect_line "silenced again silent"
rotating=$(sed -n 's/^rotating \([0-9]*\) answered$/\1/p' guess.txt)
[ -n "$rotating" ] && [ "$rotating" -le $((70 * 5)) ] || fail "rotating guessers drew $rotating answers"

# Unasked information answers to alice: one line per source.
client_port=$(sed -n 's/^sending connect response to localhost:\([0-9]*\)$/\1/p' server.txt | tail -1)
[ -n "$client_port" ] || { cp server.txt out.txt; fail "no port of alice"; }
python3 "$support/hostile_peer.py" unasked "$client_port" 40 > unasked.txt 2>&1 ||
  { cp unasked.txt out.txt; fail "the unasked answers failed"; }
wait_for_output alice "^infoResponse from 127\.0\.0\.49:[0-9]+, which was not asked: dropped$" 30
# Kicks of no client say what is wrong.
echo "kick -1" > server.in
wait_for_output server "^kick: -1 is not a client number \(0 to 31\)$" 30
echo "kick 3" > server.in
wait_for_output server "^kick: no client 3$" 30
echo quit > alice.in
echo quit > server.in
wait_for_output alice "^Shutdown event system" 60
wait_for_output server "^Shutdown event system" 60
cp alice.txt out.txt
[ "$(grep -ac "which was not asked: dropped" alice.txt)" -le 40 ] || fail "unasked answers printed more than once per source"
grep -aq "AddressSanitizer\|runtime error" server.txt alice.txt && { cp server.txt out.txt; fail "a sanitizer reported"; }
true
