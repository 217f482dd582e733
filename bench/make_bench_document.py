"""Writes the benchmark document with Krita itself.

Run inside Krita (see make_bench_document.sh):

    QT_QPA_PLATFORM=offscreen PYTHONPATH=bench kritarunner -s make_bench_document

It saves data/bench-2048.kra: a 2048 x 2048 RGBA 8-bit image with four paint
layers that look like a painting's (a gradient sky, flat shapes with
transparency, a patch of grain that Krita stores as raw tiles, soft brush
strokes). Beside it, for every layer, data/bench-2048.<layer file>.png holds
the layer's pixels over its exact bounds, which is what an engine would load
instead of the document; data/bench-2048.json lists the layers with their
bounds and tile counts. Every run writes the same pixels.
"""

import json
import math
import os
import random
import zipfile

from krita import Krita
from PyQt5.QtCore import QPointF, QRectF, Qt
from PyQt5.QtGui import (QBrush, QColor, QImage, QLinearGradient, QPainter,
                         QPainterPath, QPolygonF, QRadialGradient)

SIDE = 2048
NAME = "bench-2048"
HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")

# Where the grain lies. It is not tile-aligned on purpose: the tiles on its
# edge are part grain and part transparent, and those inside are pure noise,
# which LZF cannot shrink, so Krita stores them raw.
GRAIN_RECT = (200, 1300, 600, 480)


def new_canvas():
    image = QImage(SIDE, SIDE, QImage.Format_ARGB32_Premultiplied)
    image.fill(Qt.transparent)
    return image


def painter_on(image):
    painter = QPainter(image)
    painter.setRenderHint(QPainter.Antialiasing, True)
    painter.setPen(Qt.NoPen)
    return painter


def krita_bytes(image):
    # Krita's RGBA 8-bit pixels are B, G, R, A with straight alpha, which is
    # the memory layout of QImage's ARGB32 on a little-endian machine.
    straight = image.convertToFormat(QImage.Format_ARGB32)
    return bytes(straight.constBits().asstring(straight.sizeInBytes()))


def paint_sky():
    image = new_canvas()
    painter = painter_on(image)
    gradient = QLinearGradient(QPointF(0, 0), QPointF(240, SIDE))
    gradient.setColorAt(0.0, QColor(28, 52, 120))
    gradient.setColorAt(0.45, QColor(96, 142, 205))
    gradient.setColorAt(0.70, QColor(246, 196, 150))
    gradient.setColorAt(1.0, QColor(120, 96, 110))
    painter.fillRect(QRectF(0, 0, SIDE, SIDE), QBrush(gradient))
    painter.end()
    return image


def paint_shapes():
    image = new_canvas()
    painter = painter_on(image)
    # A translucent sun and clouds, two ranges of hills, a few houses.
    painter.setBrush(QColor(255, 226, 120, 210))
    painter.drawEllipse(QPointF(1480, 560), 170, 170)
    painter.setBrush(QColor(255, 255, 255, 120))
    for x, y, w, h in ((260, 380, 520, 130), (520, 300, 380, 110), (1180, 760, 600, 150)):
        painter.drawEllipse(QRectF(x, y, w, h))
    ranges = (
        (QColor(70, 80, 120, 255), 1250, 160, 0.004),
        (QColor(40, 60, 48, 255), 1450, 120, 0.007),
    )
    for colour, base, height, frequency in ranges:
        outline = [QPointF(0, SIDE)]
        for x in range(0, SIDE + 1, 16):
            wave = math.sin(x * frequency) + 0.5 * math.sin(x * frequency * 2.7 + 1.0)
            outline.append(QPointF(x, base - height * wave))
        outline.append(QPointF(SIDE, SIDE))
        painter.setBrush(colour)
        painter.drawPolygon(QPolygonF(outline))
    for i, x in enumerate(range(1100, 1900, 170)):
        painter.setBrush(QColor(180 + 12 * i, 120, 90, 255))
        painter.drawRect(QRectF(x, 1560 - 20 * i, 120, 140))
        painter.setBrush(QColor(110, 40, 40, 255))
        painter.drawPolygon(QPolygonF([QPointF(x - 10, 1560 - 20 * i), QPointF(x + 60, 1490 - 20 * i),
                                       QPointF(x + 130, 1560 - 20 * i)]))
    painter.end()
    return image


def paint_grain(rng):
    # Every byte of every pixel, alpha included, is random.
    x, y, w, h = GRAIN_RECT
    patch = QImage(rng.randbytes(w * h * 4), w, h, w * 4, QImage.Format_ARGB32).copy()
    image = QImage(SIDE, SIDE, QImage.Format_ARGB32)
    image.fill(Qt.transparent)
    painter = QPainter(image)
    painter.setCompositionMode(QPainter.CompositionMode_Source)
    painter.drawImage(x, y, patch)
    painter.end()
    return image


def paint_strokes(rng):
    image = new_canvas()
    painter = painter_on(image)
    for _ in range(7):
        start = QPointF(rng.uniform(100, 1900), rng.uniform(100, 1900))
        end = QPointF(rng.uniform(100, 1900), rng.uniform(100, 1900))
        path = QPainterPath(start)
        path.cubicTo(QPointF(rng.uniform(0, SIDE), rng.uniform(0, SIDE)),
                     QPointF(rng.uniform(0, SIDE), rng.uniform(0, SIDE)), end)
        hue = rng.uniform(0.0, 1.0)
        radius = rng.uniform(18, 55)
        steps = max(2, int(path.length() / 3))
        for step in range(steps + 1):
            t = step / steps
            point = path.pointAtPercent(t)
            # Pressure: thin at both ends, full in the middle.
            pressure = 0.35 + 0.65 * math.sin(math.pi * t)
            r = radius * pressure
            colour = QColor.fromHsvF((hue + 0.08 * t) % 1.0, 0.75, 0.9, 0.10 + 0.15 * pressure)
            clear = QColor(colour)
            clear.setAlphaF(0.0)
            dab = QRadialGradient(point, r)
            dab.setColorAt(0.0, colour)
            dab.setColorAt(1.0, clear)
            painter.setBrush(QBrush(dab))
            painter.drawEllipse(point, r, r)
    painter.end()
    return image


def painted_rect(pixels):
    """The smallest rectangle holding every pixel whose alpha is not 0."""
    row_bytes = SIDE * 4
    rows = [y for y in range(SIDE) if pixels[y * row_bytes + 3:(y + 1) * row_bytes:4].strip(b"\0")]
    if not rows:
        return None
    left, right = SIDE, 0
    for y in rows:
        alpha = pixels[y * row_bytes + 3:(y + 1) * row_bytes:4]
        left = min(left, len(alpha) - len(alpha.lstrip(b"\0")))
        right = max(right, len(alpha.rstrip(b"\0")))
    return left, rows[0], right - left, rows[-1] + 1 - rows[0]


def add_layer(document, name, image, below):
    node = document.createNode(name, "paintlayer")
    document.rootNode().addChildNode(node, below)
    # Only the painted rectangle is handed over, so that Krita keeps no
    # tiles where nothing was painted, as in a document painted by hand.
    pixels = krita_bytes(image)
    rect = painted_rect(pixels)
    if rect:
        x, y, w, h = rect
        cropped = b"".join(pixels[(row * SIDE + x) * 4:(row * SIDE + x + w) * 4]
                           for row in range(y, y + h))
        node.setPixelData(cropped, x, y, w, h)
    return node


def save_png(node, path):
    bounds = node.bounds()
    w, h = bounds.width(), bounds.height()
    pixels = node.pixelData(bounds.x(), bounds.y(), w, h)
    image = QImage(bytes(pixels), w, h, w * 4, QImage.Format_ARGB32).copy()
    if not image.save(path, "PNG"):
        raise RuntimeError("cannot write " + path)
    return [bounds.x(), bounds.y(), w, h]


def tile_counts(stream):
    """Counts the LZF and raw tiles of a tile stream, by their flag byte."""
    position = 0
    for _ in range(5):  # VERSION, TILEWIDTH, TILEHEIGHT, PIXELSIZE, DATA
        position = stream.index(b"\n", position) + 1
    lzf = raw = 0
    while position < len(stream):
        end = stream.index(b"\n", position)
        size = int(stream[position:end].split(b",")[3])
        position = end + 1
        if stream[position] == 0:
            raw += 1
        else:
            lzf += 1
        position += size
    return {"tiles_lzf": lzf, "tiles_raw": raw}


def layer_files(kra_path):
    """Maps each layer name to its file name inside the saved document."""
    from xml.etree import ElementTree

    with zipfile.ZipFile(kra_path) as archive:
        root = ElementTree.fromstring(archive.read("maindoc.xml"))
        files = {}
        for element in root.iter("{http://www.calligra.org/DTD/krita}layer"):
            entry = NAME + "/layers/" + element.get("filename")
            files[element.get("name")] = (element.get("filename"), element.get("uuid"),
                                          tile_counts(archive.read(entry)))
    return files


def __main__(args):
    os.makedirs(DATA, exist_ok=True)
    rng = random.Random(2048)
    app = Krita.instance()
    app.setBatchmode(True)
    document = app.createDocument(SIDE, SIDE, NAME, "RGBA", "U8", "", 72.0)
    document.setBatchmode(True)
    for node in document.rootNode().childNodes():
        node.remove()

    # Bottom to top.
    layers = []
    below = None
    for name, image in (("Sky", paint_sky()), ("Shapes", paint_shapes()),
                        ("Grain", paint_grain(rng)), ("Strokes", paint_strokes(rng))):
        below = add_layer(document, name, image, below)
        layers.append(below)
    document.refreshProjection()
    document.waitForDone()

    kra_path = os.path.join(DATA, NAME + ".kra")
    if os.path.exists(kra_path):
        os.remove(kra_path)
    if not document.saveAs(kra_path):
        raise RuntimeError("cannot save " + kra_path)

    files = layer_files(kra_path)
    summary = {"document": NAME + ".kra", "width": SIDE, "height": SIDE, "layers": []}
    for node in reversed(layers):  # topmost first, as the document lists them
        filename, uuid, counts = files[node.name()]
        png = "%s.%s.png" % (NAME, filename)
        bounds = save_png(node, os.path.join(DATA, png))
        entry = {"name": node.name(), "filename": filename, "uuid": uuid,
                 "bounds": bounds, "png": png}
        entry.update(counts)
        summary["layers"].append(entry)
    summary["file_bytes"] = os.path.getsize(kra_path)
    with open(os.path.join(DATA, NAME + ".json"), "w") as out:
        json.dump(summary, out, indent=2)
        out.write("\n")
    print(json.dumps(summary, indent=2))
    document.close()
