#!/usr/bin/env bash
# Peak resident size of the game with the slice loaded and played for a
# while in its window under a virtual X server, as GNU time reports it for
# the game's process.  slice_memory.sh <vorn3> [frames] [settings...]
# Settings after the frames are passed on (+set r_useShadowMapping 1, say).
set -u
frames=${2:-300}
source "$(dirname "$0")/slice_tree.sh" "$1"
shift $(( $# < 2 ? $# : 2 ))

env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 300 "$support/with-xvfb.sh" \
  /usr/bin/time -f '%M' -o peak.txt "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C \
  "$@" +map slice +wait "$frames" +quit > out.txt 2>&1 || { cat out.txt >&2; exit 1; }
grep -q 'msec to load slice' out.txt || { cat out.txt >&2; exit 1; }
printf 'slice, %d frames%s: peak resident %.1f MB\n' "$frames" "${*:+ ($*)}" "$(echo "$(cat peak.txt) / 1024" | bc -l)"
