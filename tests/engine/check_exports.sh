#!/bin/sh
# The plug-in exports the engine's three entry points, the document
# library's interface (namespace kra) and nothing else.
set -eu
library=$1
unexpected=$(nm -D --defined-only -C "$library" | awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
             grep -v '^kra::' | sort)
expected=$(printf '%s\n' godot_gdnative_init godot_gdnative_terminate godot_nativescript_init)
if [ "$unexpected" != "$expected" ]; then
    echo "unexpected exports besides kra::"
    echo "$unexpected"
    exit 1
fi
nm -D --defined-only -C "$library" | grep -q ' kra::Document::load(' || { echo "kra interface not exported"; exit 1; }
echo "exports ok"
