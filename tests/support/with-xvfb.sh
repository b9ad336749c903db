#!/usr/bin/env bash
# Runs a command against a virtual X server of its own (depth 24):
#   with-xvfb.sh <command> [args...]
# The server picks a free display itself, so parallel runs never collide,
# and it never resets, so that a client of some other program that
# connects and leaves does not take the display away from under the command.
set -uo pipefail
command -v Xvfb > /dev/null || { echo "with-xvfb.sh: Xvfb is not installed" >&2; exit 1; }
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$fifo" > /dev/null 2>&1 &
server=$!
read -r -t 30 display < "$fifo"
rm -f "$fifo"
if [ -z "${display:-}" ]; then
  kill "$server" 2> /dev/null
  echo "with-xvfb.sh: Xvfb did not start" >&2
  exit 1
fi
# With XVFB_DISPLAY_FILE set, that file gets the display (":N"): a capture
# from outside the command (the X server's own picture of the screen) sees
# what the command's frames cannot capture themselves, such as a box that
# waits for its answer inside a frame.
[ -z "${XVFB_DISPLAY_FILE:-}" ] || echo ":$display" > "$XVFB_DISPLAY_FILE"
# Mesa's software rasteriser draws on the calling thread instead of one
# thread per core: the tests share the machine. Without its shader cache
# Mesa starts no thread of its own either (so none runs beside the leak
# check at exit), and a run neither reads nor writes the home directory.
# The software driver is loaded from the start and so never unloaded: the
# leak check at exit otherwise scans the thread-local slots of a driver that
# closing the last GL context has already unmapped, and crashes. The
# sanitizer would refuse a library loaded before its own without the option.
preload=${LD_PRELOAD:-}
for driver in /usr/lib/*/dri/swrast_dri.so; do
  [ -e "$driver" ] && preload="$driver${preload:+:$preload}"
  break
done
# XVFB_PID lets a command take its server away.
XVFB_PID=$server DISPLAY=:$display LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true LD_PRELOAD="$preload" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$@"
status=$?
# A server slow to end on TERM under load is killed, so that the command's
# result never waits on it.
kill "$server" 2> /dev/null
for _ in $(seq 50); do
  kill -0 "$server" 2> /dev/null || break
  sleep 0.1
done
kill -KILL "$server" 2> /dev/null
wait "$server" 2> /dev/null
exit $status
