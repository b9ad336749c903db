# A pure server (si_pure at its default) with a pak of its own, written
# here, that the client lacks. The client gets the pure list, asks where to
# download the pak, fetches it from the HTTP stand-in, reloads, reconnects
# and reaches the game; its copy is byte-equal to the server's. A client
# holding another pak of that name keeps it: the download takes a name of
# its own and she reaches the game too. A map change through an engine
# reload takes them along. A stand-in serving other bytes ends in the
# checksum refusal: the download is removed, the client's own pak of that
# name stays as it was, and the client stays out of the game. Each process runs under strace, and no datagram
# leaves 127.0.0.0/8.
vorn3="$tree/traced-vorn3"
traced "$game" "$vorn3"
mkdir -p S_server/base good/base bad/base S_carol/base S_bob/base
write_pak() {
  python3 - "$1" "$2" <<'PY'
import struct, sys, zipfile
samples = bytes(128 + (40 if (i // 20) % 2 else -40) for i in range(800))
wav = (b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
       struct.pack("<IHHIIHH", 16, 1, 1, 8000, 8000, 1, 8) + b"data" + struct.pack("<I", len(samples)) + samples)
with zipfile.ZipFile(sys.argv[1], "w") as pak:
    pak.writestr("materials/extra.mtr", "textures/extra/%s\n{\n\t{\n\t\tmap _white\n\t}\n}\n" % sys.argv[2])
    pak.writestr("sound/extra/tone.wav", wav)
PY
}
write_pak S_server/base/extra.pk4 plain
cp S_server/base/extra.pk4 good/base/extra.pk4
write_pak bad/base/extra.pk4 other
write_pak S_carol/base/extra.pk4 carols
write_pak S_bob/base/extra.pk4 bobs
cp S_carol/base/extra.pk4 carols.pk4
cp S_bob/base/extra.pk4 bobs.pk4
for dir in good bad; do
  python3 "$support/http_test_server.py" --dir "$dir" > "http_$dir.txt" &
  background_pids+=($!)
  wait_for_line "http_$dir.txt" "^[0-9]+$" 30 || fail "no HTTP stand-in for $dir"
done
good=$(head -1 http_good.txt)
bad=$(head -1 http_bad.txt)

port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set developer 1 \
  +set net_serverDownload 2 +set net_serverDlTable base/extra.pk4 +set net_serverDlBaseURL "http://127.0.0.1:$good/" \
  +spawnServer slice
wait_for_output server "^slice: main" "$hang"

background alice +set com_skipRenderer 1 +set net_verbose 2 +set developer 1 +set net_clientDownload 2 \
  +set ui_name alice +connect "127.0.0.1:$port"
background carol +set com_skipRenderer 1 +set net_verbose 2 +set developer 1 +set net_clientDownload 2 \
  +set ui_name carol +connect "127.0.0.1:$port"
wait_for_output alice "^download base/extra.pk4 from http://127.0.0.1:$good/base/extra.pk4 \( 0x[0-9a-f]+ \)$" 120
wait_for_output alice "^saved as .*S_alice/base/extra.pk4$" 120
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
cmp S_alice/base/extra.pk4 S_server/base/extra.pk4 || { cp alice.txt out.txt; fail "the downloaded pak differs"; }
wait_for_output carol "^base/extra.pk4 is another pak of the same name, kept: the download goes to base/extra_[0-9a-f]{8}.pk4$" 120
wait_for_output carol "^received first snapshot, gameInitId = " "$hang"
cmp S_carol/base/extra.pk4 carols.pk4 || { cp carol.txt out.txt; fail "carol's own pak was changed"; }
cmp S_carol/base/extra_*.pk4 S_server/base/extra.pk4 || { cp carol.txt out.txt; fail "carol's download differs"; }
python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen("http://127.0.0.1:%s/log" % sys.argv[1]).read().decode())' \
  "$good" > log.txt
[ "$(cat log.txt)" = "$(printf '/base/extra.pk4\n/base/extra.pk4')" ] ||
  { cp log.txt out.txt; fail "the stand-in did not serve the pak once to each"; }
cp alice.txt out.txt
grep -aq "^download failed\|^could not\|^download of .* refused" alice.txt && fail "the download was refused"

# The next map through an engine reload: the server comes back on its
# port, and the client reconnects and is in game again.
cp alice.txt alice_before.txt
echo "set net_serverReloadEngine 1" > server.in
echo "nextMap" > server.in
wait_for_output server "^net_serverReloadEngine enabled - doing a full reload$" 120
wait_for_output server "^============= ReloadEngine end" 300
deadline=$((SECONDS + 120))
until [ "$(grep -ac "^Server spawned on port" server.txt)" -ge 2 ]; do
  [ $SECONDS -lt $deadline ] || { cp server.txt out.txt; fail "the server did not spawn again"; }
  sleep 0.2
done
[ "$(grep -a "^Server spawned on port" server.txt | tail -1)" = "Server spawned on port $port." ] ||
  { cp server.txt out.txt; fail "the reloaded server left its port"; }
wait_for_output alice "^got MESSAGE_RELOAD from server$" 120
deadline=$((SECONDS + 300))
until [ "$(grep -ac "^received first snapshot, gameInitId = " alice.txt)" -gt \
    "$(grep -ac "^received first snapshot, gameInitId = " alice_before.txt)" ]; do
  [ $SECONDS -lt $deadline ] || { cp alice.txt out.txt; fail "alice did not follow the reload"; }
  sleep 0.2
done
echo "net_serverReloadEngine" > server.in
wait_for_output server "net_serverReloadEngine.* is:\"0\"" 60

# A hostile peer's pure answers and download requests: every count and
# form is refused or answered within the tables, and alice stays in game.
python3 "$support/hostile_peer.py" pure "$port" 0 > pure.txt 2>&1 || { cp pure.txt out.txt; fail "the pure peer failed"; }
cp pure.txt out.txt
grep -qx "done" pure.txt || fail "the pure peer did not finish"
for line in "pureClient 0 terminated: print 0 pak missing \\( 0x[0-9a-f]+ \\)" \
    "pureClient 127 (terminated|unterminated): print 0 #str_07144" \
    "pureClient 127 truncated: print 0 pak missing \\( 0x[0-9a-f]+ \\)" \
    "pureClient 128 (terminated|unterminated|truncated): print 0 #str_07144" \
    "pureClient 0 (unterminated|truncated): print 0 pak missing \\( 0x[0-9a-f]+ \\)" \
    "downloadRequest 0 (terminated|unterminated): downloadInfo 77 2" \
    "downloadRequest (127|128) truncated: downloadInfo 77 2" "downloadRequest 127 (terminated|unterminated): downloadInfo 77 2" \
    "downloadRequest 128 (terminated|unterminated): downloadInfo 77 3"; do
  grep -qE "^$line$" pure.txt || fail "no answer '$line'"
done
# 10,000 checksums do not fit a message: refused whole or cut to one.
grep -E "^(pureClient|downloadRequest) 10000 " pure.txt | grep -vE ": (print 0 #str_07144|downloadInfo 77 3|no answer)$" > /dev/null &&
  fail "a request of 10,000 checksums was taken"
grep -aqE "^client localhost:[0-9]+: download request for more than 127 paks refused$" server.txt ||
  { cp server.txt out.txt; fail "the server did not print the refusal"; }
grep -aq "^MAX_PURE_PAKS ( 128 ) exceeded in axAsyncServer::ProcessPureMessage$" server.txt ||
  { cp server.txt out.txt; fail "the server did not print the too-long list"; }
snapshots=$(grep -ac "^received snapshot, gameInitId = " alice.txt)
deadline=$((SECONDS + 120))
until [ "$(grep -ac "^received snapshot, gameInitId = " alice.txt)" -gt "$snapshots" ]; do
  [ $SECONDS -lt $deadline ] || { cp alice.txt out.txt; fail "alice left the game"; }
  sleep 0.2
done

# Other bytes behind the same name: refused by their checksum and removed.
echo "set net_serverDlBaseURL http://127.0.0.1:$bad/" > server.in
echo "net_serverDlBaseURL" > server.in
wait_for_output server "net_serverDlBaseURL.* is:\"http://127.0.0.1:$bad/\"" 60
background bob +set com_skipRenderer 1 +set net_verbose 1 +set developer 1 +set net_clientDownload 2 \
  +set ui_name bob +connect "127.0.0.1:$port"
refusal=$(grep -a '"#str_07214"' "$data/strings/english.lang" | cut -d'"' -f4 | sed 's/[()]/\\&/g; s/0x%x/0x[0-9a-f]+/g')
wait_for_output bob "^$refusal$" 300
# Removed before the line, and while its box waits for an answer: bob's own
# pak of that name is as it was.
[ "$(ls S_bob/base)" = "extra.pk4" ] || { ls -l S_bob/base > out.txt; fail "the refused download was kept"; }
cmp S_bob/base/extra.pk4 bobs.pk4 || { cp bob.txt out.txt; fail "bob's own pak was changed"; }
grep -aq "^saved as " bob.txt && { cp bob.txt out.txt; fail "the refused pak was moved into place"; }
grep -aq "^Appended pk4 .*S_bob" bob.txt && { cp bob.txt out.txt; fail "the refused pak was added"; }
grep -aq "^received first snapshot" bob.txt && { cp bob.txt out.txt; fail "bob reached the game"; }

for name in alice bob carol server; do echo quit > "$name.in"; done
wait_for_output server "^Shutdown event system" 120
wait_for_output alice "^Shutdown event system" 120
stayed_on_machine 4
cp server.txt out.txt
grep -aq "AddressSanitizer\|runtime error" server.txt alice.txt bob.txt carol.txt && fail "a sanitizer reported"
true
