# Writes small hand-made documents for cases that no real file shows: a
# zip archive of stored entries, a maindoc.xml and tile streams of
# uncompressed tiles (flag byte 0, then interleaved pixels).
extends Reference

const TILE = 64
const Crc32 = preload("res://support/crc32.gd")

var _crc = Crc32.new()


# One paint layer element. `tiles` is an array of [x, y, PoolByteArray]
# with TILE * TILE * pixel_size bytes each.
static func paint_layer(name, uuid, x, y, color_space, pixel_size, tiles):
	return {
		"name": name, "uuid": uuid, "x": x, "y": y, "color_space": color_space,
		"pixel_size": pixel_size, "tiles": tiles,
	}


func tile_stream(pixel_size, tiles):
	var header = "VERSION 2\nTILEWIDTH %d\nTILEHEIGHT %d\nPIXELSIZE %d\nDATA %d\n" % [
		TILE, TILE, pixel_size, tiles.size()]
	var stream = header.to_utf8()
	for tile in tiles:
		stream.append_array(("%d,%d,LZF,%d\n" % [tile[0], tile[1], tile[2].size() + 1]).to_utf8())
		stream.append(0)
		stream.append_array(tile[2])
	return stream


func maindoc(image_name, color_space, layers):
	var xml = '<?xml version="1.0" encoding="UTF-8"?>'
	xml += '<DOC xmlns="http://www.calligra.org/DTD/krita" syntaxVersion="2">'
	xml += '<IMAGE name="%s" width="%d" height="%d" colorspacename="%s"><layers>' % [
		image_name, TILE, TILE, color_space]
	for i in range(layers.size()):
		var layer = layers[i]
		xml += ('<layer nodetype="paintlayer" filename="layer%d" name="%s" uuid="%s" x="%d" y="%d"'
				+ ' opacity="255" visible="1" colorspacename="%s"/>') % [
			i, layer.name, layer.uuid, layer.x, layer.y, layer.color_space]
	xml += "</layers></IMAGE></DOC>"
	return xml.to_utf8()


# A document of paint layers at `path`.
func write_document(path, color_space, layers):
	var entries = [["mimetype", "application/x-krita".to_utf8()],
			["maindoc.xml", maindoc("Made", color_space, layers)]]
	for i in range(layers.size()):
		var layer = layers[i]
		entries.append(["Made/layers/layer%d" % i, tile_stream(layer.pixel_size, layer.tiles)])
	return write_zip(path, entries)


# A zip archive of stored entries; `entries` is an array of [name, bytes].
func write_zip(path, entries):
	var out = StreamPeerBuffer.new()
	var directory = StreamPeerBuffer.new()
	for entry in entries:
		var name = entry[0].to_utf8()
		var data = entry[1]
		var crc = _crc.of(data)
		var offset = out.get_position()
		out.put_u32(0x04034b50)
		_put_entry_fields(out, crc, data.size(), name.size())
		out.put_data(name)
		out.put_data(data)
		directory.put_u32(0x02014b50)
		directory.put_u16(20)
		_put_entry_fields(directory, crc, data.size(), name.size())
		directory.put_u16(0)  # comment length
		directory.put_u16(0)  # disk
		directory.put_u16(0)  # internal attributes
		directory.put_u32(0)  # external attributes
		directory.put_u32(offset)
		directory.put_data(name)
	var directory_offset = out.get_position()
	out.put_data(directory.data_array)
	out.put_u32(0x06054b50)
	out.put_u16(0)
	out.put_u16(0)
	out.put_u16(entries.size())
	out.put_u16(entries.size())
	out.put_u32(directory.data_array.size())
	out.put_u32(directory_offset)
	out.put_u16(0)
	return write_bytes(path, out.data_array)


static func write_bytes(path, bytes):
	var file = File.new()
	if file.open(path, File.WRITE) != OK:
		return false
	file.store_buffer(bytes)
	file.close()
	return true


static func _put_entry_fields(out, crc, size, name_length):
	out.put_u16(20)  # version needed
	out.put_u16(0)  # flags
	out.put_u16(0)  # stored
	out.put_u16(0)  # time
	out.put_u16(0x21)  # date: 1980-01-01
	out.put_u32(crc)
	out.put_u32(size)
	out.put_u32(size)
	out.put_u16(name_length)
	out.put_u16(0)  # extra length
