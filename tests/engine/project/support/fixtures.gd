# The real documents written by the painting application and their ground
# truth (see tests/data/fixtures/README.md).
extends Reference

const DIR = "res://fixtures/"
const READER_NODE_TYPES = ["paintlayer", "grouplayer"]


static func document_names():
	var names = []
	var dir = Directory.new()
	if dir.open(DIR) != OK:
		return names
	dir.list_dir_begin(true, true)
	var entry = dir.get_next()
	while entry != "":
		if entry.get_extension() == "json":
			names.append(entry.get_basename())
		entry = dir.get_next()
	dir.list_dir_end()
	names.sort()
	return names


static func truth(name):
	var file = File.new()
	if file.open(DIR + name + ".json", File.READ) != OK:
		return null
	var parsed = JSON.parse(file.get_as_text())
	file.close()
	return parsed.result


static func document_path(name):
	var path = DIR + name + ".kra"
	if not File.new().file_exists(path):
		path = DIR + name + ".krz"
	return path


# The layers a reader keeps, in document order: paint and group layers.
static func reader_layers(elements):
	var kept = []
	for element in elements:
		if element.get("element", "layer") == "layer" and READER_NODE_TYPES.has(element.nodetype):
			kept.append(element)
	return kept


# Every paint layer at any depth, parents' lists first.
static func paint_layers(elements, out = []):
	for layer in reader_layers(elements):
		if layer.nodetype == "paintlayer":
			out.append(layer)
		else:
			paint_layers(layer.get("children", []), out)
	return out


# The application's pixels over `bounds`, in its channel order.
static func bounds_pixels(layer):
	var file = File.new()
	if file.open(DIR + layer.pixels, File.READ) != OK:
		return null
	var bytes = file.get_buffer(file.get_len())
	file.close()
	if layer.get("pixels_gzip", false):
		bytes = bytes.decompress(int(layer.pixels_bytes), File.COMPRESSION_GZIP)
	return bytes


static func hex_bytes(text):
	var bytes = PoolByteArray()
	for i in range(0, text.length(), 2):
		bytes.append(("0x" + text.substr(i, 2)).hex_to_int())
	return bytes
