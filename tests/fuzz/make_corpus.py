#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora into OUT/<harness>/.

From every document in the fixtures folder: the archive as it is and as an
entry list (the documents harness's "@@ name" form, holding maindoc.xml and
the layers' tile streams); each tile stream; a few of its LZF tiles with
their tile size as capacity; and a de-planarising input. Then a few small
hand-made documents and tile streams for what the fixtures do not show:
damaged headers and tile lines, tiles at the edges of the coordinate
range, raw and empty tiles, nested groups, lists ended by a comment and a
child that repeats its group's UUID.

usage: make_corpus.py OUT
"""
import hashlib
import pathlib
import re
import struct
import sys
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
FIXTURES = HERE.parent / "data" / "fixtures"
LAYER_ENTRY = re.compile(r"^[^/]+/layers/[^/.]+$")
LZF_TILES_PER_STREAM = 4


def put(out, harness, data):
    folder = out / harness
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def tiles_of(stream):
    """(header values, [(tile line, stored bytes)]) of a tile stream."""
    lines = stream.split(b"\n", 5)
    header = {}
    for line in lines[:5]:
        key, _, value = line.partition(b" ")
        header[key.decode()] = int(value)
    rest = lines[5] if len(lines) > 5 else b""
    tiles = []
    for _ in range(header.get("DATA", 0)):
        line, _, rest = rest.partition(b"\n")
        size = int(line.split(b",")[3])
        tiles.append((line, rest[:size]))
        rest = rest[size:]
    return header, tiles


def from_fixture(out, path):
    raw = path.read_bytes()
    put(out, "document", raw)
    entries = []
    with zipfile.ZipFile(path) as archive:
        for name in archive.namelist():
            if name == "maindoc.xml" or LAYER_ENTRY.match(name):
                entries.append((name, archive.read(name)))
    put(out, "document", b"\n".join(b"@@ " + name.encode() + b"\n" + data for name, data in entries))

    for name, stream in entries:
        if name == "maindoc.xml":
            continue
        put(out, "tile_stream", stream)
        header, tiles = tiles_of(stream)
        tile_size = header["TILEWIDTH"] * header["TILEHEIGHT"] * header["PIXELSIZE"]
        lzf_tiles = [stored[1:] for _, stored in tiles if stored[:1] == b"\x01"]
        for payload in lzf_tiles[:LZF_TILES_PER_STREAM]:
            put(out, "lzf", struct.pack("<I", tile_size)[:3] + payload)
        if tiles:
            pixel_size = header["PIXELSIZE"]
            channel_map = bytes(range(pixel_size))
            put(out, "planes", bytes([pixel_size - 1]) + channel_map + tiles[0][1][1:4097])


def tile_stream(tiles, width=2, height=2, pixel_size=4, header=None):
    """A stream of (x, y, stored bytes) tiles."""
    text = header if header is not None else (
        b"VERSION 2\nTILEWIDTH %d\nTILEHEIGHT %d\nPIXELSIZE %d\nDATA %d\n"
        % (width, height, pixel_size, len(tiles)))
    for x, y, stored in tiles:
        text += b"%d,%d,LZF,%d\n" % (x, y, len(stored)) + stored
    return text


def literal(data):
    """An LZF stream of literal runs only, after the flag byte 1."""
    out = b"\x01"
    for i in range(0, len(data), 32):
        chunk = data[i:i + 32]
        out += bytes([len(chunk) - 1]) + chunk
    return out


def maindoc(layers, name="Doc"):
    return (b'<?xml version="1.0" encoding="UTF-8"?>\n<DOC><IMAGE name="%s" width="64" height="64" '
            b'colorspacename="RGBA"><layers>\n%s</layers></IMAGE></DOC>\n' % (name.encode(), layers))


def paint(name, filename, more=b""):
    return (b'<layer nodetype="paintlayer" name="%s" uuid="{%s}" filename="%s" x="0" y="0" '
            b'opacity="255" visible="1" colorspacename="RGBA" %s/>\n' % (name, name, filename, more))


def entry_list(entries):
    return b"\n".join(b"@@ " + name + b"\n" + data for name, data in entries)


def hand_made(out):
    planes = bytes(range(16))
    streams = [
        tile_stream([(-2, -2, literal(planes)), (0, 0, literal(planes[::-1]))]),
        tile_stream([(0, 0, b"\x00" + planes), (3, 1, b"\x00" + planes[:7])]),
        tile_stream([(0, 0, b"\x01\x02abc\x20\x02"), (64, 128, b""), (0, 0, b"\x01")]),
        tile_stream([(-2147483648, 2147483647, literal(planes)), (2147483647, -2147483648, b"")]),
        tile_stream([(0, 0, literal(bytes(range(32))))], pixel_size=8),
        tile_stream([(0, 0, literal(planes))],
                    header=b"VERSION 2\r\n  TILEWIDTH 2 px\nTILEHEIGHT +2\nPIXELSIZE\nDATA -1\n"),
        tile_stream([], header=b"VERSION 2\nTILEWIDTH 2\nTILEHEIGHT 2\nPIXELSIZE 4\nDATA 4294967295\n")
        + b"0,0,LZF,1\n\x01" + b"1, 1,LZF,0\n",
    ]
    for stream in streams:
        put(out, "tile_stream", stream)

    layers = (paint(b"a", b"layer1", b'x="-64" y="12abc" opacity="300" visible="False"')
              + b'<layer nodetype="grouplayer" name="g" uuid="{g}"><layers>\n'
              + paint(b"b", b"layer2", b'colorspacename="RGBA16"')
              + b'<layer nodetype="grouplayer" name="g2" uuid="{g}"><layers/></layer>\n'
              + b"<!-- ends the list -->" + paint(b"c", b"layer3")
              + b"</layers></layer>\n"
              + b'<layer nodetype="clonelayer" name="skipped"/>\n'
              + paint(b"missing", b"layer9"))
    put(out, "document", entry_list([(b"maindoc.xml", maindoc(layers))]
                                    + [(b"Doc/layers/layer%d" % (i + 1), s) for i, s in enumerate(streams[:3])]))
    nested = b"".join(b'<layer nodetype="grouplayer" name="n%d" uuid="{n%d}"><layers>' % (i, i) for i in range(12))
    nested += paint(b"deep", b"layer1") + b"</layers></layer>" * 12
    put(out, "document", entry_list([(b"maindoc.xml", maindoc(nested)), (b"Doc/layers/layer1", streams[0])]))

    put(out, "lzf", b"\x0b\x00\x00" + b"\x00\x78\xe0\x01\x00")
    put(out, "lzf", b"\x06\x00\x00" + b"\x02abc\x20\x02")
    put(out, "planes", b"\x03\x02\x01\x00\x03" + planes)
    put(out, "planes", b"\x07\x04\x05\x02\x03\x00\x01\x06\x07" + bytes(range(32)))


def main():
    out = pathlib.Path(sys.argv[1])
    for path in sorted(FIXTURES.iterdir()):
        if path.suffix in (".kra", ".krz"):
            from_fixture(out, path)
    hand_made(out)
    # Round trips of a plain text and of a run, for the LZF harness's
    # second mode.
    put(out, "lzf", b"\x00\x00\x80" + b"VERSION 2\nTILEWIDTH 64\n" * 20)
    put(out, "lzf", b"\x00\x00\x80" + bytes(4096))


if __name__ == "__main__":
    main()
