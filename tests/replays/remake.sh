#!/bin/sh
# Plays the demo and the recorded games again with the scripted player and
# puts them in place: assets/demo.rpl and tests/replays/*.rpl. Needed only
# after a change that is meant to change how a game plays.
#   tests/replays/remake.sh [BUILD_DIR]     (default: build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
cmake --build "$build" --target brelovka-make-replays -j2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/tests/replays/brelovka-make-replays" "$tmp"
mv "$tmp/demo.rpl" "$here/../../assets/demo.rpl"
mv "$tmp"/*.rpl "$here/"
echo "Rebuild: the demo is built into the game."
