# Headless clients, which have no window to show a message box in, of a
# dedicated server that asks for a password. bob comes without one: the
# server's refusal and the password prompt are printed, the prompt is
# declined and bob disconnects; given the password he reconnects and plays.
# Then the server's process ends without a word: alice, in game, prints the
# time-out box, takes its OK, and the disconnect that follows unloads her
# map; she still answers her console.
port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
  +set si_usePass 1 +set g_password secret +spawnServer slice
server=$(last_background)
wait_for_output server "^slice: main" "$hang"
background alice +set com_skipRenderer 1 +set net_verbose 1 +set ui_name alice +set password secret \
  +connect "127.0.0.1:$port"
background bob +set com_skipRenderer 1 +set net_verbose 1 +set ui_name bob +connect "127.0.0.1:$port"
lang() { grep -a "\"$1\"" "$data/strings/english.lang" | cut -d'"' -f4; }
wait_for_output bob "^MessageBox: $(lang "#str_07143") - $(lang "#str_04321")$" 120
wait_for_output bob "^MessageBox: no window to answer in, taken: $(lang "#str_04340")$" 30
echo "set password secret" > bob.in
echo reconnect > bob.in
wait_for_output bob "^received first snapshot, gameInitId = " "$hang"
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"

echo "set net_clientServerTimeout 2" > alice.in
kill -9 "$server"
wait "$server" 2> /dev/null
wait_for_output alice "^MessageBox: $(lang "#str_04329") - $(lang "#str_04328")$" 60
wait_for_output alice "^MessageBox: no window to answer in, taken: $(lang "#str_04339")$" 30
wait_for_output alice "^----- Game Map Shutdown -----$" 30
echo "echo alice answers" > alice.in
wait_for_output alice "^alice answers ?$" 30
echo quit > alice.in
echo quit > bob.in
wait_for_output alice "^Shutdown event system" 60
wait_for_output bob "^Shutdown event system" 60
grep -aq "AddressSanitizer\|runtime error" alice.txt bob.txt && { cat alice.txt bob.txt > out.txt; fail "a sanitizer reported"; }
true
