# Every paint layer of every real document, against the application's own
# pixels: geometry, attributes, and the bytes as an engine image.
extends "res://support/test_case.gd"

const Crc32 = preload("res://support/crc32.gd")

# Colour space -> [image format, bytes per pixel, whether the application's
# 8-bit order (BGRA) is swapped to RGBA]; others are not handed on.
const SUPPORTED = {"RGBA": [5, 4, true], "RGBAF32": [11, 16, false]}

var _crc = Crc32.new()


func test_every_paint_layer_equals_the_application():
	var names = Fixtures.document_names()
	expect(names.size() >= 8, "fixture documents found: %s" % str(names))
	for name in names:
		var truth = Fixtures.truth(name)
		var reader = loaded(Fixtures.document_path(name))
		for layer in Fixtures.paint_layers(truth.layers):
			var what = "%s '%s'" % [name, layer.name]
			var record = reader.get_layer_data_with_uuid(layer.uuid)
			var geometry = _expected_geometry(layer)
			expect_eq(record.name, layer.name, what + " name")
			expect_eq(record.opacity, int(layer.opacity), what + " opacity")
			expect_eq(record.visible, layer.visible, what + " visible")
			expect_eq(record.type, 0, what + " type")
			expect_eq(record.width, geometry.width, what + " width")
			expect_eq(record.height, geometry.height, what + " height")
			expect_eq(record.position, geometry.position, what + " position")
			if SUPPORTED.has(layer.colorspacename):
				_check_pixels(record, layer, geometry, what)
			else:
				expect_eq(record.format, 5, what + " format")
				expect_eq(record.data.size(), geometry.width * geometry.height * 4, what + " data size")
	return true


# The tiles' extent grown to take in the layer's origin, as the reader's
# bounds always do.
static func _expected_geometry(layer):
	var left = 0
	var top = 0
	var right = 0
	var bottom = 0
	var extent = layer.tile_extent_local
	if extent != null:
		left = min(0, extent[0])
		top = min(0, extent[1])
		right = max(0, extent[0] + extent[2])
		bottom = max(0, extent[1] + extent[3])
	return {
		"left": int(left), "top": int(top), "width": int(right - left), "height": int(bottom - top),
		"position": Vector2(layer.x + left, layer.y + top),
	}


func _check_pixels(record, layer, geometry, what):
	var format = SUPPORTED[layer.colorspacename][0]
	var pixel_size = SUPPORTED[layer.colorspacename][1]
	var width = geometry.width
	var height = geometry.height
	expect_eq(record.format, format, what + " format")
	expect_eq(int(layer.pixel_size), pixel_size, what + " pixel size of the ground truth")
	if not expect_eq(record.data.size(), width * height * pixel_size, what + " data size"):
		return
	if layer.tile_extent_local == null:
		return
	var image = Image.new()
	image.create_from_data(width, height, false, record.format, record.data)
	expect_eq(image.get_size(), Vector2(width, height), what + " as an engine image")

	var ours = record.data
	if SUPPORTED[layer.colorspacename][2]:
		ours = _swap_red_and_blue(ours)
	_check_bounds(ours, layer, geometry, pixel_size, what)
	_check_extent(ours, layer, geometry, pixel_size, what)


# The application's pixels over its bounds (image coordinates), row by row.
func _check_bounds(ours, layer, geometry, pixel_size, what):
	var truth = Fixtures.bounds_pixels(layer)
	var bounds = layer.bounds
	var row_bytes = int(bounds[2]) * pixel_size
	if not expect_eq(truth.size(), row_bytes * int(bounds[3]), what + " ground truth size"):
		return
	var column = int(bounds[0] - layer.x) - geometry.left
	var first_row = int(bounds[1] - layer.y) - geometry.top
	expect(column >= 0 and first_row >= 0 and column + bounds[2] <= geometry.width
			and first_row + bounds[3] <= geometry.height, what + " bounds inside the data")
	for row in range(int(bounds[3])):
		var start = ((first_row + row) * geometry.width + column) * pixel_size
		if ours.subarray(start, start + row_bytes - 1) != truth.subarray(row * row_bytes, (row + 1) * row_bytes - 1):
			expect(false, "%s: row %d of the bounds differs" % [what, row])
			return


# The whole area the tiles span, with the layer's default pixel where no
# tile lies (the reader holds 0 there), against the application's checksum.
func _check_extent(ours, layer, geometry, pixel_size, what):
	var tile_width = int(layer.tile_header.TILEWIDTH)
	var tile_height = int(layer.tile_header.TILEHEIGHT)
	var present = {}
	for tile in layer.tiles:
		present["%d,%d" % [tile[0], tile[1]]] = true
	var default_run = PoolByteArray()
	var default_pixel = Fixtures.hex_bytes(layer.defaultpixel_hex)
	for _i in range(tile_width):
		default_run.append_array(default_pixel)
	var extent = layer.tile_extent_local
	var bytes = PoolByteArray()
	for y in range(int(extent[1]), int(extent[1] + extent[3])):
		var tile_y = int(extent[1]) + int((y - int(extent[1])) / tile_height) * tile_height
		for tile_x in range(int(extent[0]), int(extent[0] + extent[2]), tile_width):
			if present.has("%d,%d" % [tile_x, tile_y]):
				var start = ((y - geometry.top) * geometry.width + tile_x - geometry.left) * pixel_size
				bytes.append_array(ours.subarray(start, start + tile_width * pixel_size - 1))
			else:
				bytes.append_array(default_run)
	expect_eq(bytes.size(), int(layer.extent_pixels_bytes), what + " extent size")
	expect_eq("%08x" % _crc.of(bytes), layer.extent_pixels_crc32, what + " extent checksum")


static func _swap_red_and_blue(data):
	var swapped = PoolByteArray(data)
	for i in range(0, swapped.size(), 4):
		swapped[i] = data[i + 2]
		swapped[i + 2] = data[i]
	return swapped
