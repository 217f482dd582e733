# Hand-made documents for what the real files do not show, written into the
# (copied) test project on first use.
extends Reference

const KraWriter = preload("res://support/kra_writer.gd")
const DIR = "res://generated/"
const FAR_X = 16777219  # odd and past 2^24: no 32-bit float holds it


# Pixel i of a made tile, in the application's order for 8-bit RGBA (BGRA).
static func pattern_tile():
	var bytes = PoolByteArray()
	for i in range(KraWriter.TILE * KraWriter.TILE):
		bytes.append_array(PoolByteArray([i & 0xFF, (i >> 8) & 0xFF, 7, 255]))
	return bytes


# Three paint layers: an unknown colour space with one tile, an RGBA layer
# far out with its tile above its origin, and an unknown colour space
# without tiles.
static func odd_layers():
	var path = DIR + "odd-layers.kra"
	if not File.new().file_exists(path):
		Directory.new().make_dir_recursive(DIR)
		var tile = pattern_tile()
		KraWriter.new().write_document(path, "RGBA", [
			KraWriter.paint_layer("Odd space", "{odd}", 0, 0, "XYZA", 4, [[0, 0, tile]]),
			KraWriter.paint_layer("Far away", "{far}", FAR_X, -7, "RGBA", 4, [[0, -64, tile]]),
			KraWriter.paint_layer("Empty odd", "{empty}", 0, 0, "XYZA", 4, []),
		])
	return path


static func without_maindoc():
	var path = DIR + "without-maindoc.kra"
	if not File.new().file_exists(path):
		Directory.new().make_dir_recursive(DIR)
		KraWriter.new().write_zip(path, [["mimetype", "application/x-krita".to_utf8()]])
	return path


# The first kilobyte of a real document: no central directory.
static func truncated():
	var path = DIR + "truncated.kra"
	if not File.new().file_exists(path):
		Directory.new().make_dir_recursive(DIR)
		var file = File.new()
		file.open("res://fixtures/basic.kra", File.READ)
		var head = file.get_buffer(1024)
		file.close()
		KraWriter.write_bytes(path, head)
	return path
