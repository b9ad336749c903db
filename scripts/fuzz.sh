#!/usr/bin/env bash
# Builds the decompressor fuzz targets and the wave reader's ("Wave") with
# clang and libFuzzer under AddressSanitizer and runs each, seeded with the
# compressed round-trip cases or generated wave files, for FUZZ_SECONDS
# (default 180) seconds, FUZZ_JOBS (default 3) at a time.
#   fuzz.sh [kind ...]   only the named kinds (LZSS, LZW, Wave, ...)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORN3_BUILD_DIR:-$root/build}/fuzz
seconds=${FUZZ_SECONDS:-180}
jobs=${FUZZ_JOBS:-3}
kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(None BitStream RunLength RunLength_ZeroBased Huffman Arithmetic LZSS LZSS_WordAligned LZW Wave)

"$root/scripts/install-deps.sh" test

CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
targets=(compressor_fuzz_seeds wave_fuzz_seeds)
target() { if [ "$1" = Wave ]; then echo fuzz_wave_reader; else echo "fuzz_decompress_$1"; fi; }
for kind in "${kinds[@]}"; do targets+=("$(target "$kind")"); done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

run() {
  local kind=$1 corpus=$build/corpus/$1
  mkdir -p "$corpus"
  if [ "$kind" = Wave ]; then
    "$build/wave_fuzz_seeds" "$corpus"
  else
    "$build/compressor_fuzz_seeds" "$kind" "$corpus"
  fi
  if "$build/$(target "$kind")" -max_total_time="$seconds" -rss_limit_mb=4096 \
      -artifact_prefix="$build/crash-$kind-" "$corpus" >"$build/$kind.log" 2>&1; then
    echo "$kind: $(grep -c . "$build/$kind.log") log lines, $(ls "$corpus" | wc -l) inputs, no failure"
  else
    echo "$kind: FAILED, see $build/$kind.log"
    return 1
  fi
}

status=0
pids=()
for kind in "${kinds[@]}"; do
  run "$kind" & pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
