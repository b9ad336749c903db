#!/usr/bin/env bash
# End-to-end cases of the vorn3 program, run headless as a text console
# dedicated server in a temporary game tree:  run.sh <vorn3> <case>
set -uo pipefail
vorn3=$(realpath "$1")
support=$(cd "$(dirname "$0")/../support" && pwd)
data=$(cd "$(dirname "$0")/../../data/base" && pwd)
case_name=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
mkdir -p B/base S C
# The game's own data, as the build packed it beside the program.
cp "$(dirname "$vorn3")/base/pak000.pk4" B/base/ || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*"; echo "--- output"; cat out.txt 2>/dev/null; exit 1; }
# Runs vorn3 with the temporary paths; output in out.txt, exit code in $status.
run() {
  timeout 150 "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C +set net_serverDedicated 1 "$@" > out.txt 2>&1
  status=$?
}
# Runs vorn3 in a GL window under a virtual X server of depth 24, with
# Mesa's GL, and the temporary paths. The GL driver unloads itself at exit
# with blocks it keeps, so leaks are not checked here (the headless cases
# check them). A run of hundreds of frames under the sanitizers takes
# minutes on a loaded machine: the time limit only catches a hang.
in_window() {
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "${window_limit:-300}" \
    "$support/with-xvfb.sh" "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C "$@" > out.txt 2>&1
  status=$?
}
windowed() { in_window +set developer 1 "$@"; }
expect_line() { grep -aqxF -- "$1" out.txt || fail "no line '$1'"; }
# Each test model of the arguments in the slice, stepped to frame 7 of its
# walk; the captures of it and of the empty view kept as <model>.tga and
# empty_<model>.tga.
step_test_models() {
  local model
  for model in "$@"; do
    windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set g_testModelAnimate 3 +map slice \
      +wait 10 +screenshot empty.tga +testModel "$model" +testAnim walk +nextFrame +nextFrame +nextFrame +nextFrame \
      +nextFrame +nextFrame +wait 5 +screenshot "$model.tga" +quit
    expect_status 0
    expect_line "anim 'walk', 1.000 seconds, 25 frames"
    [ "$(tr -d '\r' < out.txt | grep -ac '^Frame: 7/25$')" -eq 1 ] || fail "$model: no step to frame 7"
    mv "$(find S -name empty.tga)" "empty_$model.tga"
    mv "$(find S -name "$model.tga")" . || fail "$model: no capture"
  done
}
# A "grep -q" at the end of a pipe may quit before the writer has written
# all, which pipefail then reports as a failure: piped greps read it all.
# The console input of a run that quits the given seconds after its level
# has spawned, however long a loaded machine takes to get there.
level_then_quit() {
  for _ in $(seq 1 240); do
    grep -a "entities spawned" out.txt > /dev/null 2>&1 && break
    sleep 0.5
  done
  sleep "$1"
  echo quit
}
expect_status() { [ "$status" -eq "$1" ] || fail "exit code $status, expected $1"; }
# vorn1's entity number into $num, from the monster list of a run of its own.
vorn1_number() {
  echo "console listMonsters" > list.txt
  in_window +set r_multiSamples 0 +set com_fixedTic 1 +set net_allowCheats 1 +map slice list.txt
  expect_status 0
  num=$(tr -d '\r' < out.txt | sed -nE 's/^ *([0-9]+): monster_vorn +vorn1 .*/\1/p')
  [ -n "$num" ] || fail "the monster list shows no vorn1"
}
# The two rooms compiled by "dmap", then vorn3 in a window under a virtual X
# server with the arguments; output in out.txt.
rooms_in_window() {
  mkdir -p B/base/maps B/base/materials
  python3 "$support/dmap_rooms.py" B/base/maps/rooms.map 2 || fail "no map written"
  python3 -c "import sys; sys.path.insert(0, '$support'); import dmap_rooms; print(dmap_rooms.materials(), end='')" \
    > B/base/materials/dmap.mtr || fail "no materials written"
  run +set net_allowCheats 1 +dmap rooms +quit
  expect_status 0
  in_window +set r_multiSamples 0 "$@"
}

case $case_name in
help)
  for option in -h --help -HELP /?; do
    timeout 60 "$vorn3" +set a 1 "$option" > out.txt 2>&1; status=$?
    expect_status 1
    expect_line "Commandline arguments:"
    expect_line "-h or --help: Show this help"
    grep -aq "pid:" out.txt && fail "$option: the engine started before the help"
  done
  ;;
start-up)
  run +echo first-frame +quit
  expect_status 0
  for line in "terminal support disabled" "Disable multi-threading rendering" "This system qualifies for Ultra quality!" \
    "couldn't exec editor.cfg" "execing default.cfg" "couldn't exec vorn3.cfg" "couldn't exec autoexec.cfg" "first-frame "; do
    expect_line "$line"
  done
  grep -aq "^pid: [0-9]" out.txt || fail "no pid line"
  # The shipped configuration runs without a line the console does not know.
  grep -a "Unknown command" out.txt && fail "a shipped configuration file runs an unknown command"
  [ "$(grep -ac "qualifies for" out.txt)" -eq 2 ] || fail "a first run classifies the machine twice"
  [ -f C/brask/config.spec ] || fail "config.spec was not created"
  grep -aq $'^seta com_machineSpec "3"\r$' C/brask/vorn3.cfg || fail "the first run did not save the classification"
  run +quit
  expect_status 0
  grep -aq "qualifies for" out.txt && fail "a second run classified the machine again"
  [ -e C/Vitreo ] && fail "a dedicated server made the GL layer's files"
  # Every "+" line runs, however many, the closing +quit too.
  lines=()
  for i in $(seq 40); do lines+=(+echo "line$i"); done
  run "${lines[@]}" +quit
  expect_status 0
  expect_line "line1 "
  expect_line "line40 "
  ;;
paths)
  # Without the variables the save and configuration paths are their
  # defaults below the home directory, never the directory started in.
  mkdir -p H
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$tree/H" timeout 150 "$vorn3" +set fs_basepath B \
    +set net_serverDedicated 1 +quit > out.txt 2>&1
  status=$?
  expect_status 0
  [ -f H/.config/palvex/brask/vorn3.cfg ] || fail "vorn3.cfg is not below \$HOME/.config/palvex"
  [ -f H/.config/palvex/brask/config.spec ] || fail "config.spec is not below \$HOME/.config/palvex"
  extra=$(ls -A | grep -avxE 'B|S|C|H|out.txt')
  [ -z "$extra" ] || fail "made in the working directory: $extra"
  ;;
hostile)
  # Hostile paks in base/ at start-up: an addon.conf declaring INT_MAX bytes,
  # a configuration declaring a gibibyte over a mebibyte of deflated data,
  # and an honest 64 MiB configuration; "exec" of each answers at once.
  python3 - B/base/pak001.pk4 <<'PY' || fail "no hostile pak written"
import struct, sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path, 'w') as pak:
    pak.writestr('addon.conf', 'x')
    pak.writestr(zipfile.ZipInfo('bomb.cfg'), bytes(1 << 20), zipfile.ZIP_DEFLATED, 9)
    pak.writestr(zipfile.ZipInfo('big.cfg'), b'\n' * (64 << 20), zipfile.ZIP_DEFLATED, 9)
data = bytearray(open(path, 'rb').read())
def declare(name, size):
    for signature, offset in ((b'PK\x03\x04', 22), (b'PK\x01\x02', 24)):
        at = data.find(signature)
        while at >= 0:
            name_at = at + (30 if signature == b'PK\x03\x04' else 46)
            if data[name_at:name_at + len(name)] == name.encode():
                struct.pack_into('<I', data, at + offset, size)
            at = data.find(signature, at + 4)
declare('addon.conf', 0x7fffffff)
declare('bomb.cfg', 1 << 30)
open(path, 'wb').write(data)
PY
  # Two links back to their own folder, under a directory tree listing.
  mkdir -p B/base/loops
  printf 'x' > B/base/loops/file.txt
  ln -s . B/base/loops/again
  ln -s . B/base/loops/more
  run +exec bomb.cfg +exec big.cfg +dirtree loops +quit
  expect_status 0
  pak="B/base/pak001.pk4"
  expect_line "pak $pak: member 'addon.conf' refused: it is larger than a file can be"
  expect_line "pak $pak: member 'bomb.cfg' refused: it declares more bytes than its data can hold"
  expect_line "couldn't exec bomb.cfg"
  expect_line "couldn't exec big.cfg: its 67108864 bytes do not fit the command buffer"
  expect_line "loops/file.txt"
  expect_line "1 files"
  ;;
stdin)
  # The last line has no line end; it runs all the same.
  printf 'echo piped one\nset x 1; echo piped "two;three"\nquit' > in.txt
  run < in.txt
  expect_status 0
  expect_line "piped one "
  expect_line "piped two;three "
  # A zero byte ends its line; the lines after it run.
  printf 'echo a\0b\necho after zero\nquit\n' > in.txt
  run < in.txt
  expect_status 0
  expect_line "a "
  expect_line "after zero "
  # A line too long for the command buffer is dropped with a message and
  # the next lines run at once.
  { printf 'echo '; head -c 4000000 /dev/zero | tr '\0' x; printf '\necho after long\nquit\n'; } > in.txt
  run < in.txt
  expect_status 0
  expect_line "read overflow: a line of more than 65534 bytes is dropped"
  expect_line "after long "
  ;;
archive)
  printf 'seta com_showFPS 1\necho next\nquit\n' > in.txt
  run < in.txt
  expect_status 0
  [ -f C/brask/vorn3.cfg ] || fail "vorn3.cfg was not written"
  grep -aq $'^seta com_showFPS "1"\r$' C/brask/vorn3.cfg || fail "vorn3.cfg lacks the archived setting"
  head -1 C/brask/vorn3.cfg | grep -aq $'^unbindall\r$' || fail "vorn3.cfg does not start with unbindall"
  run +quit
  expect_status 0
  expect_line "execing vorn3.cfg"
  # A setting changed in the frame that quits is written all the same.
  run +seta com_showFPS 0 +quit
  expect_status 0
  grep -aq $'^seta com_showFPS "0"\r$' C/brask/vorn3.cfg || fail "the quitting frame's setting was not written"
  # Quotes in a value cannot end it and start commands on the next start.
  run +seta com_dbgClientAdr 'x";echo injected;"' +quit
  grep -aqF $'seta com_dbgClientAdr "x;echo injected;"\r' C/brask/vorn3.cfg || fail "the quoted value was not written whole"
  run +quit
  expect_status 0
  grep -aqx 'injected ' out.txt && fail "a written value ran as a command"
  # Nor can the name of an archived variable.
  run +setu 'x;echo injected' 1 +quit
  expect_status 0
  mv out.txt refused.txt
  run +quit
  grep -aqx 'injected ' out.txt && fail "a written name ran as a command"
  grep -aqxF 'Invalid cvar name "x;echo injected": it would not read back from a configuration file' refused.txt ||
    fail "the name was not refused"
  # The write prints nothing of its own, and developer mode stays on.
  printf 'seta com_showFPS 1\necho next\ndeveloper\nquit\n' > in.txt
  run +set developer 1 < in.txt
  expect_status 0
  grep -aq 'writing to:.*vorn3.cfg' out.txt && fail "the write printed in developer mode"
  grep -aqF '"developer" is:"1"' out.txt || fail "developer mode was not restored"
  grep -aq $'^seta com_showFPS "1"\r$' C/brask/vorn3.cfg || fail "the change was not written"
  ;;
bindings)
  # A user's session on a real terminal: a binding and a setting typed in
  # land in the configuration file and come back on the next start.
  socket=vorn3-e2e-$$
  tmux -L "$socket" new-session -d -c "$tree" -x 120 -y 30 \
    "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '$vorn3' +set fs_basepath B +set fs_savepath S +set fs_configpath C +set in_tty 1 +set net_serverDedicated 1 > out.txt 2>&1; echo \$? > status.txt"
  for _ in $(seq 100); do grep -aq "terminal support enabled" out.txt 2>/dev/null && break; sleep 0.1; done
  tmux -L "$socket" send-keys -t 0 'echo hello' Enter
  tmux -L "$socket" send-keys -t 0 'bind x "echo x"' Enter
  tmux -L "$socket" send-keys -t 0 'seta com_showFPS 1' Enter
  tmux -L "$socket" send-keys -t 0 'quit' Enter
  for _ in $(seq 100); do [ -s status.txt ] && break; sleep 0.1; done
  tmux -L "$socket" kill-server 2>/dev/null
  status=$(cat status.txt 2>/dev/null || echo none)
  expect_status 0
  expect_line "hello "
  grep -aqxF $'bind "x" "echo x"\r' C/brask/vorn3.cfg || fail "vorn3.cfg lacks the binding"
  grep -aqxF $'seta com_showFPS "1"\r' C/brask/vorn3.cfg || fail "vorn3.cfg lacks the setting"
  run +bind x +com_showFPS +quit
  expect_status 0
  expect_line "execing vorn3.cfg"
  expect_line '"x" = "echo x"'
  grep -aqF '"com_showFPS" is:"1"' out.txt || fail "the setting did not come back"
  ;;
reload)
  # A configuration file that asks for a reload: ignored at the first start,
  # refused inside the reload that runs it again.
  mkdir -p C/brask && printf 'reloadEngine\n' > C/brask/autoexec.cfg
  printf 'reloadEngine\necho after_reload\nquit\n' > in.txt
  run < in.txt
  expect_status 0
  expect_line "reloadEngine: the engine is being reloaded, the request is ignored"
  expect_line "after_reload "
  [ "$(grep -ac "ReloadEngine end" out.txt)" -eq 1 ] || fail "the engine was not reloaded exactly once"
  ;;
sound)
  # Under a virtual X server the window starts the sound hardware; OpenAL
  # Soft's wave writer records what the menu's sound world plays, and
  # testSound plays a generated tone there.
  mkdir -p B/base/sound
  python3 "$support/wave_tone.py" write B/base/sound/tone.wav 440 1 || fail "no tone written"
  printf '[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n[wave]\nfile = %s\n' "$tree/out.wav" > alsoft.conf
  env -u SDL_VIDEODRIVER ALSOFT_CONF="$tree/alsoft.conf" XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 \
    timeout 60 "$support/with-xvfb.sh" "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C \
    < <(sleep 2; echo 'testSound sound/tone.wav'; sleep 3; echo quit) > out.txt 2>&1
  status=$?
  expect_status 0
  expect_line "OpenAL: found device 'Wave File Writer'"
  python3 "$support/wave_tone.py" check out.wav 440 >> out.txt || fail "the tone is not in the written file"
  ;;
speaker)
  # The slice's hum as OpenAL Soft's wave writer records it: the speaker in
  # room B plays it from the level's start, looping, so every half second of
  # the last three carries its 110 Hz on both channels. The player stands in
  # room B facing the speaker, so the door between does not muffle it and
  # neither side is far from it; the level's monsters, which would walk to
  # him, are left out.
  printf '[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n[wave]\nfile = %s\n' "$tree/out.wav" > alsoft.conf
  env -u SDL_VIDEODRIVER ALSOFT_CONF="$tree/alsoft.conf" XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 \
    timeout 120 "$support/with-xvfb.sh" "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C +set net_allowCheats 1 \
    +set g_monsters 0 +map slice +wait 5 +setviewpos 960 256 68 270 < <(level_then_quit 5) > out.txt 2>&1
  status=$?
  expect_status 0
  expect_line "OpenAL: found device 'Wave File Writer'"
  python3 - out.wav "$support" <<'PY' || fail "the hum does not keep looping"
import sys
sys.path.insert(0, sys.argv[2])
import wave_tone
channels, rate, values = wave_tone.read_pcm16(sys.argv[1])
assert channels == 2, channels
frames = values[len(values) - 6 * rate:]
amplitude = lambda samples, hz: wave_tone.amplitude(samples, rate, hz)
# The level's other sounds play beside it: the hum stands well above a
# neighbouring frequency in every half second, beating but never gone.
for channel in (0, 1):
    samples = frames[channel::2]
    for start in range(0, 3 * rate, rate // 2):
        part = samples[start:start + rate // 2]
        hum, beside = max(wave_tone.piece_amplitudes(part, rate, 110.25)), amplitude(part, 150)
        assert hum > 200 and hum > 10 * beside, (channel, start, hum, beside)
PY
  ;;
loop)
  # A variable that runs itself: each run of the buffer ends, and the lines
  # typed after it run.
  printf 'set loop "vstr loop"\nvstr loop\necho alive\nquit\n' > in.txt
  run < in.txt
  expect_status 0
  expect_line "alive "
  grep -aq "more than 65536 commands, the rest waits" out.txt || fail "no message about the endless commands"
  # A configuration file that executes itself at its end, after an
  # unterminated quote: refused, and "quit" from standard input ends the program.
  mkdir -p C/brask && printf 'echo "unterminated\nexec autoexec.cfg' > C/brask/autoexec.cfg
  printf 'echo alive\nquit\n' > in.txt
  run < in.txt
  expect_status 0
  expect_line "couldn't exec autoexec.cfg: it is already being executed"
  expect_line "alive "
  ;;
timescale)
  # Scaled tics run ahead of the tic count's schedule; the main loop still
  # takes the lines that come after.
  run +set net_allowCheats 1 < <(echo 'timescale 10'; sleep 2; printf 'timescale 1\necho alive\nquit\n')
  expect_status 0
  expect_line "alive "
  ;;
journal)
  mkdir -p C/brask && touch C/brask/config.spec
  for file in editor.cfg vorn3.cfg autoexec.cfg; do printf 'echo from %s\n' "$file" > "C/brask/$file"; done
  printf 'echo journal one\nset e2e_value 42\ne2e_value\nquit\n' > in.txt
  run +set com_journal 1 < in.txt
  expect_status 0
  # The process id and script compile times differ from run to run.
  steady() { grep -av '^pid:' out.txt | grep -av 'ournal' | grep -av "^Compiled '"; }
  steady > recorded.txt
  run +set com_journal 2 < /dev/null
  expect_status 0
  expect_line "Replaying journaled events"
  steady > replayed.txt
  diff recorded.txt replayed.txt || fail "the replay differs from the recording"
  grep -aqF '"e2e_value" is:"42"' replayed.txt || fail "the replay did not run the typed commands"
  # A configuration file missing while recording is missing in the replay too.
  rm C/brask/editor.cfg
  run +set com_journal 1 < in.txt
  steady > recorded.txt
  run +set com_journal 2 < /dev/null
  steady > replayed.txt
  diff recorded.txt replayed.txt || fail "the replay without editor.cfg differs from the recording"
  # The level is fixed at start-up: set later, it opens nothing and writes nowhere.
  for command in 'set com_journal 1' 'sets com_journal 2' 'seta com_journal 1'; do
    printf '%s\necho alive\nquit\n' "$command" > in.txt
    run < in.txt
    expect_status 0
    expect_line "alive "
  done
  ;;
errors)
  run +set net_serverDedicated 0 +set com_skipRenderer 1 +set developer 1 +error
  expect_status 1
  expect_line "ERROR: Testing drop error"
  grep -aq "^Sys_Error: Testing drop error" out.txt || fail "no Sys_Error line"
  run +set net_serverDedicated 0 +set com_skipRenderer 1 +set developer 1 +error fatal
  expect_status 1
  expect_line "shutting down: Testing fatal error"
  run +set net_serverDedicated 0 +set com_skipRenderer 1 +error +quit
  expect_status 0
  expect_line "error may only be used in developer mode"
  ;;
simd)
  # The processor chosen at start-up is reported, and the self-test finds
  # every operation equal to the generic code (cheats allow it on a server).
  run +set net_allowCheats 1 +testSIMD +quit
  expect_status 0
  expect_line "vorn using generic code for SIMD processing"
  expect_line "using generic code for SIMD processing"
  [ "$(grep -ac '^   simd->.* ok' out.txt)" -ge 200 ] || fail "too few ok verdicts"
  grep -a '^   simd->' out.txt | grep -av ' ok' > /dev/null && fail "a verdict is not ok"
  run +set net_allowCheats 1 +testSIMD AltiVec +quit
  expect_line "CPU does not support AltiVec"
  # Forced from start-up, the CPU's processor is made only when the setting
  # is cleared; the self-test meanwhile tests the generic processor.
  printf 'testSIMD\nset com_forceGenericSIMD 0\nwait\nquit\n' > in.txt
  run +set net_allowCheats 1 +set com_forceGenericSIMD 1 < in.txt
  expect_status 0
  expect_line "testSIMD: no processor chosen for the CPU, testing the generic processor"
  grep -a -A10000 "^testSIMD: no processor" out.txt | grep -ax "vorn using generic code for SIMD processing" > /dev/null ||
    fail "clearing com_forceGenericSIMD chose no processor"
  ;;
terminal)
  # The line editor on a real terminal: tmux types, the output goes to a file.
  session=vorn3-e2e-$$
  tmux new-session -d -s "$session" -x 120 -y 30 \
    "'$vorn3' +set fs_basepath B +set fs_savepath S +set fs_configpath C +set net_serverDedicated 1 +set in_tty 1 > out.txt 2>&1; echo \$? > status.txt"
  for _ in $(seq 100); do grep -aq "terminal support enabled" out.txt 2>/dev/null && break; sleep 0.1; done
  tmux send-keys -t "$session" 'echo abc' Left Left X Enter
  tmux send-keys -t "$session" 'qui' Tab Enter
  for _ in $(seq 100); do [ -s status.txt ] && break; sleep 0.1; done
  tmux kill-session -t "$session" 2>/dev/null
  status=$(cat status.txt 2>/dev/null || echo none)
  expect_status 0
  expect_line "terminal support enabled ( use +set in_tty 0 to disable )"
  expect_line "aXbc "
  expect_line "shutdown terminal support"
  ;;
window)
  windowed +quit
  expect_status 0
  expect_line "Disable multi-threading rendering"
  expect_line "Using 8 color bits, 24 depth, 8 stencil display"
  grep -aq "Couldn't set GL mode" out.txt && fail "the first mode was refused"
  grep -aq "Render thread" out.txt && fail "a render thread started without r_multithread"
  # The GL layer's start-up made its settings file and option files below
  # the configuration path in use.
  grep -aqx "LIBGL_NOPSA 1" C/Vitreo/vitreo.cfg || fail "no GL layer settings file"
  [ "$(cat C/Vitreo/LIBGL_MIPMAP)" = 3 ] || fail "no GL layer option file"
  [ -e X/palvex/Vitreo ] && fail "the GL layer's files ignored fs_configpath"
  # The driver's strings and extensions, and the back end chosen from them.
  windowed +set r_multiSamples 0 +gfxInfo +listFramebuffers +envshot +envshot base +benchmark +reportImageDuplication +quit
  expect_status 0
  # Mesa has framebuffer objects, so their list prints nothing.
  grep -aq "GL_EXT_framebuffer_object is not available." out.txt && fail "the driver's framebuffer objects were not found"
  expect_line "USAGE: envshot <basename> [size] [blends]"
  expect_line "No primary view."
  expect_line "No primaryView for benchmarking"
  expect_line "Images with duplicated contents:"
  grep -aqE "^[0-9]+ / [0-9]+ collisions$" out.txt || fail "no image duplication summary"
  grep -aq "^OpenGL renderer: .*llvmpipe" out.txt || fail "no llvmpipe renderer line"
  expect_line "...using GL_ARB_multitexture"
  expect_line "X..GL_EXT_shared_texture_palette not found"
  expect_line "using ARB2 AmigaOS4 renderSystem"
  grep -aq "^GL_RENDERER: .*llvmpipe" out.txt || fail "gfxInfo names no llvmpipe"
  expect_line "ARB path ENABLED"
  expect_line "ARB2 path ENABLED (ACTIVE)"
  # Screenshots of a frame, the same with the render thread;
  # numbers skip the files that exist, and bad sizes are refused.
  windowed +set r_multiSamples 0 +set r_clear "0 0 1" +screenshot +screenshot 300 7 +screenshot 0 5 +screenshot 30000 30000 +quit
  expect_status 0
  expect_line "Wrote screenshots/shot00001.tga"
  expect_line "Wrote screenshots/shot00002.tga"
  expect_line "screenshot: bad size 0 x 5"
  expect_line "screenshot: bad size 30000 x 30000"
  windowed +set r_multiSamples 0 +set r_multithread 1 +set r_clear "0 0 1" +screenshot +quit
  expect_status 0
  expect_line "Wrote screenshots/shot00003.tga"
  # A full restart makes the context anew, on either thread, and frames
  # still capture; a partial one keeps it.
  for thread in 0 1; do
    windowed +set r_multiSamples 0 +set r_multithread $thread +set r_clear "0 0 1" +vid_restart +vid_restart partial \
      +screenshot after_restart_$thread.tga +quit
    expect_status 0
    [ "$(grep -ac -- '----- Initializing OpenGL -----' out.txt)" = 2 ] || fail "vid_restart made no second context"
    expect_line "Wrote after_restart_$thread.tga"
  done
  cmp -s "$(find S -name after_restart_0.tga)" "$(find S -name after_restart_1.tga)" || fail "the restarts' captures differ"
  shots=$(find S -name 'shot0000*.tga' | sort)
  python3 - $shots <<'PY' || fail "the screenshots are not the window's frame"
import sys
first, small, threaded = (open(name, 'rb').read() for name in sys.argv[1:])
width, height = first[12] | first[13] << 8, first[14] | first[15] << 8
assert (first[2], first[16]) == (2, 24) and len(first) == 18 + width * height * 3, first[:18]
# Without a map or a menu the console fills the frame (its lines differ
# with the render thread's); the small shot is drawn at its own size.
assert small[12:16] == bytes([44, 1, 7, 0]) and len(small) == 18 + 300 * 7 * 3
assert threaded[:18] == first[:18] and len(threaded) == len(first)
assert first[18:].count(first[18:21]) * 3 != len(first) - 18
PY
  windowed +set r_multithread 1 +quit
  expect_status 0
  expect_line "Enable multi-threading rendering"
  # The context moves to the thread and back, and the thread stops before
  # the window's GL shuts down.
  order=$(grep -aE '^(GLimp_|\[Morrow\]|Using |Shutting down OpenGL)' out.txt | sed -E 's/start -> [0-9]+\(/start -> N(/')
  expected='Using 8 color bits, 24 depth, 8 stencil display
GLimp_DeactivateContext
[Morrow]: Render thread start -> N(render_thread)
[Morrow]: Enter vorn3 render thread -> render_thread
GLimp_ActivateContext
GLimp_DeactivateContext
[Morrow]: Leave vorn3 render thread -> render_thread
GLimp_ActivateContext
[Morrow]: Render thread shutdown -> render_thread
Shutting down OpenGL subsystem'
  [ "$order" = "$expected" ] || fail "render thread lines out of order: $order"
  ;;
renderer)
  # Under a virtual X server: every program the renderer loads ships with
  # the game; settings that once ended the program are drawn or clamped;
  # a GUI from a pak larger than a frame-memory block is drawn.
  windowed +set r_multiSamples 0 +quit
  expect_status 0
  [ "$(grep -ac '^Loading external shader ARB2 == glprogs/' out.txt)" = 13 ] || fail "not every program was loaded"
  grep -aqE '^: (File|!!ARB|END) not found$|GL_PROGRAM_ERROR' out.txt && fail "a program failed to load"
  windowed +set r_multiSamples 0 +set r_lockSurfaces 1 +screenshot +vid_restart +screenshot +quit
  expect_status 0
  expect_line "Wrote screenshots/shot00002.tga"
  windowed +set r_multiSamples 0 +set r_screenFraction 0 +screenshot +quit
  expect_status 0
  expect_line "r_screenFraction 0 is out of range, set to 1"
  expect_line "Wrote screenshots/shot00003.tga"
  # 10,000 windows: their vertices take 2.4 MB of frame memory.
  python3 - B/base/pak001.pk4 <<'PY' || fail "no GUI pak written"
import sys, zipfile
lines = ["windowDef Desktop {", "\trect 0, 0, 640, 480", "\tbackcolor 0, 0, 1, 1"]
for i in range(10000):
    lines.append("\twindowDef W%d { rect %d, %d, 6, 4 backcolor 1, 0, 0, 1 }" % (i, i % 100 * 6, i // 100 * 4))
lines.append("}")
with zipfile.ZipFile(sys.argv[1], "w") as pak:
    pak.writestr("guis/many.gui", "\n".join(lines) + "\n")
PY
  windowed +set r_multiSamples 0 +testGUI guis/many.gui +wait 3 +screenshot +quit
  expect_status 0
  expect_line "Wrote screenshots/shot00004.tga"
  PYTHONPATH="$support" python3 - "$(find S -name shot00004.tga)" <<'PY' || fail "the capture does not show the GUI's windows"
import sys
from virtual_screen import load
pixel = load(sys.argv[1])
for x, y in ((3, 2), (320, 200), (597, 397)):
    assert pixel(x, y) == (255, 0, 0), (x, y, pixel(x, y))
assert pixel(320, 440) == (0, 0, 255), pixel(320, 440)
PY
  ;;
collision)
  # No map is loaded: the collision model manager holds no model.
  run +set developer 1 +listCollisionModels +collisionModelInfo +collisionModelInfo all +quit
  expect_status 0
  expect_line "   0 KB in 0 models"
  expect_line "usage: collisionModelInfo <modelNum>"
  expect_line "use 'all' instead of the model number for accumulated info"
  ;;
dmap)
  # Generated rooms compile to their "proc" and "cm" files under the save
  # path; a hole gives only the leak trace. Tools are cheats in a network game.
  mkdir -p B/base/maps B/base/materials
  python3 "$support/dmap_rooms.py" B/base/maps/rooms.map 2 || fail "no map written"
  python3 "$support/dmap_rooms.py" B/base/maps/leaky.map 1 --leak || fail "no map written"
  python3 -c "import sys; sys.path.insert(0, '$support'); import dmap_rooms; print(dmap_rooms.materials(), end='')" \
    > B/base/materials/dmap.mtr || fail "no materials written"
  run +set net_allowCheats 1 +dmap rooms +quit
  expect_status 0
  for line in "---- dmap ----" "loading maps/rooms" "    2 areas" "writing maps/rooms.proc" "writing maps/rooms.cm"; do
    expect_line "$line"
  done
  grep -aqE '^ +[0-9]+ seconds for dmap$' out.txt || fail "no dmap timing line"
  grep -aqE '^ +[0-9]+ seconds to create collision map$' out.txt || fail "no collision map timing line"
  head -1 S/brask/maps/rooms.proc | grep -aq '^mapProcFile003' || fail "no proc file"
  grep -aq '^interAreaPortals' S/brask/maps/rooms.proc || fail "the proc file has no portals"
  [ -s S/brask/maps/rooms.cm ] || fail "no cm file"
  run +set net_allowCheats 1 +dmap leaky +quit
  expect_status 0
  expect_line "Leak on entity # 1"
  expect_line "entity reached from outside -- no filling"
  # The light stands in the player's leaf and, placed last, is its occupant.
  tail -1 S/brask/maps/leaky.lin | grep -aqx '256.000000 256.000000 128.000000' || fail "the trace does not end at the entity"
  [ -e S/brask/maps/leaky.proc ] && fail "a leaking map wrote its proc file"
  [ -e S/brask/maps/leaky.cm ] && fail "a leaking map wrote its cm file"
  ;;
aas)
  # The base pak's slice, as a user compiles its navigation: both types
  # through every stage, the pak's compiled level clipping the sides, into
  # the same bytes the build packed, run after run; runReach recomputes the
  # same reachabilities. Then the brush maps, and a copy with a hole in a
  # wall leaks.
  run +set net_allowCheats 1 +runAAS slice +quit
  expect_status 0
  python3 - out.txt <<'PY' || fail "the stages are not printed in order"
import sys
lines = open(sys.argv[1], "rb").read().decode("latin-1").replace("\r", "\n").split("\n")
at = 0
for ext in ("aas48", "aas96"):
    for stage in ["[Brush Load]", "[Brush Merge]", "    57 brush sides clipped", "[Brush BSP]", "[Portalize BSP]",
                  "[Remove Outside]", "[Gravitational Subdivision]", "[Merge Portals]", "[Melt Portals]",
                  "[Ledge Subdivision]", "[Merge Leaf Nodes]", "[Merge Portals]", "[Melt Portals]", "[Store AAS]",
                  "[Reachability]", "[Clustering]", "[Write AAS]", "writing maps/slice." + ext, "done.",
                  "     0 seconds to create AAS"]:
        at = lines.index(stage, at) + 1
PY
  mkdir pak && (cd pak && unzip -q ../B/base/pak000.pk4 maps/slice.aas48 maps/slice.aas96) || fail "the pak holds no navigation"
  head -c 16 S/brask/maps/slice.aas48 | grep -aqx 'VornAAS "1.07"' || fail "not a navigation file"
  sed -n 3p S/brask/maps/slice.aas48 | grep -aqxE '[0-9]+' || fail "no map CRC"
  for ext in aas48 aas96; do
    cmp -s pak/maps/slice.$ext S/brask/maps/slice.$ext || fail "slice.$ext differs from the pak's"
  done
  run +set net_allowCheats 1 +runAAS slice +runReach slice +quit
  expect_status 0
  [ "$(grep -acE '^ +0 seconds to calculate reachability$' out.txt)" -eq 2 ] || fail "not two reachability runs"
  for ext in aas48 aas96; do
    cmp -s pak/maps/slice.$ext S/brask/maps/slice.$ext || fail "slice.$ext differs after a second run"
  done
  run +set net_allowCheats 1 +runAAS -writeBrushMap slice +quit
  expect_status 0
  for line in "writeBrushMap = true" "writing maps/slice_aas48.map..." "writing maps/slice_aas48_ledge.map..."; do
    expect_line "$line"
  done
  grep -aq '^// primitive 0$' S/brask/maps/slice_aas48.map || fail "the brush map does not hold the solid leaves"
  [ -s S/brask/maps/slice_aas96.map ] || fail "no brush map of the second type"
  # One primitive per ledge, every side of the ledge material.
  [ "$(grep -ac '^// primitive' S/brask/maps/slice_aas48_ledge.map)" -eq 14 ] || fail "not one primitive per ledge"
  grep -a '^ *( ' S/brask/maps/slice_aas48_ledge.map | grep -av ' textures/base_trim/bluetex4q_ed 0 0 0$' \
    && fail "a ledge side of another material"
  mkdir -p B/base/maps
  python3 "$data/../slice_map.py" B/base/maps/slice_leak.map --leak || fail "no map written"
  run +set net_allowCheats 1 +runAAS slice_leak +quit
  expect_status 0
  expect_line "WARNING: reached outside from entity 1 (info_player_start)"
  expect_line "maps/slice_leak has no outside"
  tail -1 S/brask/maps/slice_leak.lin | grep -aqx $'64.000000 160.000000 1.000000\r' || fail "the trace does not end at the start"
  ;;
x-lost)
  # The X server goes away mid-level: Xlib ends the program from its own
  # handler, and the exit handlers then destroy the game's objects in any
  # order; none may touch memory another has freed.
  cat > lose-x.sh <<'SH'
"$@" & game=$!
for _ in $(seq 900); do
  grep -aqx "slice: main" out.txt && break
  sleep 0.1
done
kill "$XVFB_PID"
wait "$game"
SH
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$support/with-xvfb.sh" \
    bash lose-x.sh "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C +map slice > out.txt 2>&1
  status=$?
  expect_line "slice: main"
  grep -aqE "X connection to :[0-9]+ broken|XIO: +fatal IO error" out.txt || fail "the X connection was not lost"
  grep -aq "AddressSanitizer" out.txt && fail "the exit after the lost connection touched freed memory"
  expect_status 1
  ;;
slice)
  # The base pak's slice from its start, as a new player sees it: lit by
  # light_a, darker away from it, the pillar's stencil shadow on the floor,
  # the door shut in the doorway; light_a triggered off goes black.
  # Floor points are projected through the start's view (eye 64 160 68,
  # yaw 0, fov 90 at 4:3) and read from the captures.
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set r_shadows 1 +map slice +wait 30 +screenshot lit.tga \
    +trigger light_a +wait 5 +screenshot off.tga +quit
  expect_status 0
  for line in "----- Game Map Init -----" "Spawning entities" "...25 entities spawned, 0 inhibited" "slice: main" \
      "Wrote lit.tga" "Wrote off.tga"; do
    expect_line "$line"
  done
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set r_shadows 0 +map slice +wait 30 +screenshot unshadowed.tga +quit
  expect_status 0
  PYTHONPATH="$support" python3 - "$(find S -name lit.tga)" "$(find S -name off.tga)" "$(find S -name unshadowed.tga)" \
      <<'PY' || fail "the captures do not show the lit slice"
import sys
from virtual_screen import load
lit, off, unshadowed = (load(path) for path in sys.argv[1:4])
eye = (64.0, 160.0, 68.0)
def floor(image, x, y):
    """The pixel of the floor point (x, y, 0) seen from the start."""
    f, l, u = x - eye[0], y - eye[1], -eye[2]
    return image(320 - 320 * l / f, 240 - 320 * u / f)
light = (192.0, 160.0)
under = floor(lit, *light)
assert min(under) > 100 and under[0] >= under[2], under
# Along +x away from the light, strictly darker in every channel.
near, far = floor(lit, light[0] + 150, light[1]), floor(lit, light[0] + 300, light[1])
assert all(a > b > c for a, b, c in zip(under, near, far)), (under, near, far)
# Behind the pillar from the light, and a point as far from it in the open.
shadow, beside = (394.0, 324.0), (326.0, 383.0)
dark, bright = floor(lit, *shadow), floor(lit, *beside)
assert sum(dark) * 4 < sum(bright), (dark, bright)
plain, plain_beside = floor(unshadowed, *shadow), floor(unshadowed, *beside)
assert abs(sum(plain) - sum(plain_beside)) <= 0.1 * sum(plain_beside), (plain, plain_beside)
# Where room B's floor shows through the doorway, past the pillar, the
# shut door is lit by light_a instead.
room_b = floor(lit, 600.0, 236.0)
assert room_b[2] <= room_b[0], room_b
# Triggered, light_a is off: the point under it goes black.
assert max(floor(off, *light)) < 8, floor(off, *light)
PY
  cmp -s "$(find S -name lit.tga)" "$(find S -name off.tga)" && fail "the frame did not change after the trigger"
  ;;
slice-animated)
  # The slice's walking vorn on the ledge seen from room B's floor (eye
  # 620 64 68, yaw 0, fov 90 at 4:3), its side to the player: its legs move
  # between two captures half a stride apart while the wall above it stays;
  # the other vorn, triggered, fires its volley.
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set net_allowCheats 1 +set com_fixedTic 1 +map slice \
    +wait 10 +script "\$player1.setOrigin('620 64 0');" +wait 5 +screenshot walk1.tga +wait 31 \
    +screenshot walk2.tga +trigger animate_volley +wait 20 +quit
  expect_status 0
  for line in "Wrote walk1.tga" "Wrote walk2.tga" "slice: volley"; do
    expect_line "$line"
  done
  PYTHONPATH="$support" python3 - "$(find S -name walk1.tga)" "$(find S -name walk2.tga)" <<'PY' \
      || fail "the vorn on the ledge does not walk"
import sys
from virtual_screen import load, project, upright, changed
walk1, walk2 = (load(path) for path in sys.argv[1:3])
eye = (620.0, 64.0, 68.0)
legs, wall = upright(eye, 960, 64, 24, 64, 98), upright(eye, 960, 64, 24, 200, 240)
# The figure stands out from the ledge's wall above it.
above = project(eye, 960, 64, 200)[1]
assert changed(walk1, lambda x, y: walk1(x, above), legs) > 50, changed(walk1, lambda x, y: walk1(x, above), legs)
assert changed(walk1, walk2, legs) > 50, (changed(walk1, walk2, legs), len(legs))
assert changed(walk1, walk2, wall) == 0, changed(walk1, walk2, wall)
PY
  ;;
slice-door)
  # The door in the doorway seen from the start: shut, room B does not
  # draw through it; triggered, it rises on its portal and room B's floor
  # shows bluish through the doorway; after its wait it is shut again.
  # Fixed tics make the frames the same game time on any machine.
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice +wait 30 +screenshot shut.tga \
    +trigger door1 +wait 60 +screenshot open.tga +wait 400 +screenshot again.tga +quit
  expect_status 0
  expect_line "Wrote again.tga"
  PYTHONPATH="$support" python3 - "$(find S -name shut.tga)" "$(find S -name open.tga)" "$(find S -name again.tga)" \
      <<'PY' || fail "the captures do not show the door shut, open and shut again"
import sys
from virtual_screen import load
shut, opened, again = (load(path) for path in sys.argv[1:4])
eye = (64.0, 160.0, 68.0)
def floor(image, x, y):
    """The pixel of the floor point (x, y, 0) seen from the start."""
    f, l, u = x - eye[0], y - eye[1], -eye[2]
    return image(320 - 320 * l / f, 240 - 320 * u / f)
for name, image, bluish in (("shut", shut, False), ("open", opened, True), ("again", again, False)):
    room_b = floor(image, 600.0, 236.0)
    assert (room_b[2] > room_b[0]) == bluish, (name, room_b)
PY
  ;;
show-triggers)
  # g_showTriggers draws the trigger volumes in orange: the door's trigger
  # before the doorway shows from the start, where it did not before, and
  # the pickup volumes of room A's rifle and cells on the floor before it.
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice +wait 10 +screenshot plain.tga \
    +g_showTriggers 1 +wait 5 +screenshot shown.tga +quit
  expect_status 0
  PYTHONPATH="$support" python3 - "$(find S -name plain.tga)" "$(find S -name shown.tga)" <<'PY' || fail "no trigger volume drawn"
import sys
from virtual_screen import read_capture
width, height, plain = read_capture(sys.argv[1])
_, _, shown = read_capture(sys.argv[2])
def orange(p):
    r, g, b = p
    return r > 150 and r > 1.4 * g and g > 1.4 * b
drawn = [(x, y) for y in range(height) for x in range(width) if orange(shown(x, y)) and not orange(plain(x, y))]
assert len(drawn) > 50, len(drawn)
# The door's trigger before the doorway, left of the view's middle around
# the pillar's edge, about eye height; the items lie below the horizon.
door = set((x, y) for x, y in drawn if width * 0.2 < x < width * 0.5 and height * 0.3 < y < height * 0.66)
assert len(door) > 50, len(door)
items = [(x, y) for x, y in drawn if (x, y) not in door]
assert len(items) > 50 and all(y > height * 0.66 for _, y in items), (len(items), min(y for _, y in items))
PY
  ;;
slice-crate)
  # Room B from its doorway: triggered, the explodable crate bursts, its
  # effect flashes and scorches the floor below it, and its blast breaks the
  # panel beyond it from teal to red. The same run with decals off shows the
  # floor as lit without the scorch. The player is moved to the doorway by a
  # line of script ("map" turns developer off); fixed tics make 10 frames the
  # same game time on any machine. The level's monster, which would come to
  # him, is left out.
  for decals in 1 0; do
    windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set net_allowCheats 1 +set g_decals $decals \
      +set com_fixedTic 1 +set g_monsters 0 +map slice +set developer 1 +wait 30 \
      +script "sys.getEntity(\"player1\").setOrigin('560 256 0')" +wait 10 +screenshot before$decals.tga \
      +trigger crate_boom +wait 10 +screenshot flash$decals.tga +wait 190 +screenshot after$decals.tga +quit
    expect_status 0
    expect_line "Wrote after$decals.tga"
  done
  PYTHONPATH="$support" python3 - "$(find S -name before1.tga)" "$(find S -name after1.tga)" \
      "$(find S -name after0.tga)" "$(find S -name flash1.tga)" <<'PY' || fail "the captures do not show the burst crate"
import sys
from virtual_screen import load
before, after, undecaled, flash = (load(path) for path in sys.argv[1:5])
eye = (560.0, 256.0, 68.0)
def seen(image, x, y, z):
    """The pixel of the point seen from the eye, looking along +x."""
    f, l, u = x - eye[0], y - eye[1], z - eye[2]
    return image(320 - 320 * l / f, 240 - 320 * u / f)
# The floor before the crate brighter in the flash (the burst crate, lit
# from inside, hides the floor under it then); the floor under it later
# scorched, darker than the floor without it.
lit, unflashed = seen(flash, 650.0, 256.0, 0.0), seen(before, 650.0, 256.0, 0.0)
assert sum(lit) > sum(unflashed) + 30, (lit, unflashed)
scorched, plain = seen(after, 700.0, 287.0, 0.0), seen(undecaled, 700.0, 287.0, 0.0)
assert sum(scorched) * 2 < sum(plain), (scorched, plain)
unlit = seen(before, 700.0, 287.0, 0.0)
assert sum(abs(a - b) for a, b in zip(unlit, plain)) <= 6, (unlit, plain)
# The panel's face: teal while whole, red once broken.
whole, broken = seen(before, 760.0, 310.0, 40.0), seen(after, 760.0, 310.0, 40.0)
assert whole[1] > whole[0] + 60, whole
assert broken[0] > broken[1] + 60, broken
PY
  ;;
slice-effects)
  # Effects on the running slice, one game tic a frame. An explosion behind
  # the pillar's edge in room B lights the floor seen through the doorway
  # (its door opened) 10 frames later; smoke spawned before the start puffs:
  # the pixels about it change as it rises.
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice +wait 30 +trigger door1 +wait 100 \
    +screenshot before.tga \
    +spawn func_fx fx fx/explosion start 1 origin "650 300 8" +wait 10 +screenshot flash.tga +listEntities "*smoke*" \
    +listEntities "teleporter*" +quit
  expect_status 0
  for line in "Wrote before.tga" "Wrote flash.tga" "  39: func_teleporter      axTeleporter         teleporter1" \
      "  40: func_smoke           axFuncSmoke          smoke1"; do
    expect_line "$line"
  done
  mkdir -p first && mv S/brask/before.tga S/brask/flash.tga first/
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice +wait 30 +screenshot clear.tga \
    +spawn func_smoke smoke smoke origin "300 120 0" +wait 40 +screenshot puff1.tga +wait 40 +screenshot puff2.tga +quit
  expect_status 0
  PYTHONPATH="$support" python3 - first/before.tga first/flash.tga "$(find S -name clear.tga)" \
      "$(find S -name puff1.tga)" "$(find S -name puff2.tga)" <<'PY' || fail "the captures do not show the effects"
import sys
from virtual_screen import load
before, flash, clear, puff1, puff2 = (load(path) for path in sys.argv[1:6])
eye = (64.0, 160.0, 68.0)
def floor(image, x, y):
    """The pixel of the floor point (x, y, 0) seen from the start."""
    f, l, u = x - eye[0], y - eye[1], -eye[2]
    return image(320 - 320 * l / f, 240 - 320 * u / f)
# Room B's floor through the doorway, 80 units from the blast.
lit, dark = floor(flash, 600.0, 236.0), floor(before, 600.0, 236.0)
assert sum(lit) > sum(dark) * 1.15 and all(a >= b for a, b in zip(lit, dark)), (dark, lit)
# The smoke's column, above and about its origin.
def changed(a, b):
    return sum(1 for x in range(300, 460, 4) for y in range(40, 360, 4) if sum(abs(p - q) for p, q in zip(a(x, y), b(x, y))) > 24)
assert changed(clear, puff1) > 20, changed(clear, puff1)
assert changed(puff1, puff2) > 20, changed(puff1, puff2)
# Away from it nothing moves.
assert all(clear(x, 420) == puff2(x, 420) for x in range(20, 200, 10))
PY
  ;;
slice-commands)
  # The entity commands on the running slice, word for word.
  windowed +set r_multiSamples 0 +map slice +wait 10 +spawn func_static model crate1 +listEntities \
    +listEntities "light*" +listSpawnArgs light_a +trigger light_a +remove crate1 +listEntities crate1 \
    +remove axWorldspawn_worldspawn_4094 +quit
  expect_status 0
  tr -d '\r' < out.txt | sed -n '/^ Num  EntityDef/,/bytes of spawnargs$/p' > lists.txt
  python3 - lists.txt <<'PY' || fail "the entity lists are not the slice's"
import sys
text = open(sys.argv[1]).read()
header = " Num  EntityDef            Class                Name\n" + "-" * 68 + "\n"
rows = ["   0: player_vornmarine    axPlayer             player1",
        "  32: info_player_start    axPlayerStart        axPlayerStart_info_player_start_32",
        "  33: light                axLight              light_a",
        "  34: light                axLight              light_b",
        "  35: func_static          axStaticEntity       crate1",
        "  36: ai_combatnode        axCombatNode         combatnode1",
        "  37: func_explodable      axExplodable         crate_boom",
        "  38: func_damagable       axDamagable          panel_b",
        "  39: func_teleporter      axTeleporter         teleporter1",
        "  40: func_smoke           axFuncSmoke          smoke1",
        "  41: func_fx              axEntityFx           crate_fx",
        "  42: trigger_multiple     axTrigger_Multi      trig_door",
        "  43: trigger_hurt         axTrigger_Hurt       hurt_plate",
        "  44: speaker              axSound              speaker_hum",
        "  45: info_location        axLocationEntity     location_a",
        "  46: info_location        axLocationEntity     location_b",
        "  47: info_locationseparator axLocationSeparatorEntity doorway_separator",
        "  48: func_door            axDoor               door1",
        "  49: func_plat            axPlat               lift",
        "  50: func_animate         axAnimated           animate_walker",
        "  51: func_animate         axAnimated           animate_volley",
        "  52: weapon_pulse         axItem               pulse_rifle",
        "  53: ammo_cells_small     axItem               cells1",
        "  54: ammo_cells_small     axItem               cells2",
        "  55: monster_vorn         axAI                 vorn1",
        "  56: *unknown*            axWeapon             player1_weapon",
        "  57: *unknown*            axAnimatedEntity     player1_weapon_worldmodel",
        "  58: func_static          axStaticEntity       axStaticEntity_func_static_58",
        "4094: worldspawn           axWorldspawn         axWorldspawn_worldspawn_4094"]
lists = text.split(header)[1:]
assert len(lists) == 3, text
first = lists[0].splitlines()
assert first[:len(rows)] == rows, first
assert first[len(rows)] == "...29 entities", first
lights = lists[1].splitlines()
assert lights[:3] == rows[2:4] + ["...2 entities"], lights
assert lists[2].splitlines()[0] == "...0 entities", lists[2]
PY
  # The console drops the colour code between key and value.
  for line in '"classname"  "light"' '"name"  "light_a"' '"origin"  "192 160 200"' '"texture"  "lights/vorn_round"'; do
    expect_line "$line"
  done
  expect_line "Tried to remove world"
  ;;
testmodel)
  # The figure as the test model, 100 units in front of the start and facing
  # it, walking in place: at the centre of the view, lit from above behind
  # it; two captures 25 tics apart differ on the figure and not on the walls;
  # with the skeleton alone its surfaces go and the joints' lines come.
  # Fixed tics make the game time of every capture that of its frame.
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set g_testModelAnimate 1 +map slice \
    +wait 10 +screenshot empty.tga +testModel monster_vorn +testAnim walk +wait 5 +screenshot walk1.tga +wait 25 \
    +screenshot walk2.tga +r_showSkel 2 +wait 2 +screenshot skeleton.tga +quit
  expect_status 0
  expect_line "Added testmodel at origin = '164 160 0',  angles = '0 -180 0'"
  expect_line "anim 'walk', 1.000 seconds, 25 frames"
  shots=()
  for shot in empty walk1 walk2 skeleton; do shots+=("$(find S -name "$shot.tga")"); done
  PYTHONPATH="$support" python3 "$support/test_model_view.py" walk "${shots[@]}" || fail "the test model is not shown walking"
  # The slice holds the player's body (the figure's five animations and the
  # player's five poses) and its two vorns on the ledge: monster_vorn's
  # ten, vorn_volley's idle and pain once more; the pulse rifle's five
  # come when the player takes it. The
  # test model's definition is monster_vorn's, loaded already: it adds no
  # animation, and the level's end removes the test model.
  windowed +set r_multiSamples 0 +map slice +wait 5 +listAnims +testModel monster_vorn +listAnims +quit
  expect_status 0
  tr -d '\r' < out.txt | grep -a "memory used in [0-9]* anims" > totals.txt
  sed -n 1p totals.txt | grep -aqE "^[0-9]+ memory used in 15 anims$" || fail "the bare slice has not its anims: $(cat totals.txt)"
  sed -n 2p totals.txt | grep -aqE "^[0-9]+ memory used in 15 anims$" || fail "the test model added anims"
  for anim in idle pain; do
    grep -aqE "^ +[0-9]+ bytes : +3 refs : models/md5/monsters/vorn/$anim.md5anim$" out.txt || fail "$anim is not listed"
  done
  for anim in walk run death; do
    grep -aqE "^ +[0-9]+ bytes : +2 refs : models/md5/monsters/vorn/$anim.md5anim$" out.txt || fail "$anim is not listed"
  done
  for anim in af_pose ik_pose blink melee range_attack; do
    grep -aqE "^ +[0-9]+ bytes : +1 refs : models/md5/monsters/vorn/$anim.md5anim$" out.txt || fail "$anim is not listed"
  done
  for anim in crouch crouch_walk jump fall land; do
    grep -aqE "^ +[0-9]+ bytes : +1 refs : models/md5/player/$anim.md5anim$" out.txt || fail "$anim is not listed"
  done
  expect_line "Removing testmodel models/md5/monsters/vorn/vorn.md5mesh"
  ;;
testmodel-converted)
  # The figure converted from each skeletal format, stepped frame by frame
  # to frame 7 of its walk as the test model: its silhouette is the shipped
  # figure's stepped the same way, within 1 % of its area, lit the same way.
  "${VORN3_SKELETAL_FIXTURES:?}" B/base > /dev/null || fail "no fixtures written"
  step_test_models monster_vorn vorn_psk vorn_iqm vorn_gltf vorn_glb vorn_smd
  PYTHONPATH="$support" python3 "$support/test_model_view.py" match empty_monster_vorn.tga monster_vorn.tga \
    vorn_psk.tga vorn_iqm.tga vorn_gltf.tga vorn_glb.tga vorn_smd.tga || fail "a converted figure differs"
  ;;
navigation)
  # The slice's navigation as a designer inspects it from the start: the
  # statistics of both files, the start's area, and the route to the
  # ledge drawn in green over the frame.
  mkdir pak && (cd pak && unzip -q ../B/base/pak000.pk4 maps/slice.aas48) || fail "the pak holds no navigation"
  read -r start ledge < <(PYTHONPATH="$support" python3 -c "
from aas_file import AASFile
f = AASFile(open('pak/maps/slice.aas48').read())
ledge = f.point_area((876, 420, 65))
assert f.flags(ledge) & 4, f.flags(ledge)
print(f.point_area((64, 160, 1)), ledge)") || fail "no ledge area in the navigation"
  # "+set" runs before the map loads; a variable's own command runs in order.
  # The door is opened first (100 tics, well inside its 3 s wait): shut, it
  # closes its navigation areas and no route passes the doorway.
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice +wait 30 +trigger door1 +wait 100 \
    +aasStats +aas_test 1 +aasStats \
    +aas_test 5 +aasStats +aas_test 0 +screenshot plain.tga +aas_showPath "$ledge" +wait 5 \
    +screenshot path.tga +aas_showPath 0 +aas_showAreas 1 +wait 5 +quit
  expect_status 0
  for line in "[maps/slice.aas48]" "[maps/slice.aas96]" "No aas #5 loaded" "area $start: AREA_REACHABLE_WALK " \
      "Wrote plain.tga" "Wrote path.tga"; do
    expect_line "$line"
  done
  [ "$(grep -acxF "area $start: AREA_REACHABLE_WALK " out.txt)" -eq 1 ] || fail "the area line printed more than once"
  for line in "KB file size" "areas" "max tree depth" "reachable areas" "reachabilities" "KB max routing cache" \
      "area cache (" "portal cache (" "total cache (" "area travel times (" "area cache entries (" \
      "portal cache entries ("; do
    [ "$(grep -acE "^ *[0-9]+ $(printf '%s' "$line" | sed 's/[(]/[(]/g')" out.txt)" -ge 2 ] || fail "no line '$line' for both files"
  done
  PYTHONPATH="$support" python3 - "$(find S -name plain.tga)" "$(find S -name path.tga)" <<'PY' || fail "the route is not drawn"
import sys
from virtual_screen import load
plain, path = load(sys.argv[1]), load(sys.argv[2])
def green(rgb):
    return rgb[1] > 150 and rgb[0] < 90 and rgb[2] < 90
# The room's own green (the whole panel in room B) stays; the route adds more.
added = sum(1 for x in range(640) for y in range(480) if green(path(x, y)) and not green(plain(x, y)))
assert added > 200, added
PY
  # Room B's combat node, drawn from beside it (too near: 20 units before
  # it, its least distance 64) and from inside its volume (120 units before
  # it, looking back along it): the lines change colour as the player steps in.
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +map slice +wait 10 \
    +setviewpos 700 90 68 135 +wait 5 +screenshot off.tga +ai_showCombatNodes 1 +wait 5 +screenshot outside.tga \
    +setviewpos 600 256 68 180 +wait 5 +screenshot inside.tga +quit
  expect_status 0
  PYTHONPATH="$support" python3 - "$(find S -name off.tga)" "$(find S -name outside.tga)" "$(find S -name inside.tga)" \
    <<'PY' || fail "the combat node does not change colour with the player in it"
import sys
from virtual_screen import load
def count(path, test):
    shot = load(path)
    return sum(1 for x in range(640) for y in range(480) if test(shot(x, y)))
def green(rgb):
    return rgb[1] > 150 and rgb[0] < 90 and rgb[2] < 90
def yellow(rgb):
    return rgb[0] > 150 and rgb[1] > 150 and rgb[2] < 90
off, outside, inside = sys.argv[1:4]
assert count(outside, green) > count(off, green) + 200 and count(outside, yellow) == 0
assert count(inside, yellow) > 200 and count(inside, green) == 0
PY
  ;;
navigation-pull)
  # The slice's door and the route through it, as a designer watches it
  # from the start with the ledge as the goal: shut at the start, the door
  # cuts the route; triggered, it opens the doorway's areas and the route
  # is back; after its wait it shuts and cuts it again. "echo" marks each
  # phase in the output; one tic a frame. The level's monsters are left
  # out: one in the doorway would hold the door open.
  mkdir pak && (cd pak && unzip -q ../B/base/pak000.pk4 maps/slice.aas48) || fail "the pak holds no navigation"
  read -r start ledge < <(PYTHONPATH="$support" python3 -c "
from aas_file import AASFile
f = AASFile(open('pak/maps/slice.aas48').read())
print(f.point_area((64, 160, 1)), f.point_area((876, 420, 65)))") || fail "no ledge area in the navigation"
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set g_monsters 0 +map slice +wait 10 \
    +aas_goalArea "$ledge" +aas_showAreas 1 +wait 5 +echo phase:shut +wait 5 +echo phase:trigger \
    +trigger door1 +wait 60 +echo phase:open +wait 5 +echo phase:wait +wait 300 +echo phase:again +wait 5 +quit
  expect_status 0
  python3 - out.txt "$start" <<'PY' || fail "the door does not cut and restore the route"
import re, sys
text = open(sys.argv[1], encoding="latin-1").read().replace("\r", "\n")
start = int(sys.argv[2])
# The route's lines end in no newline: a mark may follow one on its line.
phases = dict(re.findall(r"phase:(\w+) *\n(.*?)(?=phase:|\Z)", text, re.S))
def routes(phase):
    return [(int(t), a) for t, a in re.findall(r"^tt = +(\d+)(?: to area +(\d+))?", phases[phase], re.M)]
shut, opened, again = routes("shut"), routes("open"), routes("again")
assert shut and all(r == (0, "") for r in shut), shut
assert opened and all(t > 0 and a for t, a in opened), opened
assert again and all(r == (0, "") for r in again), again
assert re.search(r"area %d: AREA_REACHABLE_WALK $" % start, text, re.M)
PY
  # The pull from the start, the door opened: the player walks on its own
  # round the pillar, through the doorway's portal area, into room B and up
  # the steps onto the ledge within 20 s of game time (1040 tics), its
  # areas printed as it enters them. The route drawn each frame makes the
  # frames slow under the sanitizers: minutes on a loaded machine.
  window_limit=540 windowed +set r_mode 0 +set r_multiSamples 0 +set com_fixedTic 1 +set g_monsters 0 +map slice +wait 10 +aas_showAreas 1 \
    +trigger door1 +aas_pullPlayer "$ledge" +wait 240 +where +wait 800 +getviewpos +quit
  expect_status 0
  python3 - out.txt "$start" <<'PY' || fail "the pull does not walk the player onto the ledge"
import re, sys
text = open(sys.argv[1], encoding="latin-1").read()
start = int(sys.argv[2])
areas = re.findall(r"^area (\d+): ((?:[A-Z_]+ )*)$", text, re.M)
assert areas[0] == (str(start), "AREA_REACHABLE_WALK "), areas[:1]
portal = [i for i, (_, flags) in enumerate(areas) if "AREACONTENTS_CLUSTERPORTAL" in flags]
assert portal and portal[0] < len(areas) - 1, areas
where = [tuple(map(float, m)) for m in re.findall(r"^\((\S+) (\S+) (\S+)\) \S+$", text, re.M)]
assert len(where) == 2 and where[0][0] < 512, where
# On the ledge (x 880 on, 64 high): the eyes 68 above it.
x, _, z = where[1]
assert x > 880 - 16 and abs(z - (64 + 68)) < 1, where
PY
  ;;
session)
  # A level compiled by "dmap" loads under a virtual X server: the session
  # changes to it, runs its tics and draws frames until "quit".
  rooms_in_window +map rooms +wait 20 +screenshot +quit
  expect_status 0
  expect_line "----- Map Initialization -----"
  expect_line "Wrote screenshots/shot00001.tga"
  grep -aq "couldn't load" out.txt && fail "the level did not load"
  ;;
trace)
  # Traces in the rooms compiled by "dmap" stop at the floor and name the
  # world entity. The level loads in a window under a virtual X server; "map"
  # turns developer off, and a line of script needs it or a player. A pass
  # entity is spawned first: "trace" refuses none.
  rooms_in_window \
    +set developer 1 +set net_allowCheats 1 +map rooms +set developer 1 \
    +script "sys.println(sys.trace('256 256 250', '256 256 -10', '0 0 0', '0 0 0', 1, sys.spawn(\"func_static\")))" \
    +script "sys.println(sys.getTraceEntity() == sys.getEntity(\"*4094\"))" \
    +script "sys.println(sys.getTraceEntity() != \$null_entity)" \
    +script "sys.println(sys.trace('256 256 -8', '256 256 -8', '0 0 0', '0 0 0', 1, sys.getEntity(\"*32\")))" \
    +quit
  expect_status 0
  expect_line "max clip sector is (33.5, 34.0, 36.0)"
  lines=$(sed -n '/^[0-9]* interaction take/,/^writing to:/p' out.txt | grep -avE '^([0-9]* interaction take|writing to:|Non-portable)')
  [ "$(echo "$lines" | wc -l)" -eq 4 ] || fail "four printed lines expected: $lines"
  fraction=$(echo "$lines" | sed -n 1p)
  awk -v f="$fraction" 'BEGIN { d = f - 0.9615; if (d < 0) d = -d; exit !(d <= 0.001) }' || fail "fraction $fraction"
  [ "$(echo "$lines" | sed -n 2,3p | paste -sd' ')" = "1 1" ] || fail "the trace did not name the world entity: $lines"
  [ "$(echo "$lines" | sed -n 4p)" = "0" ] || fail "a trace inside the floor went on: $lines"
  ;;
screen)
  # What the session leaves on screen over a running level, under a virtual
  # X server, driven by the program with a hand on the mouse (tests/gui/user).
  # A level compiled by "dmap" is saved once, then played again and the player
  # killed, so that saving is refused.
  mkdir -p B/base/maps B/base/materials
  python3 "$support/dmap_rooms.py" B/base/maps/rooms.map 2 || fail "no map written"
  python3 -c "import sys; sys.path.insert(0, '$support'); import dmap_rooms; print(dmap_rooms.materials(), end='')" \
    > B/base/materials/dmap.mtr || fail "no materials written"
  timeout 150 "$(dirname "$vorn3")/vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C \
    +set net_serverDedicated 1 +set net_allowCheats 1 +dmap rooms +quit > out.txt 2>&1 || fail "the level did not compile"
  driven() {
    env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$support/with-xvfb.sh" \
      "$vorn3" 0 0 +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 "$@" > out.txt 2>&1
    status=$?
  }
  # Without a name the save takes the quick save's English name.
  driven +map rooms +wait 5 +saveGame +quit
  expect_status 0
  expect_line "QuickSave"
  # The map change closes the console. Without the HUD and the death's tint,
  # the level stays dark. With the frame rate shown, the frame
  # is captured once the level runs, while the message box that saving a
  # dead player raises waits on its button, and after "userClick" pressed it.
  driven +set com_showFPS 1 +set com_wipeSeconds 0 +set g_showHud 0 +set g_skipViewEffects 1 +map rooms +wait 5 +kill +wait 10 +screenshot \
    +saveGame +wait 10 +screenshot +userClick 320 299 +wait 10 +screenshot +quit
  expect_status 0
  expect_line "You must be alive to save the game"
  for n in 1 2 3; do expect_line "Wrote screenshots/shot0000$n.tga"; done
  PYTHONPATH="$support" python3 - $(find S -name 'shot0000*.tga' | sort) <<'PY' || fail "the screen is not what the session draws"
import sys
from virtual_screen import load
running, boxed, answered = (load(name) for name in sys.argv[1:])
# The frame-rate counter: big characters right-aligned at x 635, y 2 to 18.
def in_counter(x, y):
    return x >= 635 - 16 * 8 and y < 20
def counter_cells(pixel):
    return [[max(pixel(x0 + x + 0.5, 2 + y + 0.5)) > 128 for y in range(16) for x in range(16)]
            for x0 in range(635 - 16 * 8, 635, 16)]
def lit_beside_counter(pixel):
    return [(x, y) for x in range(0, 640, 4) for y in range(0, 480, 4) if not in_counter(x, y) and max(pixel(x, y)) > 8]
for name, pixel in (("running", running), ("answered", answered)):
    lit = lit_beside_counter(pixel)
    assert not lit, (name, "lit beside the counter", lit[:5])
    cells = [sum(cell) for cell in counter_cells(pixel)]
    # At least a digit and "fps", each cell a glyph and not a block of
    # glyphs drawn over each other.
    drawn = [count for count in cells if count]
    assert len(drawn) >= 4 and all(10 <= count <= 100 for count in drawn), (name, cells)
# "fps" itself the same in both.
assert counter_cells(running)[-3:] == counter_cells(answered)[-3:]
# The box is up over the level, its panel in the middle of the screen.
r, g, b = boxed(320, 200)
assert b > 30 and b > r + 10, (r, g, b)
PY
  ;;
play)
  # The slice played as a new user plays it, the keys and the mouse pushed
  # by the driver (tests/game/user), one game tic a frame: W walks towards
  # the pillar, C crouches, the mouse turns and tilts, SPACE jumps, W climbs
  # room B's steps onto the ledge, and a drop from high lands hard. "where"
  # gives the eye after each action; the captures are measured through the
  # view (fov 90 at 4:3, the eye at the centre of the virtual screen).
  {
    echo "console setviewpos 64 256 68 0"; echo "frames 10"; echo "console where"; echo "console screenshot ahead.tga"
    echo "frames 3"; echo "key 119 down"; echo "frames 31"; echo "key 119 up"; echo "frames 10"; echo "console where"
    echo "console screenshot walked.tga"; echo "frames 3"
    echo "key 99 down"; echo "frames 60"; echo "console where"; echo "console screenshot crouched.tga"; echo "frames 3"
    echo "key 99 up"; echo "frames 60"; echo "motion 200 0"; echo "frames 10"; echo "console where"
    echo "console screenshot turned.tga"; echo "frames 3"; echo "motion 0 100"; echo "frames 10"
    echo "console screenshot tilted.tga"; echo "frames 3"
    echo "console setviewpos 64 256 68 0"; echo "frames 10"; echo "console where"; echo "key 32 down"
    for i in $(seq 40); do echo "frames 1"; echo "console where"; done
    echo "key 32 up"; echo "frames 40"; echo "console where"
    echo "console setviewpos 700 256 68 0"; echo "frames 5"; echo "key 119 down"; echo "frames 125"; echo "key 119 up"
    echo "frames 20"; echo "console where"
    echo "console setviewpos 200 400 68 0"; echo "frames 10"; echo "console screenshot unhurt.tga"; echo "frames 3"
    echo "console setviewpos 200 400 240 0"; echo "frames 40"; echo "console screenshot hurt.tga"; echo "frames 3"
  } > play.txt
  in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 \
    +set sensitivity 5 +set m_yaw 0.022 +set m_pitch 0.022 +set m_smooth 1 +set g_debugDamage 1 +set ai_debugScript 0 \
    +map slice +set developer 1 play.txt
  expect_status 0
  expect_line "client:0 health:100 damage:10 armor:0"
  # The player's script moves its legs from state to state as it walks,
  # crouches, jumps, falls and lands.
  for state in Legs_Idle Legs_Walk Legs_Crouch Legs_Jump Legs_Fall Legs_Land Torso_Idle; do
    grep -aqE "^[0-9]+: player1: Animstate: $state$" out.txt || fail "the legs never took $state"
  done
  grep -a '^(' out.txt > where.txt
  PYTHONPATH="$support" python3 - where.txt S/brask <<'PY' || fail "the player does not move and look as the keys and the mouse say"
import math, re, sys
from virtual_screen import load
where = [tuple(map(float, re.match(r"\((\S+) (\S+) (\S+)\) (\S+)", line).groups())) for line in open(sys.argv[1])]
shot = lambda name: load(sys.argv[2] + "/" + name)
ahead, walked, crouched, turned, tilted, unhurt, hurt = (shot(n + ".tga") for n in
    ("ahead", "walked", "crouched", "turned", "tilted", "unhurt", "hurt"))
start, after_walk, after_crouch, after_turn = where[:4]
def pillar(image, centre, row=240):
    """The pillar's left and right edge columns on the row: where the brightness jumps."""
    b = lambda x: sum(image(x, row))
    left = right = centre
    while left > 0 and abs(b(left - 1) - b(left)) <= 40: left -= 1
    while right < 639 and abs(b(right + 1) - b(right)) <= 40: right += 1
    return left, right
def floor_edge(image, column):
    """The first row below the centre where the far wall meets the floor."""
    b = lambda y: sum(image(column, y))
    return next(y for y in range(241, 479) if abs(b(y + 1) - b(y)) > 40)
# W for 31 tics (0.496 s) at walking speed, and the pillar grows with the nearness.
walked_x = after_walk[0] - start[0]
assert abs(walked_x - 140 * 0.496) <= 0.1 * 140 * 0.496, where[:2]
(l0, r0), (l1, r1) = pillar(ahead, 320), pillar(walked, 320)
ratio, expected = (r1 - l1) / (r0 - l0), (320 - start[0]) / (320 - after_walk[0])
assert abs(ratio - expected) <= 0.15 * expected, (l0, r0, l1, r1, expected)
# C: the eye sinks to 32 and the far wall's foot rises by the eye's drop.
assert abs(after_crouch[2] - 32.25) < 0.5, after_crouch
distance = 512 - after_crouch[0]
rise = floor_edge(walked, 500) - floor_edge(crouched, 500)
assert abs(rise - 320 * (after_walk[2] - after_crouch[2]) / distance) <= 3, rise
# 200 counts of the mouse to the right: 200 x 5 x 0.022 = 22 degrees.
assert abs(after_turn[3] - 338.0) < 0.5, after_turn
l2, r2 = pillar(turned, 190)
assert abs((l2 + r2) / 2 - (320 - 320 * math.tan(math.radians(22)))) <= 10, (l2, r2)
# Motion down tilts the view down: the far wall's foot climbs the picture.
assert floor_edge(turned, 500) - floor_edge(tilted, 500) > 10, (floor_edge(turned, 500), floor_edge(tilted, 500))
# SPACE: the eye rises above the start's and, once the landing's dip is
# over, stands where it started.
jump = [w[2] for w in where[4:46]]
assert max(jump) > jump[0] + 40 and abs(where[45][2] - jump[0]) < 1, jump
# Room B's steps climbed by walking: the eye stands 68 over the 64 ledge.
assert abs(where[46][2] - 132.25) < 0.5, where[46]
# The drop of 172 units: the blob reddens the lower middle of the screen.
red = lambda image: sum(image(x, y)[0] for x in range(260, 380, 4) for y in range(340, 420, 4))
assert red(hurt) > red(unhurt) * 1.1, (red(hurt), red(unhurt))
PY
  ;;
world)
  # The slice's world as a player meets it, the keys pushed by the driver
  # (tests/game/user), one game tic a frame. From before the doorway the
  # shut door hides room B's floor; W walks into the door's trigger, and 2 s
  # later room B shows bluish through the doorway; after the door's wait and
  # travel it is shut again. Then the lift carries the player to the ledge,
  # and the plate in room A's corner hurts once every half second.
  {
    echo "console setviewpos 400 256 68 0"; echo "frames 10"; echo "console screenshot shut.tga"; echo "frames 3"
    echo "key 119 down"
    for i in $(seq 40); do echo "frames 1"; echo "console where"; done
    echo "key 119 up"; echo "console setviewpos 400 256 68 0"; echo "frames 125"; echo "console screenshot open.tga"
    echo "frames 375"; echo "console screenshot again.tga"; echo "frames 3"
    echo "console echo lift"; echo "console setviewpos 848 416 76 0"; echo "frames 5"; echo "console where"
    echo "frames 188"; echo "console where"
    echo "console echo plate"; echo "console setviewpos 48 48 68 0"; echo "frames 120"
    echo "console setviewpos 400 256 68 0"; echo "console echo away"; echo "frames 60"
  } > world.txt
  in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +set g_debugDamage 1 \
    +set g_useDynamicProtection 0 +map slice +set developer 1 world.txt
  expect_status 0
  PYTHONPATH="$support" python3 - out.txt S/brask <<'PY' || fail "the door, the lift or the plate does not act on the player"
import re, sys
from virtual_screen import load
lines = [line.strip() for line in open(sys.argv[1], errors="replace")]
where = lambda part: [tuple(map(float, re.match(r"\((\S+) (\S+) (\S+)\)", l).groups())) for l in part if l.startswith("(")]
lift_at, plate_at, away_at = lines.index("lift"), lines.index("plate"), lines.index("away")
# W walks the eye into the trigger before the doorway.
assert max(w[0] for w in where(lines[:lift_at])) >= 448, where(lines[:lift_at])
# Room B's floor at (600, 256, 0) seen through the doorway from (400, 256, 68).
eye = (400.0, 256.0, 68.0)
for name, bluish in (("shut", False), ("open", True), ("again", False)):
    f, u = 600.0 - eye[0], -eye[2]
    pixel = load(sys.argv[2] + "/" + name + ".tga")(320, 240 - 320 * u / f)
    assert (pixel[2] > pixel[0]) == bluish, (name, pixel)
# The lift spawns lowered by 56 and rises to the ledge: the eye 68 over 64.
lowered, raised = where(lines[lift_at:plate_at])
assert abs(lowered[2] - 76.25) < 1.0, lowered
assert abs(raised[2] - 132.25) < 0.5, raised
# Under 2 s on the plate: one hit of 10 every 500 ms, whatever the touches
# (the protection that softens hits further apart is off).
hits = [int(m.group(1)) for l in lines[plate_at:away_at] for m in [re.match(r"client:0 health:(\d+) damage:10 armor:0", l)] if m]
assert hits == [100, 90, 80, 70], hits
assert not any("damage:" in l for l in lines[:plate_at]), "hurt before the plate"
PY
  ;;
weapon)
  # The pulse rifle as a player takes and fires it, keys and mouse pushed by
  # the driver (tests/game/user), one game tic a frame. Beside the rifle on
  # room A's floor, W walks over it: the script sees it wanted, and the view
  # model rises into the lower right of the view, empty before. Facing the
  # west wall, a shot's flash lights the view around the muzzle two frames
  # after MOUSE1, and a second later the burn darkens the wall where the
  # shot struck; three more shots change the HUD's clip count.
  {
    echo "console setviewpos 112 200 68 0"; echo "frames 10"; echo "console screenshot empty.tga"; echo "frames 3"
    echo "key 119 down"; echo "frames 18"; echo "key 119 up"; echo "frames 90"
    echo 'console script "sys.println($player1.getIdealWeapon())"'
    echo "console screenshot held.tga"; echo "frames 3"
    echo "console setviewpos 96 384 68 180"; echo "frames 30"; echo "console screenshot aim.tga"; echo "frames 3"
    echo "button 1 down"; echo "frames 1"; echo "console screenshot flash.tga"; echo "frames 1"; echo "button 1 up"
    echo "frames 60"; echo "console screenshot burn.tga"; echo "frames 3"
    for shot in 1 2 3; do echo "button 1 down"; echo "frames 2"; echo "button 1 up"; echo "frames 40"; done
    echo "console screenshot shots.tga"; echo "frames 3"
  } > weapon.txt
  in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +map slice \
    +set developer 1 weapon.txt
  expect_status 0
  expect_line "weapon_pulse"
  grep -aqF "NULL joints" out.txt && fail "the rifle lying on the floor is not drawn"
  PYTHONPATH="$support" python3 - S/brask <<'PY' || fail "the captures do not show the rifle taken, its flash, its burn or its count"
import sys
from virtual_screen import load
shot = {name: load(sys.argv[1] + "/" + name + ".tga") for name in ("empty", "held", "aim", "flash", "burn", "shots")}
def region(image, x0, y0, x1, y1, step=4):
    return [image(x, y) for y in range(y0, y1, step) for x in range(x0, x1, step)]
def differ(a, b, box):
    return sum(1 for p, q in zip(region(a, *box), region(b, *box)) if sum(abs(u - v) for u, v in zip(p, q)) > 30)
def brightness(image, box):
    pixels = region(image, *box)
    return sum(sum(p) for p in pixels) / len(pixels)
# The view model's place, above the HUD's ammunition panel.
model = (400, 300, 620, 420)
assert differ(shot["empty"], shot["held"], model) > 40, differ(shot["empty"], shot["held"], model)
# The flash lights the wall around the muzzle, above and left of it.
muzzle = (260, 160, 380, 280)
assert brightness(shot["flash"], muzzle) > brightness(shot["aim"], muzzle) + 30, \
    (brightness(shot["flash"], muzzle), brightness(shot["aim"], muzzle))
# The burn on the wall where the view faces, just right of the cross-hair
# (the muzzle is right of the eye); the impact's smoke may drift over part
# of it, so its darkest point counts.
impact = (320, 200, 380, 250)
darkest = lambda image: min(sum(p) for p in region(image, *impact, step=2))
assert darkest(shot["burn"]) + 100 < darkest(shot["aim"]), (darkest(shot["burn"]), darkest(shot["aim"]))
# The clip's count in the HUD's ammunition panel.
ammo = (472, 440, 530, 470)
assert differ(shot["aim"], shot["shots"], (ammo[0], ammo[1], ammo[2], ammo[3])) > 0
PY
  ;;
world-sound)
  # The hum heard where the player stands, as OpenAL Soft's wave writer
  # records it, the level's monsters left out: at (900, 256, 0) in room B,
  # the speaker at y 128 is on the right facing +x and on the left facing
  # -x; the listener follows the player's view, and the tone goes on over
  # the last 3 s either way.
  printf '[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n[wave]\nfile = %s\n' "$tree/out.wav" > alsoft.conf
  for yaw in 0 180; do
    env -u SDL_VIDEODRIVER ALSOFT_CONF="$tree/alsoft.conf" XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 \
      timeout 120 "$support/with-xvfb.sh" "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C \
      +set net_allowCheats 1 +set g_monsters 0 +map slice +wait 5 +setviewpos 900 256 68 "$yaw" < <(level_then_quit 5) > out.txt 2>&1
    status=$?
    expect_status 0
    expect_line "OpenAL: found device 'Wave File Writer'"
    python3 - out.wav "$support" "$yaw" <<'PY' || fail "facing yaw $yaw, the hum is not on the speaker's side"
import sys
sys.path.insert(0, sys.argv[2])
import wave_tone
channels, rate, values = wave_tone.read_pcm16(sys.argv[1])
assert channels == 2, channels
frames = values[len(values) - 6 * rate:]
amplitude = lambda samples, hz: wave_tone.amplitude(samples, rate, hz)
left, right = frames[0::2], frames[1::2]
energy = lambda samples: sum(a * a for a in wave_tone.piece_amplitudes(samples, rate, 110.25))
ratio = energy(right) / energy(left)
assert (ratio > 1.5) if sys.argv[3] == "0" else (ratio < 1 / 1.5), ratio
for start in range(0, 3 * rate, rate // 2):
    part = [l + r for l, r in zip(left[start:start + rate // 2], right[start:start + rate // 2])]
    hum, beside = max(wave_tone.piece_amplitudes(part, rate, 110.25)), amplitude(part, 150)
    assert hum > 200 and hum > 10 * beside, (start, hum, beside)
PY
    rm -f out.wav
  done
  ;;
gui)
  # As a user would: "testGUI" on a GUI whose choice is bound to com_showFPS,
  # the mouse moved onto the choice and clicked (pushed by the driver, see
  # tests/gui/user), then "quit": the configuration file holds the new value,
  # and the next start reads it back, so a second click turns it off again.
  mkdir -p B/base/guis
  cat > B/base/guis/showfps.gui <<'GUI'
windowDef Desktop {
	rect 0, 0, 640, 480
	choiceDef ShowFPS {
		rect 200, 200, 240, 40
		choices "Off;On"
		cvar "com_showFPS"
	}
}
GUI
  clicked() {
    env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$support/with-xvfb.sh" \
      "$vorn3" "$@" +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
      +testGUI guis/showfps.gui > out.txt 2>&1
    status=$?
  }
  clicked 300 220
  expect_status 0
  grep -aq $'^seta com_showFPS "1"\r$' C/brask/vorn3.cfg || fail "the click did not reach the configuration file"
  # A click beside the choice changes nothing.
  clicked 100 100
  expect_status 0
  grep -aq $'^seta com_showFPS "1"\r$' C/brask/vorn3.cfg || fail "a click beside the choice changed the setting"
  clicked 300 220
  expect_status 0
  grep -aq $'^seta com_showFPS "0"\r$' C/brask/vorn3.cfg || fail "the second click did not turn the setting off"
  # The scroll bars' images ship in the base pak.
  python3 - B/base/pak000.pk4 <<'PY' || fail "the scroll-bar images are missing from the base pak"
import sys, zipfile
pak = zipfile.ZipFile(sys.argv[1])
for image in ("scrollbarv", "scrollbarh", "scrollbar_thumb"):
    data = pak.read("guis/assets/%s.tga" % image)
    assert data[2] == 2 and data[12] | data[13] << 8 == 16 and data[14] | data[15] << 8 == 16, image
PY
  ;;
testgui)
  # "testGUI" shows a GUI of the game tree under a virtual X server: the
  # desktop's and a child's colours and the child's text are in the frame,
  # and a reload after the file changed rebuilds it.
  mkdir -p B/base/guis
  cat > B/base/guis/fixture.gui <<'GUI'
windowDef Desktop {
	rect 0, 0, 640, 480
	backcolor 0, 0, 1, 1
	windowDef Red { rect 100, 100, 200, 100 backcolor 1, 0, 0, 1 }
	windowDef Label { rect 100, 300, 400, 100 backcolor 0, 0, 0, 1 forecolor 1, 1, 1, 1 text "HHHH" textscale 1 }
}
GUI
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$support/with-xvfb.sh" \
    "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
    +testGUI guis/fixture.gui +wait 5 +screenshot +quit > out.txt 2>&1
  status=$?
  expect_status 0
  expect_line "Wrote screenshots/shot00001.tga"
  PYTHONPATH="$support" python3 - "$(find S -name shot00001.tga)" <<'PY' || fail "the capture does not show the GUI"
import sys
from virtual_screen import load
pixel = load(sys.argv[1])
assert pixel(50, 240) == (0, 0, 255), pixel(50, 240)
assert pixel(200, 150) == (255, 0, 0), pixel(200, 150)
assert pixel(600, 240) == (0, 0, 255), pixel(600, 240)
lit = sum(1 for x in range(100, 500, 2) for y in range(300, 400, 2) if min(pixel(x, y)) > 128)
assert lit > 20, lit
dark = sum(1 for x in range(100, 500, 2) for y in range(300, 400, 2) if max(pixel(x, y)) < 64)
assert dark > lit, (dark, lit)
PY
  # The file touched while it is shown: "reloadGuis" rebuilds it.
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$support/with-xvfb.sh" \
    "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
    +testGUI guis/fixture.gui < <(sleep 3; touch -d '+2 seconds' B/base/guis/fixture.gui; echo reloadGuis; sleep 1; echo quit) \
    > out.txt 2>&1
  status=$?
  expect_status 0
  expect_line "reloading guis/fixture.gui."
  ;;
models)
  # The shipped cube of the base pak, printed, agrees with assimp's report of
  # the same file after the OBJ axis rule (x, -z, y).
  run +touchModel models/vorn/cube.obj +printModel models/vorn/cube.obj +quit
  expect_status 0
  grep -aqF " 0:    24    12 textures/vorn/cube" out.txt || fail "no surface line for the cube"
  bounds=$(grep -a "^bounds: " out.txt) || fail "no bounds line"
  python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("models/vorn/cube.obj"))' \
    B/base/pak000.pk4 > cube.obj
  assimp info cube.obj > assimp.txt 2>&1 || fail "assimp cannot read the shipped cube"
  python3 "$support/assimp_bounds.py" "$bounds" assimp.txt 12 24 || fail "the printed model differs from assimp's report"
  # The shipped Collada cube: its faces, and its bounds after the Z_UP rule
  # (x, -z, y), are those of the OBJ cube printed above.
  python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("models/vorn/cube.dae"))' \
    B/base/pak000.pk4 > cube.dae
  assimp info cube.dae > assimp.txt 2>&1 || fail "assimp cannot read the shipped Collada cube"
  python3 "$support/assimp_bounds.py" "$bounds" assimp.txt 12 || fail "assimp's report of the Collada cube differs from the printed model"
  # The six models in render windows: the cube alike from every format, the
  # terrain rising.
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$support/with-xvfb.sh" \
    "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
    +testGUI guis/vorn_models.gui +wait 30 +screenshot +quit > out.txt 2>&1
  status=$?
  expect_status 0
  expect_line "Wrote screenshots/shot00001.tga"
  python3 "$support/model_windows.py" "$(find S -name shot00001.tga)" || fail "the render windows differ"
  ;;
skeletal)
  # The figure "vorn" written in every skeletal format into the game tree:
  # each loads as a static model, none is the default box, the IQM model's
  # printed bounds and triangles are assimp's after the IQM axis rule
  # (x, y, z) to (x, z, -y), and each shows the md5mesh twin's figure in a
  # render window of its own.
  mkdir -p B/base/models/vorn B/base/guis
  "${VORN3_SKELETAL_FIXTURES:?}" B/base || fail "no fixtures written"
  # Each format's conversion to MD5 records, as the engine's md5mesh model
  # and assimp read them: the figure's triangles, a bone per joint, the
  # figure's bind bounds and a channel per joint of the walk.
  for set in psk iqm gltf glb smd; do
    run +touchModel "models/vorn/$set/figure.md5mesh" +printModel "models/vorn/$set/figure.md5mesh" +quit
    expect_status 0
    expect_line " 264 tris."
    expect_line "  22 joints."
    bounds="bounds: (-4.0 -10.5 0.0) (6.0 10.5 70.0)"
    assimp info "B/base/models/vorn/$set/figure.md5mesh" > assimp.txt 2>&1 || fail "assimp cannot read the $set conversion"
    python3 "$support/assimp_bounds.py" "$bounds" assimp.txt 264 || fail "the $set conversion differs from assimp's report"
    grep -aqE "^Bones: +22$" assimp.txt || fail "the $set conversion has not a bone per joint"
    assimp info "B/base/models/vorn/$set/walk.md5anim" > assimp.txt 2>&1 || fail "assimp cannot read the $set walk"
    grep -aqE "^Animation Channels: +22$" assimp.txt || fail "the $set walk has not a channel per joint"
  done
  touches=()
  for model in figure.md5meshs figure.psk figure.iqm figure_v1.iqm figure.smd figure.gltf figure_embedded.gltf figure.glb; do
    touches+=(+touchModel "models/vorn/$model")
  done
  run "${touches[@]}" +listModels +quit
  expect_status 0
  [ "$(grep -ac 'models/vorn/figure' out.txt)" -ge 8 ] || fail "the figures are not listed"
  grep -a "models/vorn/figure" out.txt | grep -a "DEFAULTED" > /dev/null && fail "a figure is the default box"
  run +touchModel models/vorn/figure.iqm +printModel models/vorn/figure.iqm +quit
  expect_status 0
  grep -aqE "^ 0: +[0-9]+ +216 models/monsters/vorn/vorn$" out.txt || fail "no body surface line"
  grep -aqE "^ 1: +[0-9]+ +48 models/monsters/vorn/vorn_eyes$" out.txt || fail "no eyes surface line"
  bounds=$(grep -a "^bounds: " out.txt) || fail "no bounds line"
  assimp info B/base/models/vorn/figure.iqm > assimp.txt 2>&1 || fail "assimp cannot read the IQM figure"
  python3 "$support/assimp_bounds.py" "$bounds" assimp.txt 264 || fail "the printed IQM figure differs from assimp's report"
  # The figure's two materials over the shipped cube's lit tile.
  mkdir -p B/base/materials
  for material in vorn vorn_eyes; do
    printf 'models/monsters/vorn/%s\n{\n\tdiffusemap textures/vorn/cube.tga\n}\n' "$material"
  done > B/base/materials/vorn_figure.mtr
  python3 "$support/skeletal_windows.py" gui B/base/guis/skeletal.gui
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$support/with-xvfb.sh" \
    "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
    +testGUI guis/skeletal.gui +wait 30 +screenshot +quit > out.txt 2>&1
  status=$?
  expect_status 0
  expect_line "Wrote screenshots/shot00001.tga"
  python3 "$support/skeletal_windows.py" check "$(find S -name shot00001.tga)" || fail "a figure differs from its twin"
  ;;
skeletal_convert)
  # The converters' commands run from a config file, so their "-" options
  # reach the console as typed: each prints its lines and writes its files
  # below fs_savepath; the batch definitions convert the same figure and
  # clean it away again; the OBJ export prints its line; a conversion typed
  # into the terminal console takes its options as the config file does;
  # the outputs walk as the test model like the shipped figure.
  mkdir -p B/base
  "${VORN3_SKELETAL_FIXTURES:?}" B/base || fail "no fixtures written"
  cat > B/base/convert.cfg <<'CFG'
md5V6ToV10 models/vorn/v6/figure_v6.md5mesh models/vorn/v6/walk_v6.md5anim -savePath models/vorn/v10
gltfToMd5 models/vorn/figure.glb -savePath models/vorn/glb
iqmToMd5 models/vorn/figure.iqm -savePath models/vorn/iqm
pskPsaToMd5 models/vorn/figure.psk models/vorn/walk.psa -savePath models/vorn/psk
smdToMd5 models/vorn/figure.smd models/vorn/walk.smd -savePath models/vorn/smd
gltfToObj models/vorn/figure.glb
CFG
  # A file written below fs_savepath, inside the game's folder there.
  saved() { local f; f=$(find S -path "S/*/$1" -type f | head -1); [ -n "$f" ] && [ -s "$f" ]; }
  run +exec convert.cfg +quit
  expect_status 0
  expect_line "Convert md5mesh successful: models/vorn/v6/figure_v6.md5mesh -> models/vorn/v10/figure_v6.md5mesh"
  expect_line "Convert md5anim successful: models/vorn/v6/walk_v6.md5anim -> models/vorn/v10/walk_v6.md5anim"
  for set in glb iqm psk smd; do
    source=$(case $set in glb) echo models/vorn/figure.glb ;; iqm) echo models/vorn/figure.iqm ;;
      psk) echo models/vorn/figure.psk ;; smd) echo models/vorn/figure.smd ;; esac)
    expect_line "Convert md5mesh successful: $source -> models/vorn/$set/figure.md5mesh"
    saved "models/vorn/$set/figure.md5mesh" || fail "no $set md5mesh below fs_savepath"
    saved "models/vorn/$set/walk.md5anim" || fail "no $set md5anim below fs_savepath"
  done
  expect_line "Convert md5anim successful: walk -> models/vorn/glb/walk.md5anim"
  expect_line "Convert md5anim successful: models/vorn/walk.psa -> models/vorn/psk/walk.md5anim"
  expect_line "Convert obj successful: models/vorn/figure.glb -> models/vorn/figure.obj"
  saved models/vorn/figure.obj || fail "no OBJ below fs_savepath"
  # Each written md5mesh is the figure to the engine's md5mesh model and to
  # assimp: its triangles, a bone per joint and the figure's bind bounds after
  # assimp's turn of the md5 axes; each md5anim beside it a channel per joint.
  for set in v10/figure_v6:v10/walk_v6 glb/figure:glb/walk iqm/figure:iqm/walk psk/figure:psk/walk \
    smd/figure:smd/walk; do
    mesh=models/vorn/${set%%:*}.md5mesh anim=models/vorn/${set##*:}.md5anim
    run +touchModel "$mesh" +printModel "$mesh" +quit
    expect_status 0
    expect_line " 264 tris."
    expect_line "  22 joints."
    bounds="bounds: (-4.0 -10.5 0.0) (6.0 10.5 70.0)"
    assimp info "$(find S -path "S/*/$mesh")" > assimp.txt 2>&1 || fail "assimp cannot read $mesh"
    python3 "$support/assimp_bounds.py" "$bounds" assimp.txt 264 || fail "$mesh differs from assimp's report"
    grep -aqE "^Bones: +22$" assimp.txt || fail "$mesh has not a bone per joint"
    assimp info "$(find S -path "S/*/$anim")" > assimp.txt 2>&1 || fail "assimp cannot read $anim"
    grep -aqE "^Animation Channels: +22$" assimp.txt || fail "$anim has not a channel per joint"
  done
  # The OBJ export holds the figure's triangles within its bind bounds.
  assimp info "$(find S -path "S/*/models/vorn/figure.obj")" > assimp.txt 2>&1 || fail "assimp cannot read the OBJ"
  grep -aqE "^Faces: +264$" assimp.txt || fail "the OBJ has not the figure's triangles"
  grep -aqE "Minimum point +\(-4\.0+ -10\.50* 0\.0+\)" assimp.txt || fail "the OBJ's minimum differs"
  grep -aqE "Maximum point +\(6\.0+ 10\.50* 70\.0+\)" assimp.txt || fail "the OBJ's maximum differs"
  # The same typed into the terminal console, as a user would.
  socket=vorn3-e2e-$$
  tmux -L "$socket" new-session -d -c "$tree" -x 200 -y 30 \
    "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '$vorn3' +set fs_basepath B +set fs_savepath S +set fs_configpath C +set in_tty 1 +set net_serverDedicated 1 > out.txt 2>&1; echo \$? > status.txt"
  for _ in $(seq 100); do grep -aq "terminal support enabled" out.txt 2>/dev/null && break; sleep 0.1; done
  tmux -L "$socket" send-keys -t 0 'pskPsaToMd5 models/vorn/figure.psk models/vorn/walk.psa -scale 2 -savePath models/vorn/typed' Enter
  tmux -L "$socket" send-keys -t 0 'quit' Enter
  for _ in $(seq 300); do [ -s status.txt ] && break; sleep 0.1; done
  tmux -L "$socket" kill-server 2>/dev/null
  status=$(cat status.txt 2>/dev/null || echo none)
  expect_status 0
  grep -aqF "Convert md5mesh successful: models/vorn/figure.psk -> models/vorn/typed/figure.md5mesh" out.txt ||
    fail "the typed conversion printed no success line"
  grep -aqF "Scale: 2.000000" out.txt || fail "the typed scale did not reach the command"
  saved models/vorn/typed/walk.md5anim || fail "the typed conversion wrote no md5anim"
  run +convertMd5AllDefs +quit
  expect_status 0
  for out in gltf/figure.md5mesh gltf/walk.md5anim iqm/figure.md5mesh iqm/walk.md5anim psk/figure.md5mesh \
    psk/walk.md5anim smd/figure.md5mesh smd/walk.md5anim v6/figure_v6.md5mesh v6/walk_v6.md5anim; do
    saved "models/vorn/def/$out" || fail "convertMd5AllDefs wrote no $out"
  done
  run +cleanConvertedMd5 +quit
  expect_status 0
  expect_line "Clean done"
  [ -z "$(find S -path "S/*/models/vorn/def/*" -type f)" ] || fail "cleanConvertedMd5 left files"
  # A second run shows the commands' outputs, and only them, as the test
  # model stepped to frame 7 of the walk: each silhouette is the shipped
  # figure's stepped the same way, within 1 % of its area, lit the same way.
  rm -rf B/base/models/vorn/psk B/base/models/vorn/iqm B/base/models/vorn/gltf B/base/models/vorn/glb \
    B/base/models/vorn/smd
  {
    echo "// The figure as the converters' commands wrote it."
    for set in v10/figure_v6:v10/walk_v6 glb/figure:glb/walk iqm/figure:iqm/walk psk/figure:psk/walk \
      smd/figure:smd/walk; do
      name=${set%%/*}
      printf '\nmodel vorn_%s {\n\tmesh models/vorn/%s.md5mesh\n\tanim walk models/vorn/%s.md5anim\n}\n' \
        "$name" "${set%%:*}" "${set##*:}"
    done
  } > B/base/def/vorn_converted.def
  step_test_models monster_vorn vorn_v10 vorn_glb vorn_iqm vorn_psk vorn_smd
  PYTHONPATH="$support" python3 "$support/test_model_view.py" match empty_monster_vorn.tga monster_vorn.tga \
    vorn_v10.tga vorn_glb.tga vorn_iqm.tga vorn_psk.tga vorn_smd.tga || fail "a converted figure differs"
  ;;
lit)
  # The shipped banner (MD3) and pool (liquid) under a light in the render
  # windows of the shipped GUI, drawn by each light path: lit like "arb2"
  # on "glsl" and "arb", the pool rippling between two shots. A reload of
  # the GLSL programs builds every row once more, and the framebuffers'
  # list prints nothing.
  shots() {
    rm -rf S/screenshots
    env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$support/with-xvfb.sh" \
      "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 +set r_renderer "$1" \
      +testGUI guis/vorn_lit.gui +wait 30 +screenshot +wait 20 +screenshot "${@:2}" +quit > out.txt 2>&1
    status=$?
    expect_status 0
    expect_line "Wrote screenshots/shot00002.tga"
    for shot in 1 2; do
      mv "$(find S -name "shot0000$shot.tga")" "$1_$shot.tga" || fail "no shot $shot on $1"
    done
  }
  shots arb2
  built=$(grep -ac "Load GLSL shader program: " out.txt)
  listed=$(grep -aci "framebuffer" out.txt)
  shots glsl +reloadGLSLprograms +listFramebuffers
  [ "$(grep -ac "Load GLSL shader program: " out.txt)" -eq $((built + 21)) ] || fail "the reload does not build 21 programs"
  [ "$(grep -aci "framebuffer" out.txt)" -eq "$listed" ] || fail "listFramebuffers printed something"
  shots arb
  python3 "$support/lit_windows.py" arb2_1.tga glsl_1.tga glsl_2.tga arb_1.tga || fail "the lit windows differ"
  ;;
effects)
  # The shipped smoke in the render window of the shipped effects GUI: its
  # colour shows inside the window's rectangle only and moves between two
  # shots; the triangle outlines add white there; skipping particles leaves
  # none of it.
  shots() {
    env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$support/with-xvfb.sh" \
      "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 "$@" \
      +testGUI guis/vorn_fx.gui +wait 30 +screenshot +wait 20 +screenshot +quit > out.txt 2>&1
    status=$?
    expect_status 0
    expect_line "Wrote screenshots/shot00002.tga"
  }
  count() {
    python3 - "$(find S -name shot00001.tga)" "$(find S -name shot00002.tga)" "$1" <<'PY'
import sys
def load(name):
    tga = open(name, 'rb').read()
    width, height = tga[12] | tga[13] << 8, tga[14] | tga[15] << 8
    top_down = tga[17] & 0x20
    def pixel(x, y):
        row = y if top_down else height - 1 - y
        b, g, r = tga[18 + (row * width + x) * 3:][:3]
        return r, g, b
    return width, height, pixel
shots = [load(name) for name in sys.argv[1:3]]
kind = sys.argv[3]
def smoke(c):
    return c[1] > c[0] + 40 and c[1] > c[2] + 40
def white(c):
    return min(c) > 230
match = smoke if kind != 'white' else white
results = []
for width, height, pixel in shots:
    # The render window covers 160..480 x 120..360 of the 640 x 480 screen.
    inside = outside = 0
    found = set()
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            if not match(pixel(x, y)):
                continue
            vx, vy = x * 640 / width, y * 480 / height
            if 160 <= vx < 480 and 120 <= vy < 360:
                inside += 1
                found.add((x, y))
            else:
                outside += 1
    results.append((inside, outside, found))
print(kind, [(i, o) for i, o, _ in results])
if kind == 'none':
    assert all(i == 0 for i, _, _ in results), results
else:
    assert all(i > 20 and o == 0 for i, o, _ in results), [(i, o) for i, o, _ in results]
    if kind == 'smoke':
        assert results[0][2] != results[1][2], 'the smoke did not move'
PY
  }
  shots
  count smoke || fail "the smoke is not in the render window"
  rm -f S/*/screenshots/*.tga
  shots +set r_showTris 1
  count white || fail "the triangle outlines do not show in the render window"
  rm -f S/*/screenshots/*.tga
  shots +set r_skipParticles 1
  count none || fail "skipped particles still show"
  ;;
scripts)
  # The game's two scripts as loose files in the base directory.
  mkdir -p B/base/script
  cp "$data/script/vorn_defs.script" "$data/script/vorn_main.script" B/base/script/ || exit 1
  run +quit
  expect_status 0
  expect_line "Initializing scripts"
  grep -aqE "^Compiled 'script/vorn_main.script': [0-9]+ ms$" out.txt || fail "no compile line for the main script"
  # A line of script runs in a thread of its own; one that waits stays listed.
  run +set developer 1 +set net_allowCheats 1 +script "sys.println(2 + 3)" +quit
  expect_status 0
  expect_line "5"
  run +set developer 1 +set net_allowCheats 1 +script "sys.wait(100)" +listThreads +quit
  expect_status 0
  expect_line "  1: ConsoleFunction_0    : console(1)"
  expect_line "1 active threads"
  # A typo in a line prints its error and the game goes on; the definitions
  # file is looked for where it is, under paths in capitals too.
  run +set developer 1 +set net_allowCheats 1 +script "sys.println(5 @ 3)" +script 'sys.println("x' \
    +script "sys.println(2 + 4)" +quit
  expect_status 0
  expect_line "Error: unknown punctuation @"
  expect_line "Error: newline inside string"
  expect_line "6"
  grep -aq "Non-portable" out.txt && fail "a line looked for the definitions file beside itself"
  printf 'void main() {\n  x = 1;\n}\n' > B/base/script/vorn_main.script
  run +quit
  [ "$status" -ne 0 ] || fail "a script error exited 0"
  grep -aqF 'Error: file script/vorn_main.script, line 2: Unknown value "x"' out.txt || fail "no compile error line"
  # Under a window the error ends the program with its code too.
  in_window +set r_multiSamples 0 +quit
  expect_status 1
  expect_line "Sys_Error: Error during initialization"
  ;;
save)
  # A level compiled by "dmap", a line of script that waits, a save, and a
  # later run that loads it: the thread goes on from where it waited.
  rooms_in_window +devmap rooms +script 'sys.println("waiting"); sys.wait(2); sys.println("resumed")' +saveGame waiting +quit
  expect_status 0
  expect_line "waiting"
  expect_line "Saved waiting"
  grep -aq "FindIndex failed" out.txt && fail "the save left out an object"
  grep -aq "^resumed" out.txt && fail "the thread ended before the save"
  # "quit" once the thread has gone on, or after half a minute.
  in_window +set r_multiSamples 0 +loadGame waiting +listThreads < <(
    for _ in $(seq 150); do grep -aq '^resumed' out.txt 2> /dev/null && break; sleep 0.2; done
    echo quit)
  expect_status 0
  # Beside the level's frame command thread, the player's script thread,
  # its three animation groups and its weapon's; the start-up script's ended.
  expect_line "  1: frameCommands        : (0)"
  expect_line "  3: player1              : (0)"
  expect_line "  8: ConsoleFunction_0    : console(1)"
  expect_line "resumed"
  grep -aq "^waiting" out.txt && fail "the thread started again instead of going on"
  grep -aq "Loading savegame failed" out.txt && fail "the save did not load"
  ;;
entities)
  # A box of the shipped "func_static" spawned by a line of script in the
  # rooms compiled by "dmap": it moves, plays the shipped tone (its length in
  # seconds) and stays where it was moved over a save and a load. OpenAL
  # Soft's wave writer is the sound device, so that the tone's samples load.
  printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$tree/out.wav" > alsoft.conf
  export ALSOFT_CONF="$tree/alsoft.conf"
  rooms_in_window +set developer 1 +set net_allowCheats 1 +map rooms +set developer 1 \
    +script "sys.setSpawnArg(\"name\", \"box\"); sys.setSpawnArg(\"size\", \"16 16 16\"); sys.spawn(\"func_static\");" \
    +script "\$box.setOrigin('200 180 40'); sys.println(\"at \" + \$box.getWorldOrigin());" \
    +script "sys.println(\"tone \" + \$box.startSoundShader(\"tone\", 0));" \
    +saveGame boxed +quit
  expect_status 0
  expect_line "at 200 180 40"
  expect_line "tone 1"
  expect_line "Saved boxed"
  grep -aq "FindIndex failed" out.txt && fail "the save left out an object"
  in_window +set r_multiSamples 0 +set developer 1 +loadGame boxed +set developer 1 \
    +script "sys.println(\"loaded at \" + \$box.getWorldOrigin());" +quit
  expect_status 0
  expect_line "loaded at 200 180 40"
  grep -aq "Loading savegame failed" out.txt && fail "the save did not load"
  ;;
ragdoll)
  # The shipped ragdoll spawned in front of the slice's stairs, seen from
  # room B's floor (eye 620 256 68, yaw 0, fov 90 at 4:3), activated with a
  # turn that tips it towards the player: it falls, lies still (two captures
  # a second apart are the same over it) and its joints, printed through
  # "getJointPos", lie on the floor and the first step.
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set net_allowCheats 1 +map slice +wait 10 \
    +spawn vorn_ragdoll name rag origin "800 256 17" init_avelocity "0 3 0" \
    +script "\$player1.setOrigin('620 256 0');" +wait 5 +screenshot standing.tga +trigger rag +wait 300 \
    +screenshot settled.tga +wait 60 +screenshot later.tga \
    +script 'float i; for (i = 1; i < 22; i++) { sys.println("joint " + i + " " + $rag.getJointPos(i)); }' +quit
  expect_status 0
  for line in "Wrote standing.tga" "Wrote settled.tga" "Wrote later.tga"; do
    expect_line "$line"
  done
  tr -d '\r' < out.txt | grep -a '^joint ' > joints.txt
  PYTHONPATH="$support" python3 - joints.txt "$(find S -name standing.tga)" "$(find S -name settled.tga)" \
      "$(find S -name later.tga)" <<'PY' || fail "the ragdoll did not fall onto the stairs and lie still"
import sys
from virtual_screen import load
joints = {}
for line in open(sys.argv[1]):
    _, num, x, y, z = line.split()
    joints[int(num)] = (float(x), float(y), float(z))
assert len(joints) == 21, joints
standing, settled, later = (load(path) for path in sys.argv[2:5])
def floor(x, y):
    """The slice's floor height under a point: three steps of 16 and the ledge."""
    if x >= 880:
        return 64.0
    if 192 <= y <= 320 and x >= 784:
        return 16.0 * (1 + int((x - 784) // 32))
    return 0.0
# Every joint lies on the surface under it, at most a body's thickness above
# the highest surface near it; some lie on the step, and none stands.
on_step = 0
for num, (x, y, z) in joints.items():
    near = max(floor(x + dx, y + dy) for dx in (-12, 0, 12) for dy in (-12, 0, 12))
    assert floor(x, y) - 1 <= z <= near + 14, (num, x, y, z)
    on_step += floor(x, y) == 16.0 and z >= 16.0
assert on_step >= 4, on_step
assert max(z for _, _, z in joints.values()) < 30, joints
eye = (620.0, 256.0, 68.0)
def screen(x, y, z):
    f, l, u = x - eye[0], y - eye[1], z - eye[2]
    return 320 - 320 * l / f, 240 - 320 * u / f
points = [screen(*p) for p in joints.values()]
left, right = min(p[0] for p in points) - 20, max(p[0] for p in points) + 20
top, bottom = min(p[1] for p in points) - 20, max(p[1] for p in points) + 20
region = [(x, y) for x in range(int(left), int(right), 2) for y in range(int(top), int(bottom), 2)]
# A second later nothing in its region has moved.
moved = [(x, y) for x, y in region if max(abs(a - b) for a, b in zip(settled(x, y), later(x, y))) > 2]
assert not moved, moved[:10]
# It is there to see: the region is not the frame in which it stood.
changed = sum(1 for x, y in region if max(abs(a - b) for a, b in zip(settled(x, y), standing(x, y))) > 24)
assert changed * 10 > len(region), (changed, len(region))
PY
  ;;
chase)
  # vorn1 in room B as a player meets it, the keys pushed by the driver
  # (tests/game/user), one game tic a frame. W walks the player from before
  # the doorway into trig_door: the door opens, the monster sees him through
  # it and comes to him. Back at the start, the pillar between him and the
  # doorway, the monster walks round the pillar to him. A console thread
  # prints its origin every 0.25 s; a run without monsters gives the frames
  # to compare, a run with ai_debugMove the route drawn on the floor. The
  # monster spits and claws: the player is a god, and neither the HUD nor the
  # hurt view tells the runs apart.
  vorn1_number
  # The schedule, its captures after the return to the start given; a
  # second argument starts the thread that prints vorn1's origin.
  chase_schedule() {
    [ -n "${2:-}" ] && echo 'console script "while (1) { sys.println($vorn1.getWorldOrigin()); sys.wait(0.25); }"'
    echo "frames 1"; echo "console god"; echo "console screenshot start.tga"; echo "frames 1"
    echo "console echo step2"; echo "console setviewpos 400 256 68 0"; echo "frames 1"
    echo "key 119 down"; echo "frames 31"; echo "key 119 up"; echo "frames 150"
    echo "console where"; echo "console screenshot arrive.tga"; echo "frames 1"
    echo "console echo step3"; echo "console setviewpos 64 256 68 0"
    for i in $(seq "$1"); do echo "frames 20"; echo "console screenshot walk$i.tga"; done
    echo "frames 1"; echo "console listMonsters"; echo "frames 2"
  }
  chase_run() {
    local name=$1
    shift
    window_limit=900 in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 \
      +set developer 1 +set g_showHud 0 +set g_skipViewEffects 1 "$@" +map slice chase.txt
    expect_status 0
    mkdir "$name" && mv S/brask/*.tga "$name"/ || fail "$name: no captures"
    mv out.txt "$name.txt"
  }
  chase_schedule 37 trail > chase.txt
  chase_run monsters +set ai_debugScript "$num"
  chase_schedule 37 > chase.txt
  chase_run empty +set g_monsters 0
  chase_schedule 3 > chase.txt
  chase_run route +set ai_debugMove 1
  cp monsters.txt out.txt
  PYTHONPATH="$support" python3 - "$num" <<'PY' || fail "the monster does not chase the player round the pillar"
import re, sys
from virtual_screen import load
num = sys.argv[1]
lines = [line.strip() for line in open("monsters.txt", errors="replace")]
step2, step3 = lines.index("step2"), lines.index("step3")
assert any(re.fullmatch(r"\d+: vorn1: State: ai_vorn::state_chase", l) for l in lines[:step3]), "no chase in step 2"
assert any(re.fullmatch(r"\d+: vorn1: Animstate: Legs_Walk", l) for l in lines[step3:]), "no walk after step 3"
head = lines.index("Num  EntityDef            Name", step3)
assert re.fullmatch(r"-+", lines[head + 1]), lines[head + 1]
assert re.fullmatch(num + r": monster_vorn +vorn1 +ai_vorn::state_chase  move: 1", lines[head + 2]), lines[head + 2]
assert lines[head + 3] == "...1 monsters", lines[head + 3]
# The origin trail.
trail = [tuple(map(float, l.split())) for l in lines if re.fullmatch(r"-?[\d.]+ -?[\d.]+ -?[\d.]+", l)]
assert len(trail) > 40, trail
crossings = [a[1] + (b[1] - a[1]) * (520 - a[0]) / (b[0] - a[0]) for a, b in zip(trail, trail[1:])
             if (a[0] - 520) * (b[0] - 520) < 0]
assert crossings and all(224 < y < 288 for y in crossings), crossings
assert not any(304 < x < 384 and 216 < y < 296 for x, y, _ in trail), "inside the pillar"
beside = [y > 256 for x, y, _ in trail if 300 < x < 390]
assert beside and (all(beside) or not any(beside)), trail
assert all(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5 <= 20 for a, b in zip(trail, trail[1:])), trail
last = trail[-1]
assert ((last[0] - 64) ** 2 + (last[1] - 256) ** 2) ** 0.5 < 80, last

def shot(run, name):
    return load(run + "/" + name + ".tga")
def differs(a, b, x0, y0, x1, y1, step=2):
    """The share of the block's pixels that differ."""
    pts = [(x, y) for x in range(x0, x1, step) for y in range(y0, y1, step)]
    return sum(1 for p in pts if sum(abs(u - v) for u, v in zip(a(*p), b(*p))) > 24) / len(pts)
# Step 2: the doorway (x 520, y 224-288, z 0-128) as the player's eye sees it.
eye = next(tuple(map(float, m.groups())) for l in lines[step2:step3]
           for m in [re.match(r"\((\S+) (\S+) (\S+)\)", l)] if m)
f = 520 - eye[0]
door = [int(320 - 320 * (288 - eye[1]) / f), int(240 - 320 * (128 - eye[2]) / f),
        int(320 - 320 * (224 - eye[1]) / f), int(240 - 320 * (0 - eye[2]) / f)]
door = [max(0, min(639 if i % 2 == 0 else 479, v)) for i, v in enumerate(door)]
assert differs(shot("monsters", "arrive"), shot("empty", "arrive"), *door) > 0.05, door
# Arrived: the monster fills the view's centre below the horizon.
assert differs(shot("monsters", "walk37"), shot("empty", "walk37"), 280, 260, 360, 400) > 0.5
# Walking: of two captures 20 frames apart (320 ms) where it shows, the one
# differs from the other where it is, never in the frame's corners. The
# captures from step 3 lie 320 ms apart, the walk running from its first
# animation state line after step 3 until the legs idle again.
times = [(int(m.group(1)), m.group(2)) for l in lines[step3:]
         for m in [re.fullmatch(r"(\d+): vorn1: Animstate: (Legs_\w+)", l)] if m]
walk_from = next(t for t, s in times if s == "Legs_Walk")
walk_to = next((t for t, s in times if s == "Legs_Idle" and t > walk_from), 1 << 30)
# The first pair where it shows above the floor before the player, where a
# spit's glow can lie: still far from him, its shadow falls short of the
# corners.
pair = None
for i in range(1, 37):
    if walk_from + 320 * (i + 1) + 100 > walk_to:
        break
    a = shot("monsters", "walk%d" % i)
    if differs(a, shot("empty", "walk%d" % i), 0, 0, 640, 360, 4) > 0.01:
        pair = (i, a, shot("monsters", "walk%d" % (i + 1)))
        break
assert pair, "the walking monster never shows"
i, a, b = pair
assert differs(a, b, 0, 0, 640, 360, 4) > 0.005, i
for x0, y0 in ((0, 0), (600, 0), (0, 440), (600, 440)):
    assert differs(a, b, x0, y0, x0 + 40, y0 + 40, 1) == 0, (i, x0, y0)
# The route: green arrows on the floor beyond the pillar, none without it.
def green(rgb):
    return rgb[1] > 150 and rgb[0] < 90 and rgb[2] < 90
route, plain = shot("route", "walk3"), shot("monsters", "walk3")
added = sum(1 for x in range(0, 640, 2) for y in range(240, 480, 2) if green(route(x, y)) and not green(plain(x, y)))
assert added > 20, added
PY
  ;;
fight)
  # vorn1 fought as a player meets it, keys and mouse pushed by the driver
  # (tests/game/user), one game tic a frame, the HUD and the hurt view on;
  # fight_schedule.sh says what the player does. OpenAL Soft's wave writer
  # records the fight. A run without monsters gives the frames to compare,
  # and a second run the same lines at the same times. The setviewpos of the
  # schedule put the player where he stands in every run, so that the frames
  # of the runs meet again. The pulse shots' smoking debris drift for 4.5 s:
  # the ragdoll is looked at 5 s after death, at rest.
  vorn1_number
  "$support/../e2e/fight_schedule.sh" > fight.txt || fail "no schedule"
  # The second run ends as the fight does, at "# rest".
  sed '/^# rest/q' fight.txt > again.txt
  # Each run in a folder of its own, so that the three go side by side; its
  # output in <name>/out.txt, its captures in <name>/S/brask.
  fight_run() {
    local name=$1 schedule=$2
    shift 2
    mkdir -p "$name/S" "$name/C" && ln -s "$tree/B" "$name/B"
    printf '[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n[wave]\nfile = %s\n' \
      "$tree/$name/out.wav" > "$name/alsoft.conf"
    cd "$name" || exit 1
    ALSOFT_CONF="$tree/$name/alsoft.conf" window_limit=900 in_window +set r_multiSamples 0 +set r_aspectRatio 0 \
      +set com_fixedTic 1 +set net_allowCheats 1 +set developer 1 +set g_debugDamage 1 "$@" +map slice "$tree/$schedule"
    echo "$status" > status
  }
  (fight_run monsters fight.txt +set ai_debugScript "$num") &
  (fight_run again again.txt +set ai_debugScript "$num") &
  (fight_run empty fight.txt +set g_monsters 0) &
  wait
  for name in again empty monsters; do
    cp "$name/out.txt" out.txt
    status=$(cat "$name/status")
    expect_status 0
  done
  PYTHONPATH="$support" python3 - "$num" <<'PY' || fail "the fight does not play as it should"
import re, sys
from virtual_screen import load
num = sys.argv[1]
def lines_of(name):
    return [line.strip() for line in open(name + "/out.txt", errors="replace")]
lines = lines_of("monsters")
def at(pattern, start=0):
    """The index of the first line from start matching the pattern."""
    return next(i for i in range(start, len(lines)) if re.fullmatch(pattern, lines[i]))
def shot(run, name):
    return load(run + "/S/brask/" + name + ".tga")
def region(image, x0, y0, x1, y1, step=4):
    return [image(x, y) for y in range(y0, y1, step) for x in range(x0, x1, step)]
def differ(a, b, box):
    return sum(1 for p, q in zip(region(a, *box), region(b, *box)) if sum(abs(u - v) for u, v in zip(p, q)) > 30)
step2, step3 = lines.index("step2"), lines.index("step3")
# The pickups: the rifle and its 20 cells with the two packs' 10 each; the
# view model rises into the lower right of the view.
assert "weapon_pulse" in lines[:step2] and "40" in lines[:step2], "the rifle or the cells were not picked up"
model = (400, 300, 620, 420)
assert differ(shot("monsters", "start"), shot("monsters", "held"), model) > 40
# The door opens and the monster, seeing the player, chases him.
chase = at(r"\d+: vorn1: State: ai_vorn::state_chase", step2)
assert chase < step3, "no chase before the player backs off"
# A spit, then the player hurt by it; a claw, then the player hurt by it.
spit = at(r"\d+: vorn1: Animstate: Torso_RangeAttack", chase)
hurt = at(r"client:0 health:\d+ damage:8 armor:\d+", spit)
first = at(r"client:0 health:\d+ damage:\d+ armor:\d+")
assert first == hurt, ("hurt before the spit struck", lines[first])
claw = at(r"\d+: vorn1: Animstate: Torso_Melee", chase)
at(r"client:0 health:\d+ damage:12 armor:\d+", claw)
# The hurt view: the spit's blob, drawn 0 to 32 of the virtual screen's
# units off its top left corner, reddens the view's corner.
def red(image):
    return sum(1 for p in region(image, 0, 0, 224, 224, 2) if p[0] > 80 and p[0] > 2 * max(p[1], p[2]))
captures = [(i, m.group(1)) for i, l in enumerate(lines) for m in [re.fullmatch(r"Wrote (fight\d+)\.tga", l)] if m]
before = [c for i, c in captures if i < hurt][-1]
after = next(c for i, c in captures if i > hurt)
assert red(shot("monsters", after)) > red(shot("monsters", before)) + 200, \
    (before, after, red(shot("monsters", before)), red(shot("monsters", after)))
# Hits make it flinch; it dies, and the list shows it dead.
at(r"\d+: vorn1: Animstate: Torso_Pain", chase)
killed = at(r"\d+: vorn1: State: ai_vorn::state_Killed", chase)
head = lines.index("Num  EntityDef            Name", killed)
assert re.fullmatch(num + r": monster_vorn +vorn1 +ai_vorn::state_Killed  move: 1", lines[head + 2]), lines[head + 2]
assert lines[head + 3] == "...1 monsters", lines[head + 3]
# The ragdoll, where the frames differ from those without the monster,
# away from the view model, the HUD and the cross-hair, where the shots of
# the run without it burn the door. Capture fightN is taken N frames of 16 ms
# after the time printed at step 3.
start = next(float(l) for l in lines[step3:] if re.fullmatch(r"\d+\.\d+", l))
death = int(lines[killed].split(":")[0])
def monster(name):
    a, b = shot("monsters", name), shot("empty", name)
    return {(x, y) for x in range(0, 640, 2) for y in range(0, 480, 2)
            if not (x >= 360 and y >= 270) and not (y >= 440 and not 160 <= x < 360)
            and not (288 <= x < 352 and 200 <= y < 264)
            and sum(abs(u - v) for u, v in zip(a(x, y), b(x, y))) > 30}
def top(points):
    """The first row with a few of the points: its upper edge."""
    rows = {}
    for _, y in points:
        rows[y] = rows.get(y, 0) + 1
    return min(y for y, n in rows.items() if n >= 3)
last = [c for i, c in captures if i < killed][-1]
rest = {int(m.group(1)): int(m.group(2)) for l in lines for m in [re.fullmatch(r"rest(\d) (\d+)", l)] if m}
rest_at = round(start * 1000) + 16 * rest[1]
assert death + 4600 <= rest_at <= death + 6000 and rest[2] - rest[1] == 64, (death, rest_at, rest)
standing, lying = monster(last), monster("rest1")
# Standing 72 tall its top is above the eye's horizon; lying under 24, below.
assert top(standing) < 240 < top(lying), (last, top(standing), top(lying))
# At rest: a second later the same within it, away from the view model,
# whose idle sway the run without the monster shows.
def changes(run):
    a, b = shot(run, "rest1"), shot(run, "rest2")
    return {(x, y) for x, y in lying if max(abs(u - v) for u, v in zip(a(x, y), b(x, y))) > 2}
sway = {(x + dx, y + dy) for x, y in changes("empty") for dx in (-4, -2, 0, 2, 4) for dy in (-4, -2, 0, 2, 4)}
moved = sorted(changes("monsters") - sway)
assert len(lying) > 50 and not moved, (len(lying), moved[:10])
# The same lines at the same times in a second run.
def traced(name):
    return [l for l in lines_of(name) if re.fullmatch(r"\d+: .*|client:\d+ health:.*", l)]
again = traced("again")
assert any("State: ai_vorn::state_Killed" in l for l in again) and traced("monsters")[:len(again)] == again, \
    "a second run fights otherwise"
PY
  # The spit's launch, the claw's hit, the pain cries and the death cry, the
  # last after the others.
  python3 "$support/wave_tone.py" find monsters/out.wav 3350 3950 440 330 5300 > tones.txt || fail "a tone of the fight is missing"
  python3 - tones.txt <<'PY' || fail "the death cry does not come last"
import sys
spans = {}
for line in open(sys.argv[1]):
    hz, _, runs = line.partition(" Hz: ")
    spans[float(hz)] = [tuple(map(float, r.split("-"))) for r in runs.split()]
# Every one of them is a steady tone of 0.2 s or more; sweeps, and the
# noise of shots mixed loud, pass a frequency in a window or two.
def steady(hz, seconds):
    return [s for s in spans[hz] if s[1] - s[0] >= seconds]
pains = steady(440, 0.3) + steady(330, 0.3)
attacks = steady(3350, 0.1) + steady(3950, 0.1)
deaths = steady(5300, 0.5)
assert pains and attacks and deaths, spans
assert all(s[0] < deaths[0][0] for s in attacks + pains), spans
PY
  ;;
actor)
  # The shipped vorn character spawned on room B's floor as a plain actor,
  # the level's monsters left out, turned to show the player (eye 620 256
  # 68, yaw 0, fov 90 at 4:3) its side: it stands still; a level-script line
  # cycling "walk" on its legs moves them between two captures; stopped
  # again, "setJointAngle" on its neck turns its head. One game tic a frame:
  # the captures lie a known time apart however busy the machine is.
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set net_allowCheats 1 +set com_fixedTic 1 +set g_monsters 0 \
    +map slice +wait 10 +spawn monster_vorn name vorn origin "760 256 0" spawnclass axActor \
    +script "\$player1.setOrigin('620 256 0'); \$vorn.setAngles('0 90 0');" +wait 5 \
    +screenshot still1.tga +wait 10 +screenshot still2.tga +script '$vorn.playCycle(2, "walk");' +wait 7 \
    +screenshot walk1.tga +wait 31 +screenshot walk2.tga +script '$vorn.stopAnim(2, 0); $vorn.stopAnim(1, 0);' \
    +wait 5 +screenshot stopped.tga +script "\$vorn.setJointAngle(\$vorn.getJointHandle(\"neck\"), 1, '0 70 0');" \
    +wait 5 +screenshot turned.tga +quit
  expect_status 0
  for shot in still1 still2 walk1 walk2 stopped turned; do
    expect_line "Wrote $shot.tga"
  done
  PYTHONPATH="$support" python3 - "$(find S -name still1.tga)" "$(find S -name still2.tga)" \
      "$(find S -name walk1.tga)" "$(find S -name walk2.tga)" "$(find S -name stopped.tga)" \
      "$(find S -name turned.tga)" <<'PY' || fail "the vorn's legs did not walk or its head did not turn"
import sys
from virtual_screen import load, upright, changed
still1, still2, walk1, walk2, stopped, turned = (load(path) for path in sys.argv[1:7])
eye = (620.0, 256.0, 68.0)
legs, head = upright(eye, 760, 256, 24, 0, 34), upright(eye, 760, 256, 10, 58, 74)
assert changed(still1, still2, legs) == 0, "the standing vorn moved"
# Half a stride apart. The legs are thin beside their region: a few hundred
# of its points change.
assert changed(walk1, walk2, legs) > 100, (changed(walk1, walk2, legs), len(legs))
assert changed(stopped, turned, head) > 50, (changed(stopped, turned, head), len(head))
PY
  ;;
arcade-bustout|arcade-ssd|arcade-bearshoot)
  # The arcade GUIs of the shipped pak played as a user would, through the
  # driver's script of frames, mouse and console (see tests/gui/user), the
  # captures read by pixels and the state keys printed by the driver.
  # Runs the script s.txt on +testGUI of the GUI; output in out.txt.
  played() {
    env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 150 "$support/with-xvfb.sh" \
      "$vorn3" --script s.txt +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
      +testGUI "guis/arcade/$1.gui" > out.txt 2>&1
    status=$?
    expect_status 0
  }
  # The value of a state key at the n-th print of the state.
  state() { grep -a "^state $1=" out.txt | sed -n "${2}p" | cut -d= -f2-; }
  click() { printf 'move %s %s\nframes 3\nbutton 1 down\nframes 1\nbutton 1 up\nframes 1\n' "$1" "$2"; }
  export PYTHONPATH="$support"
  case $case_name in
  arcade-bustout)
    # New game, the paddle under the cursor, then a launch: the ball breaks
    # the brick the rules predict from the paddle's place, and the capture
    # is taken once that brick has faded and before the ball falls.
    x=200
    read -r hit row column fall < <(python3 - B/base/pak000.pk4 $x <<'PY'
import sys, zipfile
from arcade_predict import bustout_first_brick
step, row, column, _, fall = bustout_first_brick(zipfile.ZipFile(sys.argv[1]).read('guis/assets/bustout/level1.tga'), int(sys.argv[2]))
print(step, row, column, fall)
PY
)
    [ -n "$fall" ] || fail "no prediction"
    wait=$((hit + 30))
    [ $((wait + 6)) -lt "$fall" ] || fail "the ball falls before the brick has faded"
    { click 36 11; printf 'move %s 452\nframes 10\nscreenshot\nframes 3\n' $x
      printf 'button 1 down\nframes %s\nbutton 1 up\nscreenshot\nframes 3\nstate guis/arcade/bustout.gui\n' $((wait - 4)); } > s.txt
    played bustout
    [ "$(grep -ac '^Wrote screenshots/shot' out.txt)" -eq 2 ] || fail "two captures expected"
    [ "$(state player_score 1)" = 100 ] || fail "player_score $(state player_score 1), expected 100"
    [ "$(state balls_remaining 1)" = 3 ] || fail "balls_remaining $(state balls_remaining 1), expected 3"
    python3 - B/base/pak000.pk4 S/brask/screenshots/shot00001.tga S/brask/screenshots/shot00002.tga $x $row $column <<'PY' || fail "the captures do not show the rules' board"
import sys, zipfile
from arcade_predict import bustout_bricks
from virtual_screen import load
bricks = bustout_bricks(zipfile.ZipFile(sys.argv[1]).read('guis/assets/bustout/level1.tga'))
before, after = load(sys.argv[2]), load(sys.argv[3])
x, row, column = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
near = lambda p, q: all(abs(a - b) <= 8 for a, b in zip(p, q))
for r, c, left, top, right, bottom, rgba in bricks:
    centre = ((left + right) / 2, (top + bottom) / 2)
    assert near(before(*centre), rgba[:3]), (r, c, before(*centre), rgba)
    if (r, c) == (row, column):
        assert near(after(*centre), (0, 0, 0)), ("the broken brick still shows", after(*centre))
    else:
        assert near(after(*centre), rgba[:3]), (r, c, after(*centre), rgba)
# The paddle's colour under the cursor's x, 48 either side, and not beyond.
for dx in (-44, -20, 0, 20, 44):
    for y in (442, 452, 462):
        assert near(before(x + dx, y), (255, 0, 255)), (dx, y, before(x + dx, y))
assert not near(before(x - 56, 452), (255, 0, 255)) and not near(before(x + 56, 452), (255, 0, 255))
PY
    ;;
  arcade-ssd)
    # "Begin" spawns the first asteroid where seed 0 puts it; the crosshair
    # moved onto it and a click destroy it for its points.
    read -r ax ay points < <(python3 - <<'PY'
from arcade_predict import ssd_first_asteroid
x, y, radius, points = ssd_first_asteroid((0, 3), (40, 60, 100, 120, 0, 1, 2500, 3500, 1, 10, 50), 8)
assert radius > 4, radius
print(round(x), round(y), points)
PY
)
    [ -n "$points" ] || fail "no prediction"
    { printf 'move %s %s\nframes 5\nscreenshot\nframes 3\nstate guis/arcade/ssd.gui\n' "$ax" "$ay"; click 320 464
      printf 'move %s %s\nframes 3\nstate guis/arcade/ssd.gui\nbutton 1 down\nframes 1\nbutton 1 up\nframes 4\n' "$ax" "$ay"
      printf 'screenshot\nframes 3\nstate guis/arcade/ssd.gui\n'; } > s.txt
    played ssd
    [ "$(state player_score 2)" = 0 ] || fail "a score before the shot: $(state player_score 2)"
    [ "$(state target_info 2)" != "No Target" ] || fail "the asteroid is not under the crosshair"
    [ "$(state player_score 3)" = "$points" ] || fail "player_score $(state player_score 3), expected $points"
    [ "$(state player_accuracy 3)" = "100%" ] || fail "player_accuracy $(state player_accuracy 3), expected 100%"
    python3 - S/brask/screenshots/shot00001.tga S/brask/screenshots/shot00002.tga "$ax" "$ay" <<'PY' || fail "the captures do not show the game"
import sys
from virtual_screen import load
before, after = load(sys.argv[1]), load(sys.argv[2])
x, y = int(sys.argv[3]), int(sys.argv[4])
near = lambda p, q: all(abs(a - b) <= 24 for a, b in zip(p, q))
# Before "Begin": nothing of the entities' or the crosshair's colours.
game = [(150, 100, 60), (60, 200, 255), (255, 160, 0), (0, 255, 0)]
for px in range(0, 640, 4):
    for py in range(20, 430, 4):
        assert not any(near(before(px, py), c) for c in game), (px, py, before(px, py))
assert near(after(x, y), (0, 255, 0)), ("no crosshair at the cursor", after(x, y))
PY
    ;;
  arcade-bearshoot)
    # New game, the turret turned by the console, then "Fire": the button
    # hides while the bear flies above the ground and returns once it has
    # shrunk; the clock counts down.
    { click 55 459; printf 'state guis/arcade/bearshoot.gui\nconsole bearTurretAngle 45\nframes 3\n'; click 155 459
      printf 'frames 30\nscreenshot\nframes 3\nstate guis/arcade/bearshoot.gui\nframes 260\nscreenshot\nframes 3\n'
      printf 'state guis/arcade/bearshoot.gui\n'; } > s.txt
    played bearshoot
    python3 - "$(state time_remaining 1)" "$(state time_remaining 2)" "$(state time_remaining 3)" <<'PY' || fail "the clock does not count down"
import sys
a, b, c = map(float, sys.argv[1:])
assert 60 >= a > b > c > 0, (a, b, c)
PY
    python3 - S/brask/screenshots/shot00001.tga S/brask/screenshots/shot00002.tga <<'PY' || fail "the captures do not show the game"
import sys
from virtual_screen import load
flying, landed = load(sys.argv[1]), load(sys.argv[2])
near = lambda p, q: all(abs(a - b) <= 12 for a, b in zip(p, q))
fire = (178, 25, 25)
assert not near(flying(195, 468), fire), ("the fire button still shows", flying(195, 468))
bear = [(x, y) for x in range(0, 640, 2) for y in range(20, 380, 2) if near(flying(x, y), (200, 120, 40))]
assert len(bear) > 10, ("no bear above the ground", len(bear))
assert near(landed(195, 468), fire), ("the fire button did not return", landed(195, 468))
PY
    ;;
  esac
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "1 passed, 0 failed"
