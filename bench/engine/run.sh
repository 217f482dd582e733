#!/bin/sh
# Runs the engine benchmark against the plug-in built into the demo
# (build it first: cmake --build BUILD --target stratafold). The engine
# project is put together in a temporary folder, so that nothing the engine
# writes lands in the source tree.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
library="$repo/demo/addons/stratafold/bin/x11/libstratafold.so"
[ -f "$library" ] || { echo "build the plug-in first: $library is missing" >&2; exit 1; }
project=$(mktemp -d)
trap 'rm -rf "$project"' EXIT INT TERM
printf 'config_version=4\n\n[application]\n\nconfig/name="Stratafold engine benchmark"\n' > "$project/project.godot"
cp -R "$repo/demo/addons" "$project/addons"
cp "$repo/bench/engine/load_bench.gd" "$project/"
ln -s "$repo/bench/data" "$project/data"
LC_ALL=C.UTF-8 godot3-server --path "$project" -s res://load_bench.gd 2>&1 | grep -v 'locale\|^   At: \|^ *$'
