#!/usr/bin/env bash
# Runs the benchmark programs of two release bench builds side by side, for a
# before/after table of their ratios (bench/ratio_table.py makes it): for each
# program the "before" build's copy and the "after" build's start at the same
# moment, each pinned to two cores of its own, so that both see the same load.
#
#   run_table.sh [-o OUT] [-j SLOTS] [-c CORES] [-r REPS] [-t SECONDS] BEFORE AFTER [PROGRAM[:FILTER] ...]
#
#   BEFORE, AFTER  build folders configured with -DVORN3_BENCH=ON (their
#                  programs are in bench/ under them)
#   PROGRAM        e.g. bench_game; by default every bench_* program of either build
#   :FILTER        a --benchmark_filter regex, e.g. 'bench_game:^BM_AFChainStep$|Chain'
#   -o OUT         output folder (default ./bench-table): each run's whole output
#                  in OUT/before and OUT/after as PROGRAM[~FILTER].txt, times and
#                  load in OUT/run.log; a rerun into the same folder adds to it
#   -j SLOTS       program pairs at once (default 1; each takes four cores)
#   -c CORES       core pairs, two per slot, the before's then the after's
#                  (default "0,1 2,3 4,5 6,7 ...")
#   -r REPS        --benchmark_repetitions (the ratio table then compares medians)
#   -t SECONDS     a side still running after this is ended (default 2400)
#
# Each run has a virtual X server of its own (the GL programs need one) and a
# fresh working folder. A program one build lacks is said so for that side.
set -uo pipefail
usage() { sed -n '2,21p' "$0" >&2; exit 2; }
out=./bench-table slots=1 cores="" reps="" limit=2400
while getopts o:j:c:r:t: option; do
  case $option in
    o) out=$OPTARG ;; j) slots=$OPTARG ;; c) cores=$OPTARG ;; r) reps=$OPTARG ;; t) limit=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || usage
before=$(cd "$1" && pwd) && after=$(cd "$2" && pwd) || exit 2
shift 2
if [ -z "$cores" ]; then
  for ((i = 0; i < 2 * slots; i++)); do
    cores+="$((2 * i)),$((2 * i + 1)) "
  done
fi
read -ra corelist <<< "$cores"
[ ${#corelist[@]} -ge $((2 * slots)) ] || { echo "run_table.sh: $slots slots need $((2 * slots)) core pairs" >&2; exit 2; }

specs=("$@")
if [ ${#specs[@]} -eq 0 ]; then
  mapfile -t specs < <(for build in "$before" "$after"; do
    find "$build/bench" -maxdepth 1 -type f -name 'bench_*' -perm -u+x -printf '%f\n'
  done | sort -u)
fi

mkdir -p "$out/before" "$out/after" "$out/tmp"
out=$(cd "$out" && pwd)
log=$out/run.log
queue=$out/tmp/queue
printf '%s\n' "${specs[@]}" > "$queue"
echo 0 > "$queue.next"
stamp() { date -u +%H:%M:%S; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
revision() { git -C "$1" rev-parse --short HEAD 2> /dev/null || echo '?'; }
{
  echo "$(stamp) start: ${#specs[@]} programs, $slots slot(s), cores $cores${reps:+, $reps repetitions}; load $(load)"
  echo "  before $before ($(revision "$before"))"
  echo "  after  $after ($(revision "$after"))"
} >> "$log"

# One side's run of a program into its file, its exit status and a hash of
# the program (which build made it) appended.
run_side() { # side build cores program filter file
  local side=$1 build=$2 pins=$3 program=$4 filter=$5 file=$6 source work
  local exe=$build/bench/$program
  [ -x "$exe" ] || { echo "(no $program in this build)" > "$file"; return; }
  source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
  work=$(mktemp -d "$out/tmp/$side.XXXXXX")
  local args=(--benchmark_color=false)
  [ -z "$filter" ] || args+=("--benchmark_filter=$filter")
  [ -z "$reps" ] || args+=("--benchmark_repetitions=$reps")
  (cd "$work" && SDL_AUDIODRIVER=dummy timeout "$limit" taskset -c "$pins" \
    "$source/tests/support/with-xvfb.sh" "$exe" "${args[@]}") > "$file" 2>&1
  echo "(exit status $?)" >> "$file"
  echo "(program $(md5sum < "$exe" | cut -c1-12))" >> "$file"
  rm -rf "$work"
}

# A slot takes the queue's next program until none is left.
slot() { # index
  local pinBefore=${corelist[$((2 * $1))]} pinAfter=${corelist[$((2 * $1 + 1))]} n spec program filter name start
  while :; do
    n=$(flock "$queue.next" sh -c 'n=$(cat "$1.next"); echo $((n + 1)) > "$1.next"; echo "$n"' _ "$queue")
    spec=$(sed -n "$((n + 1))p" "$queue")
    [ -n "$spec" ] || return 0
    program=${spec%%:*} filter="" name=${spec%%:*}
    if [ "$program" != "$spec" ]; then
      filter=${spec#*:}
      name="$program~$(printf '%s' "$filter" | tr -c 'A-Za-z0-9_.-' '_')"
      [ ${#name} -le 120 ] || name="$program~$(printf '%s' "$filter" | md5sum | cut -c1-12)"
    fi
    start=$(date +%s)
    echo "$(stamp) slot $1 $spec begins (before on $pinBefore, after on $pinAfter); load $(load)" >> "$log"
    run_side before "$before" "$pinBefore" "$program" "$filter" "$out/before/$name.txt" &
    run_side after "$after" "$pinAfter" "$program" "$filter" "$out/after/$name.txt" &
    wait
    echo "$(stamp) slot $1 $spec ends after $(($(date +%s) - start)) s; load $(load)" >> "$log"
  done
}

begin=$(date +%s)
for ((i = 0; i < slots; i++)); do
  slot "$i" &
done
wait
echo "$(stamp) done in $(($(date +%s) - begin)) s; load $(load)" >> "$log"
rm -rf "$out/tmp"
