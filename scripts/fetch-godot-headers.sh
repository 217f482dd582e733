#!/bin/sh
# Fetches the engine's GDNative C headers into a cache folder (default:
# .cache/godot-headers/ of the repository, or the folder given as $1).
#
# The headers come from Debian's source package `godot`, the same release as
# the `godot3-server` the tests run. Only the GDNative include folder and the
# inputs of the engine's own header generator are unpacked; the generator
# then writes gdnative_api_struct.gen.h. The machine's apt lists are never
# touched: a one-entry deb-src list and its package lists live in a
# temporary folder.
#
# Does nothing when the headers are already there.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:-$repo/.cache/godot-headers}

if [ -f "$dest/gdnative_api_struct.gen.h" ] && [ -f "$dest/gdnative/gdnative.h" ] \
   && [ -f "$dest/nativescript/godot_nativescript.h" ]; then
    exit 0
fi

as_root=
[ "$(id -u)" = 0 ] || as_root=sudo
need_package() {  # command package
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "fetch-godot-headers: installing $2" >&2
        $as_root apt-get install -y --no-install-recommends "$2" >&2
    fi
}
need_package python3 python3
need_package xz xz-utils

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# The machine's main Debian archive: URI, suite and keyring, from a deb822
# file or from one-line entries, whichever the machine has.
uri= suite= keyring=
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    eval "$(awk '
        function flush() {
            if (types ~ /(^| )deb( |$)/ && uris != "" && uris !~ /security/ && !done) {
                split(uris, u, " "); split(suites, s, " ")
                printf "uri=%s suite=%s keyring=%s\n", u[1], s[1], signed
                done = 1
            }
            types = uris = suites = signed = ""
        }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        { key = $1; sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
          if (key == "Types") types = $0
          else if (key == "URIs") uris = $0
          else if (key == "Suites") suites = $0
          else if (key == "Signed-By") signed = $0 }
        END { flush() }' "$f")"
    [ -n "$uri" ] && break
done
if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    eval "$(awk '
        $1 == "deb" && !done {
            i = 2; signed = ""
            if ($2 ~ /^\[/) {
                for (; i <= NF; i++) {
                    opt = $i; gsub(/[][]/, "", opt)
                    if (opt ~ /^signed-by=/) { sub(/^signed-by=/, "", opt); signed = opt }
                    if ($i ~ /\]$/) { i++; break }
                }
            }
            if ($i ~ /security/) next
            printf "uri=%s suite=%s keyring=%s\n", $i, $(i + 1), signed
            done = 1
        }' /etc/apt/sources.list)"
fi
if [ -z "$uri" ]; then
    echo "fetch-godot-headers: no Debian archive found in the apt sources" >&2
    exit 1
fi

{
    echo "Types: deb-src"
    echo "URIs: $uri"
    echo "Suites: $suite"
    echo "Components: main"
    [ -n "$keyring" ] && echo "Signed-By: $keyring"
} > "$work/godot.sources"

mkdir -p "$work/lists/partial" "$work/download"
set -- -o "Dir::Etc::sourcelist=$work/godot.sources" -o Dir::Etc::sourceparts=- \
       -o "Dir::State::Lists=$work/lists" \
       -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
# As root, apt hands downloads to its own unprivileged user, which cannot
# write into our private folder; let root download them itself.
[ "$(id -u)" = 0 ] && set -- "$@" -o APT::Sandbox::User=root
apt-get "$@" update >&2
(cd "$work/download" && apt-get "$@" source --download-only godot >&2)

orig=$(ls "$work"/download/godot_*.orig.tar.* | head -n 1)
mkdir -p "$work/src"
tar -xf "$orig" -C "$work/src" --strip-components=1 --wildcards \
    '*/modules/gdnative/include' '*/modules/gdnative/gdnative_api.json' \
    '*/modules/gdnative/gdnative_builders.py' '*/platform_methods.py'

src="$work/src"
python3 - "$src" <<'PY'
import os, sys
root = sys.argv[1]
gdnative = os.path.join(root, "modules", "gdnative")
sys.path[:0] = [root, gdnative]
import gdnative_builders
include = os.path.join(gdnative, "include")
gdnative_builders.build_gdnative_api_struct(
    [os.path.join(include, "gdnative_api_struct.gen.h"),
     os.path.join(gdnative, "gdnative_api_struct.gen.cpp")],
    [os.path.join(gdnative, "gdnative_api.json")], None)
PY

# Move the finished folder into place in one step, so that an interrupted
# run never leaves a half-filled cache behind.
mkdir -p "$(dirname "$dest")"
rm -rf "$dest.tmp"
cp -R "$src/modules/gdnative/include" "$dest.tmp"
rm -rf "$dest"
mv "$dest.tmp" "$dest"
echo "fetch-godot-headers: headers in $dest" >&2
