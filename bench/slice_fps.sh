#!/usr/bin/env bash
# Frames per second of the slice from its start under a virtual X server,
# with and without stencil shadows: printed, not compared (llvmpipe's speed
# says nothing about the target's).  slice_fps.sh <vorn3> [frames]
# A run of the frames and one of a few give their difference in wall time,
# so that start-up and level load cancel out.
set -u
frames=${2:-300}
source "$(dirname "$0")/slice_tree.sh" "$1"

# Wall seconds of a run of the slice that waits the frames before it quits.
seconds() {
  local start end
  start=$(date +%s.%N)
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout 300 "$support/with-xvfb.sh" \
    "$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C \
    +set r_shadows "$1" +map slice +wait "$2" +quit > out.txt 2>&1 || { cat out.txt >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

for shadows in 1 0; do
  short=$(seconds "$shadows" 30)
  long=$(seconds "$shadows" $((frames + 30)))
  printf 'slice, r_shadows %d: %.1f frames per second\n' "$shadows" "$(echo "$frames / ($long - $short)" | bc -l)"
done
