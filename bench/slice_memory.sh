#!/usr/bin/env bash
# Peak resident size of the game with the slice loaded and played for a
# while in its window under a virtual X server, as GNU time reports it for
# the game's process.  slice_memory.sh <vorn3> [frames] [settings...]
# Settings after the frames are passed on (+set r_useShadowMapping 1, say).
set -u
vorn3=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
frames=${2:-300}
shift $(( $# < 2 ? $# : 2 ))
support=$(cd "$(dirname "$0")/../tests/support" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
mkdir -p B/base S C
cp "$(dirname "$vorn3")/base/pak000.pk4" B/base/ || exit 1

env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 300 "$support/with-xvfb.sh" \
  /usr/bin/time -f '%M' -o peak.txt "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C \
  "$@" +map slice +wait "$frames" +quit > out.txt 2>&1 || { cat out.txt >&2; exit 1; }
grep -q 'slice' out.txt || { cat out.txt >&2; exit 1; }
printf 'slice, %d frames%s: peak resident %.1f MB\n' "$frames" "${*:+ ($*)}" "$(echo "$(cat peak.txt) / 1024" | bc -l)"
