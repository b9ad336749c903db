#!/usr/bin/env bash
# End-to-end cases of the vorn3 program, each in a temporary game tree:
#   run.sh <vorn3 or a driver of it> <case>
# The case is cases/<case>.sh, run with the helpers of lib.sh.
set -uo pipefail
e2e=$(cd "$(dirname "$0")" && pwd)
vorn3=$(realpath "$1")
# The game itself: the program given, or the one beside the driver given.
game=$(dirname "$vorn3")/vorn3
support=$(cd "$e2e/../support" && pwd)
data=$(cd "$e2e/../../data/base" && pwd)
case_name=$2
[ -f "$e2e/cases/$case_name.sh" ] || { echo "unknown case $case_name"; exit 2; }
# A case would wait its whole limit for a program that never starts.
[ -x "$vorn3" ] && [ -x "$game" ] || { echo "$1 or the vorn3 beside it is not built"; exit 2; }
tree=$(mktemp -d)
# VORN3_E2E_KEEP names a folder that keeps the tree of a case that failed.
keep_failed() {
  local status=${1:-$?}
  [ "$status" -ne 0 ] && [ -n "${VORN3_E2E_KEEP:-}" ] && mkdir -p "$VORN3_E2E_KEEP" &&
    cp -r "$tree" "$VORN3_E2E_KEEP/$case_name.$$"
  rm -rf "$tree"
  declare -F release_ports > /dev/null && release_ports
}
trap keep_failed EXIT
cd "$tree" || exit 1
mkdir -p B/base S C
# The game's own data, as the build packed it beside the program.
cp "$(dirname "$vorn3")/base/pak000.pk4" B/base/ || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# shellcheck source=lib.sh
. "$e2e/lib.sh"
# shellcheck disable=SC1090
. "$e2e/cases/$case_name.sh"
echo "1 passed, 0 failed"
