#!/usr/bin/env bash
# Installs what is needed, checks includes and links against the table of allowed dependencies and
# that only the renderer's back end, the platform and the port call the GL
# (scripts/check-layers.py), then builds and runs every test:
#   1. the host build of all tests with AddressSanitizer and UndefinedBehaviorSanitizer;
#   2. every fuzz target built with clang (scripts/fuzz.sh) and run for a few seconds
#      over its seeds, so that a target that no longer builds or a seed that fails shows;
#   3. the self-contained areas cross-built for 32-bit big-endian PowerPC, run under qemu;
#   4. the fight with vorn1 played in real time through scripts/play.sh, as a new
#      user plays it: keys and mouse sent to the game's window under Xvfb;
# and builds the benchmarks in release form (without running them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORN3_BUILD_DIR:-$root/build}
jobs=$(nproc)

"$root/scripts/install-deps.sh" test

echo "== the dependencies against their table"
python3 "$root/scripts/check-layers.py" "$root"

echo "== host build with sanitizers"
cmake -S "$root" -B "$build/test-host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORN3_SANITIZE=ON -DVORN3_ASSERTS=ON -DVORN3_TESTS=ON
cmake --build "$build/test-host" -j "$jobs"
ctest --test-dir "$build/test-host" -j "$jobs" --output-on-failure --timeout 600

echo "== fuzz targets built with clang and run on their seeds"
# One single-threaded target a core, at most eight at once: each holds up to
# a few hundred megabytes under the sanitizers.
FUZZ_SECONDS=5 FUZZ_SEED=1 FUZZ_JOBS=$((jobs < 8 ? jobs : 8)) FUZZ_BUILD_JOBS="$jobs" VORN3_BUILD_DIR="$build" \
  "$root/scripts/fuzz.sh"

echo "== big-endian PowerPC build under qemu"
cmake -S "$root" -B "$build/test-ppc" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/Toolchain-powerpc.cmake" \
  -DVORN3_SELF_CONTAINED_ONLY=ON -DVORN3_ASSERTS=ON -DVORN3_TESTS=ON
cmake --build "$build/test-ppc" -j "$jobs"
# The fight's and the props' saves the host build wrote, restored by the
# other byte order.
VORN3_HOST_FIGHT_SAVE="$build/test-host/tests/game/fight.save" \
VORN3_HOST_PROPS_SAVE="$build/test-host/tests/game/props.save" \
  ctest --test-dir "$build/test-ppc" -j "$jobs" --output-on-failure --timeout 1800

echo "== the fight played in real time through play.sh"
VORN3_BUILD_DIR="$build" python3 "$root/tests/e2e/realtime_fight.py" "$build/realtime_fight.log"

echo "== benchmarks (built, not run)"
cmake -S "$root" -B "$build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN3_TESTS=OFF -DVORN3_BENCH=ON
cmake --build "$build/bench" -j "$jobs"

echo "== all tests passed"
