# Helpers shared by the end-to-end cases; run.sh sources this file, then the
# case.
#
# How a case is written: tests/e2e/cases/NAME.sh, a list of shell lines (no
# "#!" line, no "set"), named in tests/e2e/CMakeLists.txt (or by the
# CMakeLists of the driver it runs), which calls "run.sh <program> NAME".
# It starts in a fresh game tree, its working directory $tree: B/base holds
# the built pak000.pk4 (fs_basepath), S is fs_savepath and C fs_configpath.
# $vorn3 is the program given (the game or a driver of it), $game the game
# beside it, $support tests/support, $data data/base.
# It runs the program with run (a dedicated server), headless (the game
# with no renderer, for what is checked by what it prints), in_window or
# windowed (a GL window under a virtual X server, for what is checked by
# looking); each leaves the output in out.txt and the exit code in $status.
# Runs that do not depend on each other go side by side with apart. Each
# does what it checks in as few tics as shows it: com_fixedTic 1 where real
# time is not the point, the player placed where the check begins, and the
# frames between captures undrawn (unseen, undrawn). It checks with expect_status,
# expect_line and fail, which ends the case with the output. Between steps
# it waits for what the program prints (wait_for_line) or for the state it
# needs, never for a fixed time. Pixels are read from captures through
# tests/support/virtual_screen.py. A case that reaches its end has passed.

# The seconds after which a run of the program, or a wait for what it
# prints, counts as hung: far above the time any takes with every core
# busy, so that it never paces a case.
hang=900
fail() { echo "FAIL: $*"; echo "--- output"; cat out.txt 2>/dev/null; exit 1; }
expect_status() { [ "$status" -eq "$1" ] || fail "exit code $status, expected $1"; }
expect_line() { grep -aqxF -- "$1" out.txt || fail "no line '$1'"; }
# Waits until a line of the file matches the extended regular expression;
# fails with 1 after the given seconds (a limit for a hang, never a pace).
wait_for_line() {
  local file=$1 pattern=$2 deadline=$((SECONDS + $3))
  until grep -aqE -- "$pattern" "$file" 2> /dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
# Every run binds its server to a port of the system's choosing (net_port
# -1), so that cases side by side never take each other's port; a case that
# needs a known port sets net_port itself.
own_port="+set net_port -1"
# What every run in a window sets: the fade from the loading screen into a
# level runs by the wall clock, which a case stepping frames does not
# follow, so a capture soon after a level starts would catch some of it.
window_settings="+set com_wipeSeconds 0"
# Runs vorn3 with the temporary paths; output in out.txt, exit code in $status.
run() {
  timeout "$hang" "${program:-$vorn3}" +set fs_basepath B +set fs_savepath S +set fs_configpath C $own_port +set net_serverDedicated 1 "$@" > out.txt 2>&1
  status=$?
}
# Runs vorn3 in a GL window under a virtual X server of depth 24, with
# Mesa's GL, and the temporary paths. The GL driver unloads itself at exit
# with blocks it keeps, so leaks are not checked here (the headless cases
# check them).
in_window() {
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" \
    "$support/with-xvfb.sh" "$vorn3" $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C $own_port "$@" > out.txt 2>&1
  status=$?
}
windowed() { in_window +set developer 1 "$@"; }
# The shipped ragdoll spawned in the slice at the origin, its hips given
# the velocity as it is activated, one tic a frame: captured standing, the
# tics later (settled.tga) and a second after that (later.tga), then its
# joints printed into joints.txt.
slice_ragdoll() {
  local origin=$1 velocity=$2 tics=$3
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set net_allowCheats 1 +set com_fixedTic 1 +map slice $(unseen 10) \
    +spawn vorn_ragdoll name rag origin "$origin" init_velocity "$velocity" \
    +script "\$player1.setOrigin('620 256 0');" +wait 5 +screenshot standing.tga +trigger rag $(unseen "$tics") \
    +screenshot settled.tga $(unseen 62) +screenshot later.tga \
    +script 'float i; for (i = 1; i < 22; i++) { sys.println("joint " + i + " " + $rag.getJointPos(i)); }' +quit
  expect_status 0
  for line in "Wrote standing.tga" "Wrote settled.tga" "Wrote later.tga"; do
    expect_line "$line"
  done
  tr -d '\r' < out.txt | grep -a '^joint ' > joints.txt
}
# The console words that wait the given frames before a capture with all
# but the last three undrawn (the renderer's front end runs, the GL back end
# draws nothing): the capture is then the same as after drawn frames.
# Unquoted, they split into words.
unseen() {
  if [ "$1" -gt 3 ]; then
    echo "+set r_skipBackEnd 1 +wait $(($1 - 3)) +set r_skipBackEnd 0 +wait 3"
  else
    echo "+wait $1"
  fi
}
# The driver's schedule on standard input with each wait of more than three
# frames run as unseen runs it.
undrawn() {
  awk '/^frames [0-9]+$/ && $2 > 3 {
    print "console set r_skipBackEnd 1"; print "frames " $2 - 3; print "console set r_skipBackEnd 0"; print "frames 3"; next
  } { print }'
}
# Runs vorn3 as windowed does but with no renderer and no window, for what
# is checked by what the program prints, not by looking.
headless() { program=$game run +set net_serverDedicated 0 +set com_skipRenderer 1 +set developer 1 "$@"; }
# vorn3 on a real terminal under tmux, in_tty on, the commands of the
# arguments typed in as tmux send-keys words, a line a group ending in
# Enter, once the terminal console is up; waits for the program to end.
# The tmux window is given the width.
on_terminal() {
  local width=$1 socket=vorn3-e2e-$$
  shift
  rm -f status.txt
  tmux -L "$socket" new-session -d -c "$tree" -x "$width" -y 30 \
    "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '$vorn3' +set fs_basepath B +set fs_savepath S +set fs_configpath C +set in_tty 1 +set net_serverDedicated 1 > out.txt 2>&1; echo \$? > status.txt"
  wait_for_line out.txt "terminal support enabled" "$hang" || { tmux -L "$socket" kill-server 2> /dev/null; fail "no terminal console"; }
  tmux -L "$socket" send-keys -t 0 "$@"
  wait_for_line status.txt . "$hang"
  tmux -L "$socket" kill-server 2> /dev/null
  status=$(cat status.txt 2> /dev/null || echo none)
}
# OpenAL Soft's wave writer as the sound device, recording to the file of
# the first argument: its configuration in the second (alsoft.conf if none),
# to pass as ALSOFT_CONF.
wave_writer() {
  printf '[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n[wave]\nfile = %s\n' "$1" > "${2:-alsoft.conf}"
}
# The bytes the wave writer's file holds so far.
wave_size() { stat -c %s "$1" 2> /dev/null || echo 0; }
# Waits until the wave writer's file holds the given whole seconds of sound
# past the byte count given (its mixer keeps pace with the clock, however
# slow the game's frames); fails with 1 after the limit in seconds.
wait_for_sound() {
  local file=$1 from=$2 seconds=$3 deadline=$((SECONDS + $4)) rate=
  while [ -z "$rate" ] || [ "$(wave_size "$file")" -lt $((from + rate * seconds)) ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
    # The byte rate of the header's format chunk.
    [ -n "$rate" ] || rate=$(od -An -t u4 -j 28 -N 4 "$file" 2> /dev/null | tr -d ' ')
  done
}
# The console input of a run that quits once the wave writer has recorded
# the given seconds of sound after the line "placed" (which the run's
# commands print once the listener stands where the check needs it). The
# byte count at that line goes to mark.txt.
placed_then_quit() {
  wait_for_line out.txt "^placed" "$hang"
  wave_size out.wav > mark.txt
  wait_for_sound out.wav "$(cat mark.txt)" "$1" "$hang"
  echo quit
}
# Each test model of the arguments in turn in one run of the slice, stepped
# to frame 7 of its walk; the captures of it and of the empty view before
# the first kept as <model>.tga and empty.tga.
step_test_models() {
  local model steps=()
  for model in "$@"; do
    steps+=(+testModel "$model" +testAnim walk +nextFrame +nextFrame +nextFrame +nextFrame +nextFrame +nextFrame
      +wait 5 +screenshot "$model.tga")
  done
  # shellcheck disable=SC2046
  windowed +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 +set g_testModelAnimate 3 +map slice \
    $(unseen 10) +screenshot empty.tga "${steps[@]}" +quit
  expect_status 0
  [ "$(grep -acxF "anim 'walk', 1.000 seconds, 25 frames" out.txt)" -eq $# ] || fail "not every model has its walk"
  mv "$(find S -name empty.tga)" . || fail "no empty capture"
  for model in "$@"; do
    # The lines up to the model's capture step it to frame 7 once.
    [ "$(tr -d '\r' < out.txt | sed -n "/^Added testmodel/h; /^Added testmodel/!H; /^Wrote $model.tga$/{x;p;q}" |
      grep -ac '^Frame: 7/25$')" -eq 1 ] || fail "$model: no step to frame 7"
    mv "$(find S -name "$model.tga")" . || fail "$model: no capture"
  done
}
# A "grep -q" at the end of a pipe may quit before the writer has written
# all, which pipefail then reports as a failure: piped greps read it all.
# vorn1's entity number into $num, from the monster list of a run of its own.
vorn1_number() {
  headless +set com_fixedTic 1 +set net_allowCheats 1 +map slice +listMonsters +quit
  expect_status 0
  num=$(tr -d '\r' < out.txt | sed -nE 's/^ *([0-9]+): monster_vorn +vorn1 .*/\1/p')
  [ -n "$num" ] || fail "the monster list shows no vorn1"
}
# The rooms compiled by "dmap" into the game tree (maps/rooms).
dmap_rooms() {
  mkdir -p B/base/maps B/base/materials
  python3 "$support/dmap_rooms.py" B/base/maps/rooms.map 2 || fail "no map written"
  python3 -c "import sys; sys.path.insert(0, '$support'); import dmap_rooms; print(dmap_rooms.materials(), end='')" \
    > B/base/materials/dmap.mtr || fail "no materials written"
  program=$game run +set net_allowCheats 1 +dmap rooms +quit
  [ "$status" -eq 0 ] || fail "the rooms did not compile"
}
# Starts in_window with the arguments in the background, in the folder of
# the name given with its own S and C (and the tree's B), so that runs go
# side by side; "wait" for them, then apart_status <name> gives each one's
# exit code. Its output is <name>/out.txt, its captures under <name>/S.
apart() {
  local name=$1
  shift
  mkdir -p "$name/S" "$name/C" && ln -s "$tree/B" "$name/B" || fail "no folder for $name"
  (cd "$name" && in_window "$@"; echo "$status" > status) &
}
# The exit code of a run of apart into $status, its output into out.txt.
apart_status() {
  cp "$1/out.txt" out.txt 2> /dev/null
  status=$(cat "$1/status" 2> /dev/null || echo none)
}
# The two rooms compiled by "dmap", then vorn3 in a window under a virtual X
# server with the arguments; output in out.txt.
rooms_in_window() {
  dmap_rooms
  in_window +set r_multiSamples 0 "$@"
}
# The arcade GUIs: runs the driver's script s.txt on +testGUI of the GUI
# guis/arcade/<argument>.gui; output in out.txt.
played() {
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
    "$vorn3" --script s.txt $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
    +testGUI "guis/arcade/$1.gui" > out.txt 2>&1
  status=$?
  expect_status 0
}
# The value of a state key at the n-th print of the state.
state() { grep -a "^state $1=" out.txt | sed -n "${2}p" | cut -d= -f2-; }
# The driver's lines of a click at the virtual screen's point.
click() { printf 'move %s %s\nframes 3\nbutton 1 down\nframes 1\nbutton 1 up\nframes 1\n' "$1" "$2"; }
# Network cases: a free UDP port on 127.0.0.1 (bound for a moment, then let go).
# A port of the system's choosing could be taken, between the probe that
# found it and the server's bind, by any process binding port 0. So the port
# comes from below the system's range for those (20000 to 26999, under the
# game's own 27xxx), reserved for this case's shell ($$, the same in the
# command substitution) by a folder of ports shared by every case and every
# build on the machine: the folder's mkdir is the claim. A reservation whose
# shell has ended is taken over by one claimer only (its own mkdir names the
# owner it replaces), and the port must still bind.
e2e_ports=${TMPDIR:-/tmp}/vorn3-e2e-ports
udp_port() {
  local port owner
  mkdir -p "$e2e_ports"
  while :; do
    port=$((20000 + RANDOM % 7000))
    if ! mkdir "$e2e_ports/$port" 2> /dev/null; then
      owner=$(cat "$e2e_ports/$port/owner" 2> /dev/null) || continue
      [ -n "$owner" ] && ! kill -0 "$owner" 2> /dev/null || continue
      mkdir "$e2e_ports/$port/after.$owner" 2> /dev/null || continue
    fi
    echo $$ > "$e2e_ports/$port/owner"
    python3 -c 'import socket, sys; socket.socket(socket.AF_INET, socket.SOCK_DGRAM).bind(("", int(sys.argv[1])))' "$port" \
      2> /dev/null && { echo "$port"; return; }
  done
}
# Gives back the ports this case reserved (run.sh's exit calls it).
release_ports() {
  local owner
  for owner in "$e2e_ports"/*/owner; do
    [ "$(cat "$owner" 2> /dev/null)" = "$$" ] && rm -rf "$(dirname "$owner")"
  done
  true
}
# Writes a wrapper at the path given that runs the program under strace,
# each run's calls that send or connect in $tree/strace.PID.txt. The tracer
# runs beside the program (-D), so that the pid the wrapper started as is
# the program's and ending it ends the program. Leak checking is off there:
# it cannot stop a process that is traced.
traced() {
  printf '#!/bin/sh\nASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 exec strace -D -f -qq -e trace=sendto,sendmsg,connect -o "%s/strace.$$.txt" %s "$@"\n' \
    "$tree" "$1" > "$2"
  chmod +x "$2"
}
# Fails unless the given number of traced runs wrote their traces, each
# with datagrams within 127.0.0.0/8 and none sent to or connected outside
# it (or ::1).
stayed_on_machine() {
  local traces=("$tree"/strace.*.txt) trace outside
  [ -e "${traces[0]}" ] && [ "${#traces[@]}" -eq "$1" ] || fail "not $1 traced processes but ${#traces[@]}"
  for trace in "${traces[@]}"; do
    cp "$trace" out.txt
    outside=$(grep -aoE 'sin_addr=inet_addr\("[0-9.]+"\)|inet_pton\(AF_INET6, "[^"]*"' "$trace" |
      grep -vE '"127\.|"::1"' || true)
    [ -z "$outside" ] || fail "$trace: sent outside 127.0.0.0/8: $outside"
    grep -aq 'sin_addr=inet_addr("127\.' "$trace" || fail "$trace: no datagram seen by strace"
  done
}
# Makes NAME.in a FIFO that this shell holds open both ways: the process
# reading it never sees its end, and a line the case writes to it never
# blocks, even after that process died (the case then fails on its wait
# instead of hanging).
console_fifo() {
  local fd
  [ -p "$1.in" ] || mkfifo "$1.in"
  exec {fd}<> "$1.in"
}
# Starts vorn3 in the background as NAME: its console reads NAME.in (kept
# open), its output goes to NAME.txt, it has save and configuration paths
# of its own; its pid is appended to background_pids. Every process started
# so ends with the case.
background_pids=()
background() {
  local name=$1
  shift
  mkdir -p "S_$name" "C_$name"
  console_fifo "$name"
  "$vorn3" +set fs_basepath B +set fs_savepath "S_$name" +set fs_configpath "C_$name" $own_port "$@" < "$name.in" > "$name.txt" 2>&1 &
  background_pids+=($!)
  trap 'status=$?; stop_background; keep_failed "$status"' EXIT
}
# Ends every process background started, and the children of each: a run
# under strace is the tracer's child, and the tracer itself lets a TERM pass.
# One still running 20 s after the TERM (a failed case can leave a client
# in a box that waits for an answer) is killed, so that the case ends.
stop_background() {
  local pid child
  for pid in "${background_pids[@]}"; do
    for child in $(cat /proc/"$pid"/task/*/children 2> /dev/null); do kill "$child" 2> /dev/null; done
    kill "$pid" 2> /dev/null
  done
  for _ in $(seq 200); do
    running_background || break
    sleep 0.1
  done
  for pid in "${background_pids[@]}"; do kill -KILL "$pid" 2> /dev/null; done
  wait 2> /dev/null
}
# Whether a process background started has not ended yet (an ended one not
# yet waited for is a zombie).
running_background() {
  local pid state
  for pid in "${background_pids[@]}"; do
    state=$(cut -d' ' -f3 /proc/"$pid"/stat 2> /dev/null) || continue
    [ "$state" != Z ] && return 0
  done
  return 1
}
# Starts the GUI driver (or a wrapper of it) in a window in the background
# as NAME, under a virtual X server, at 640 x 480: it runs frames until it
# quits, its console reads NAME.in (kept open), its output goes to
# NAME.txt, it has save and configuration paths of its own; its pid is
# appended to background_pids.
window_background() {
  local name=$1 program=$2
  shift 2
  mkdir -p "S_$name" "C_$name"
  echo "frames 36000" > "$name.script"
  console_fifo "$name"
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
    "$program" --script "$name.script" $window_settings +set fs_basepath B +set fs_savepath "S_$name" +set fs_configpath "C_$name" \
    $own_port +set r_multiSamples 0 +set r_aspectRatio 0 +set r_mode 3 +set developer 1 "$@" < "$name.in" > "$name.txt" 2>&1 &
  background_pids+=($!)
  trap 'status=$?; stop_background; keep_failed "$status"' EXIT
}
# Says a console line to the windowed NAME and waits until it has run it
# and three frames more, which take the events a click queued.
said=0
say() {
  said=$((said + 1))
  printf '%s\nwait 3\necho said %d\n' "$2" "$said" > "$1.in"
  wait_for_output "$1" "^said $said ?$" 120
}
# The pid of the last process background started.
last_background() { echo "${background_pids[-1]}"; }
# Waits for a line of NAME.txt as wait_for_line does; fails with NAME's output.
wait_for_output() {
  wait_for_line "$1.txt" "$2" "$3" || { cp "$1.txt" out.txt; fail "$1: no line '$2'"; }
}
# Waits until NAME's output holds at least COUNT lines matching the pattern
# (extended) for up to SECONDS; fails with NAME's output.
wait_for_count() {
  local name=$1 pattern=$2 count=$3 deadline=$((SECONDS + $4))
  until [ "$(grep -acE -- "$pattern" "$name.txt")" -ge "$count" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { cp "$name.txt" out.txt; fail "$name: not $count lines '$pattern'"; }
    sleep 0.2
  done
}
# Network cases whose windowed clients run frames only as the case feeds
# them: a windowed client NAME (its fifo NAME.script on the descriptor
# given) joining the address, with the settings that follow. A client whose
# frames stop sends nothing, and one silent for the server's time out is
# dropped.
client() {
  local name=$1 fd=$2 address=$3
  shift 3
  mkfifo "$name.script"
  mkdir -p "$name/S" "$name/C" "$name/X"
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/$name/X" ASAN_OPTIONS=detect_leaks=0 "$support/with-xvfb.sh" \
    "$vorn3" $window_settings +set fs_basepath B +set fs_savepath "$name/S" +set fs_configpath "$name/C" $own_port \
    +set r_multiSamples 0 +set r_aspectRatio 0 +set developer 1 +set net_verbose 1 +set ui_name "$name" "$@" \
    +connect "$address" "$name.script" > "$name.txt" 2>&1 &
  background_pids+=($!)
  eval "exec $fd> $name.script"
}
steps=0
# Feeds the lines of standard input to the client of the descriptor and
# file, then an echo, and waits for it.
step() {
  steps=$((steps + 1))
  { cat; printf 'console echo step %d\nframes 1\n' "$steps"; } >&"$1"
  wait_for_output "$2" "^step $steps\b" 300
}
# Runs the client's frames until it prints a line that matches, five a
# step or the number given.
frames_until() {
  local deadline=$((SECONDS + hang))
  until grep -aqE -- "$3" "$2.txt"; do
    [ "$SECONDS" -lt "$deadline" ] || { cp "$2.txt" out.txt; fail "$2: no line '$3'"; }
    step "$1" "$2" <<< "frames ${4:-5}"
  done
}
# A capture of the client, a few frames on.
capture() { step "$1" "$2" <<< "$(printf 'frames 3\nconsole screenshot %s.tga\nframes 2' "$3")"; }
# Starts a relay to the server's port given that only logs, in relay.log:
# clients reach the server through the port on relay.txt's first line.
logging_relay() {
  python3 "$support/udp_relay.py" "$1" --log relay.log > relay.txt &
  background_pids+=($!)
  wait_for_line relay.txt "^[0-9]+$" 30 || fail "no relay"
}
# A dedicated server of the slice on a port of its own ($port, pid
# $server), and the headless client alice (the program $alice_program, or
# vorn3) in game through a relay that only logs (pid $alice), the arguments
# added to her command line: her connect in relay.log gives the data
# checksum ($checksum) a peer of our own needs to take a slot.
server_and_logged_alice() {
  port=$(udp_port)
  # The countdown that restarts the map once two play waits an hour: the
  # peers stay on the map they joined, however slowly a busy machine runs
  # what they do there.
  background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
    +set g_countDown 3600 +spawnServer slice
  server=$(last_background)
  wait_for_output server "^slice: main" "$hang"
  logging_relay "$port"
  vorn3=${alice_program:-$vorn3} background alice +set com_skipRenderer 1 +set net_verbose 2 +set ui_name alice "$@" \
    +connect "127.0.0.1:$(head -1 relay.txt)"
  alice=$(last_background)
  wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
  checksum=$(python3 "$support/hostile_peer.py" checksum relay.log) || fail "no connect in the relay's log"
}
# Waits until alice has 20 snapshots more than she had; then the server
# is still running, both quit, and neither had a sanitizer's report.
alice_served_then_quit() {
  local count
  count=$(grep -ac "^received snapshot, gameInitId = " alice.txt)
  wait_for_count alice "^received snapshot, gameInitId = " $((count + 20)) 60
  kill -0 "$server" 2> /dev/null || { cp server.txt out.txt; fail "the server ended"; }
  echo quit > alice.in
  echo quit > server.in
  wait_for_output server "^Shutdown event system" 60
  wait_for_output alice "^Shutdown event system" 60
  grep -aq "AddressSanitizer\|runtime error" server.txt alice.txt && { cat server.txt alice.txt > out.txt; fail "a sanitizer reported"; }
  return 0
}
# A hostile peer NAME (hostile_peer.py fed through NAME.1, NAME.2) of a
# deathmatch kills itself, seen by the server and by alice, then sends the
# messages only a server sends: a message event, the start state and the
# countdown end. Each is refused; a second kill of a dead player and a
# weapon drop of a player without a weapon do nothing.
peer_sends_server_messages() {
  local name=$1
  echo kill > "$name.1"
  wait_for_line "$name.txt" "^sent 1$" 30 || { cp "$name.txt" out.txt; fail "$name sent no kill"; }
  wait_for_output server "^$name killed himself$" 30
  wait_for_output alice "$name killed himself$" 30
  printf 'raw 8 11 0 255\nraw 21 3 0 0 0 0\nraw 23 1 2 3 4\nkill\ndrop\n' > "$name.2"
  wait_for_line "$name.txt" "^sent 2$" 30 || { cp "$name.txt" out.txt; fail "$name sent no requests"; }
  local number
  for number in 8 21 23; do
    wait_for_output server "^Unknown client->server reliable message: $number$" 30
  done
  grep -aq "wins the match" alice.txt && { cp alice.txt out.txt; fail "a forged event printed on alice"; }
  return 0
}
# The slice's own surfaces (walls, floor, ceiling, trim, door, lift,
# crates), vorn1's hide and the pulse rifle each a flat grey of 0.5 with no
# bump or gloss, in the save path below the folder given: the shipped
# material files rewritten there shadow the pak's.
flat_surfaces() {
  mkdir -p "$1/S/base/materials"
  python3 - "$data/materials" "$1/S/base/materials" <<'PY' || fail "no flat materials"
import re, sys
flat = "{\n\t{\n\t\tblend diffusemap\n\t\tmap _white\n\t\trgb 0.5\n\t}\n}"
own = r"^(textures/slice/(wall|floor|ceiling|trim|door|lift|crate)|models/monsters/vorn/vorn(_eyes)?|models/weapons/pulse/pulse)\n\{"
for name in ("slice.mtr", "vorn.mtr", "vorn_models.mtr"):
    text = open("%s/%s" % (sys.argv[1], name)).read()
    out, at = "", 0
    for m in re.finditer(own, text, re.M):
        depth, end = 0, m.end() - 1
        while depth or end == m.end() - 1:
            depth += {"{": 1, "}": -1}.get(text[end], 0)
            end += 1
        out += text[at:m.end() - 1] + flat
        at = end
    open("%s/%s" % (sys.argv[2], name), "w").write(out + text[at:])
PY
}
