# Every command of the command and variable systems, the common object, the
# console, the key bindings, the file system, the declarations, the
# localisation tools, the session, the sound system and the network, with
# no arguments, wrong ones and its own, on a dedicated server and without a
# renderer on the slice: each run reaches the line after the last command,
# the refusals are said, and the listings' counts are those of their lines
# and of each other. Names that would be looked up in the name service are
# left out, as is the LAN scan, whose broadcast leaves the machine: every
# datagram stays within 127.0.0.0/8.
mkdir -p B/base/guis
printf 'windowDef Desktop { rect 0, 0, 640, 480 text "Hello" }\n' > B/base/guis/local.gui
printf '"one.txt"\n""\n"guis/local.gui"\n' > B/base/touch.txt
# The listings first, each between two lines that mark it.
{
  for listing in listCmds listCvars listDecls "listMaterials all" "listEntityDefs all" showDictMemory listDictKeys; do
    printf 'echo begin %s\n%s\necho end\n' "$listing" "$listing"
  done
} > B/base/listings.cfg
# Each command with no arguments, two words, a number that is none, a
# negative one, one past any int and an empty word, then its own.
each() {
  local command
  for command in "$@"; do
    printf '%s\n%s x y\n%s nan\n%s -1\n%s 99999999999\n%s ""\n' "$command" "$command" "$command" "$command" \
      "$command" "$command"
  done
}
{
  cat <<'CMDS'
wait x y
wait nan
wait -1
wait 3
exec listings
vstr fs_game
echo a b
parse a "b c"
freeze 0.1
toggle com_showFPS
toggle nosuch
set engine_test 1
reset engine_test
writeConfig mine
conDump console
dir maps .map
dirtree guis .gui
touchFile maps/slice.map
touchFileList touch.txt
writePrecache precache
recordDemo d1
stopRecording
writeCmdDemo c1
timeCmdDemo c1
compressDemo d1 0
demoShot s1
aviGame g1
aviDemo d1
aviCmdDemo c1
saveGame s1
hitch 10
bind F12 "echo f12"
bind F12
unbind F12
localizeGuis guis/local.gui
localizeMaps count maps/slice.map
listSounds door
testSound sound/door_open.wav
kick 0
rcon echo nowhere
serverInfo
serverInfo 127.0.0.1:1
serverInfo -1
serverInfo 99999999999
touch material _white
touch nosuch name
printMaterial _white
printFX fx/explosion
timeDemoQuit nosuch
CMDS
  each listCmds listSystemCmds listRendererCmds listSoundCmds listGameCmds listToolCmds exec vstr echo parse \
    freeze writeConfig setMachineSpec execMachineSpec testSIMD printMemInfo memoryDump memoryDumpCompressed \
    showStringMemory showDictMemory listDictKeys listDictValues reloadLanguage startBuild finishBuild clear conDump \
    dir dirtree path touchFile touchFileList writePrecache writeCmdDemo exitCmdDemo \
    aviCmdDemo aviGame recordDemo stopRecording aviDemo compressDemo demoShot testGUI saveGame \
    takeViewNotes takeViewNotes2 rescanSI hitch skipHitEffect r_multithead bind bindunbindtwo unbind \
    listBinds toggle set sets setu sett seta reset listCvars localizeGuis localizeMaps localizeGuiParmsTest \
    localizeMapsTest listSounds listSoundDecoders reloadSounds testSound s_restart heartbeat kick \
    updateUI checkNewVersion listServers rcon listDecls reloadDecls touch listTables listMaterials listSkins \
    listSoundShaders listEntityDefs listFX listParticles listAF listPDAs listEmails listVideos listAudios \
    printTable printMaterial printSkin printSoundShader printEntityDef printFX printParticle printAF printPDA \
    printEmail printVideo printAudio listHuffmanFrequencies
  # Then what ends the game or the map, or starts another.
  each playCmdDemo timeCmdDemo timeDemo loadGame nextMap
  cat <<'CMDS'
disconnect
map
map nosuch
devmap nosuch
testmap
testmap nosuch
wait 8
spawnServer nosuch
wait 8
connect
connect a b
connect -1
connect 99999999999
connect 127.0.0.1:1
reconnect
disconnect
playDemo
playDemo nosuch
playCmdDemo nosuch
loadGame nosuch
s_restart
reloadEngine
cvar_restart
unbindall
echo every command came back
CMDS
} > B/base/commands.cfg
came_back() { grep -aq "^every command came back" out.txt || fail "the run ended before its last command"; }
traced "$game" "$tree/traced-vorn3"
program="$tree/traced-vorn3" run +set developer 1 +set net_allowCheats 1 +exec commands.cfg +quit
[ "$status" -le 1 ] || fail "exit code $status"
came_back
for line in "aviGame: there is no renderer to capture from" "aviDemo: there is no renderer to capture from" \
    "aviCmdDemo: there is no renderer to capture from" "Usage: touchFileList <filename>" \
    "Usage: localizeGuis <all | gui>" "hitch: from 0 to 60000 msec" "freeze: from 0 to 60 seconds" \
    'Toggle_f: cvar "nosuch" not found' "axAsyncNetwork::UpdateUI_f: server is not active" \
    "guis/arcade/bustout.gui" "guis/local.gui"; do
  expect_line "$line"
done
# As headless runs the game, traced too.
program="$tree/traced-vorn3" run +set net_serverDedicated 0 +set com_skipRenderer 1 +set developer 1 +set net_allowCheats 1 +map slice +wait 3 +exec commands.cfg +quit
[ "$status" -le 1 ] || fail "exit code $status"
came_back
for line in "aviGame: there is no renderer to capture from" "aviCmdDemo: there is no renderer to capture from" \
    "Usage: touchFileList <filename>" "Saved s1" "Dumped console text to console.txt." "Writing mine.cfg."; do
  expect_line "$line"
done
# Each listing's count is the number of its lines, and the counts agree
# with each other.
tr -d '\r' < out.txt | python3 -c '
import re, sys
text = sys.stdin.read()
def listing(name):
    return re.search(r"^begin " + re.escape(name) + r" ?\n(.*?)^end ?$", text, re.M | re.S).group(1).splitlines()
lines = listing("listCmds")
assert int(lines[-1].split()[0]) == len([l for l in lines if re.match(r"^  \S+ ", l)]), lines[-1]
lines = listing("listCvars")
count = int(re.search(r"^(\d+) cvars listed$", "\n".join(lines), re.M).group(1))
assert count == len([l for l in lines if re.match(r"^\S+ +\"", l)]) > 0, count
lines = listing("listDecls")
types = {m.group(2): int(m.group(1)) for m in (re.match(r"^ *\d+k +(\d+) (\S+)$", l) for l in lines) if m}
total = int(re.search(r"^(\d+) total decls", "\n".join(lines), re.M).group(1))
assert sum(types.values()) == total, (types, total)
for kind, keyword in (("listMaterials all", "material"), ("listEntityDefs all", "entityDef")):
    lines = listing(kind)
    shown, held = map(int, re.match(r"^(\d+) of (\d+) " + keyword + "$", lines[-1]).groups())
    assert shown == held == types[keyword] == len([l for l in lines if re.match(r"^[*. ][ D] *\d+: ", l)]), (kind, shown, held)
keys = int(re.search(r"KB in (\d+) keys$", "\n".join(listing("showDictMemory")), re.M).group(1))
lines = listing("listDictKeys")
assert int(lines[-1].split()[0]) == keys == len(lines) - 1, (lines[-1], keys)
' || fail "a listing does not count what it lists"
stayed_on_machine 2
