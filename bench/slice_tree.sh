# Sourced by the slice's scripts with the game as its argument: sets vorn3
# (its absolute path), support (tests/support) and tree, a game tree of its
# own holding the build's pak, made the current directory and removed at exit.
vorn3=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
support=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/support" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
mkdir -p B/base S C
cp "$(dirname "$vorn3")/base/pak000.pk4" B/base/ || exit 1
