# The remote console between two vorn3 processes on 127.0.0.1, both under
# strace: a client with the server's password runs a setting's print there
# and sees it, prints of more than the 951 characters of one answer arrive
# whole in pieces, wrong passwords are refused until the sixth in a minute
# goes unanswered, and a server without a password keeps remote control
# off. No datagram leaves 127.0.0.0/8.
port=$(udp_port)
long_a=$(printf 'a%.0s' $(seq 1500))
long_b=$(printf 'b%.0s' $(seq 1500))
# Each process under strace.
vorn3="$tree/traced-vorn3"
traced "$game" "$vorn3"
background server +set net_serverDedicated 1 +set net_port "$port" +set si_name "rcon case" \
  +set net_serverRemoteConsolePassword secret +set e2e_a "$long_a" +set e2e_b "$long_b" +spawnServer slice
wait_for_output server "^Server spawned on port $port" 120
wait_for_output server "^slice: main" "$hang"
background client +set com_skipRenderer 1 +set net_ip 127.0.0.1 \
  +set net_clientRemoteConsoleAddress "127.0.0.1:$port" +set net_clientRemoteConsolePassword secret

echo "rcon si_name" > client.in
wait_for_output client '^"si_name" is:"rcon case"' 120
wait_for_output server "^rcon from localhost:[0-9]+: si_name$" 60

# Two prints of 1,500 characters and more, in pieces of at most 951.
echo "rcon e2e_a" > client.in
echo "rcon e2e_b" > client.in
wait_for_output client "^\"e2e_b\" is:\"$long_b\"" 120
cp client.txt out.txt
grep -aq "^\"e2e_a\" is:\"$long_a\"" client.txt || fail "the first long print did not arrive whole"

# Wrong passwords: five answers, then silence for the sixth. The server's
# answer to a query sent after it shows the sixth was taken.
echo "set net_clientRemoteConsolePassword guess" > client.in
for i in 1 2 3 4 5 6; do
  echo "rcon si_name" > client.in
done
wait_for_output server "^rcon: 5 wrong passwords from localhost:[0-9]+, no answers to it for 60 seconds$" 120
echo "serverInfo 127.0.0.1:$port" > client.in
wait_for_output client "^0: server localhost:$port - protocol 1.42 - rcon case$" 120
cp client.txt out.txt
[ "$(grep -acx "Wrong remote console password." client.txt)" -eq 5 ] || fail "not five refusals of a wrong password"
[ "$(grep -ac "wrong passwords from" server.txt)" -eq 1 ] || { cp server.txt out.txt; fail "the silence was not printed once"; }

# Without a password remote control is off, silence or not.
echo 'set net_serverRemoteConsolePassword ""' > server.in
echo net_serverRemoteConsolePassword > server.in
wait_for_output server '^"net_serverRemoteConsolePassword" is:""' 60
echo "rcon si_name" > client.in
wait_for_output client "^Remote control of this server is off: it has no remote console password\.$" 120

echo quit > client.in
echo quit > server.in
wait_for_output server "^Shutdown event system" 120
wait_for_output client "^Shutdown event system" 120
stayed_on_machine 2
cp server.txt out.txt
grep -aq "AddressSanitizer\|runtime error" server.txt client.txt && fail "a sanitizer reported"
true
