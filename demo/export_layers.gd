# Headless run of the plug-in: loads a document (the sample, or the path
# given as the last argument), prints its layer tree and saves every RGBA
# and float RGBA paint layer as a PNG into out/, together with
# composite.png, the visible layers laid over each other at their places.
#
#     godot3-server --path demo -s res://export_layers.gd [DOCUMENT]
extends SceneTree

const Stratafold = preload("res://addons/stratafold/stratafold.gdns")
const SAMPLE = "res://sample.kra"
const OUT_DIR = "res://out/"
const FORMAT_RGBA8 = 5
const FORMAT_RGBAF = 11

var _reader = Stratafold.new()
var _saved = 0
# [image, position, opacity] of each visible layer, topmost first.
var _visible_stack = []


func _init():
	var path = SAMPLE
	var args = OS.get_cmdline_args()
	if args.size() > 0 and args[args.size() - 1].get_extension().to_lower() in ["kra", "krz"]:
		path = args[args.size() - 1]
	_reader.verbosity_level = 0
	_reader.load(path)
	print("%s: %d top-level layers" % [path, _reader.layer_count])
	_empty_out_dir()
	for i in range(_reader.layer_count):
		_show(_reader.get_layer_data_at(i), 1, str(i + 1), true, 1.0)
	if _save_composite():
		_saved += 1
	print("%d PNG files in %s" % [_saved, ProjectSettings.globalize_path(OUT_DIR)])
	quit()


func _empty_out_dir():
	var dir = Directory.new()
	dir.make_dir_recursive(OUT_DIR)
	if dir.open(OUT_DIR) != OK:
		return
	dir.list_dir_begin(true, true)
	var entry = dir.get_next()
	while entry != "":
		if entry.get_extension() == "png":
			dir.remove(entry)
		entry = dir.get_next()
	dir.list_dir_end()


# `shown` and `opacity` are what the groups above the layer leave of it;
# `path` holds the UUIDs that led here, so that a damaged document whose
# group lists one of its own ancestors cannot send the walk round forever.
func _show(layer, depth, number, shown, opacity, path = {}):
	var line = "%s%s %s \"%s\"  %dx%d at (%d, %d)  opacity %d  %s" % [
		"  ".repeat(depth - 1), number, "group" if layer.type == 1 else "paint", layer.name,
		layer.width, layer.height, layer.position.x, layer.position.y, layer.opacity,
		"visible" if layer.visible else "hidden"]
	shown = shown and layer.visible
	opacity *= layer.opacity / 255.0
	if layer.type == 1:
		print(line)
		var children = layer.child_uuids
		for k in range(children.size()):
			if path.has(children[k]):
				continue
			path[children[k]] = true
			var child = _reader.get_layer_data_with_uuid(children[k])
			_show(child, depth + 1, "%s.%d" % [number, k + 1], shown, opacity, path)
			path.erase(children[k])
		return
	print(line + _save(layer, number, shown, opacity))


func _save(layer, number, shown, opacity):
	if layer.width == 0 or layer.height == 0:
		return "  (no pixels)"
	if layer.format != FORMAT_RGBA8 and layer.format != FORMAT_RGBAF:
		return "  (not saved)"
	var image = Image.new()
	image.create_from_data(layer.width, layer.height, false, layer.format, layer.data)
	if image.is_empty():
		return "  (not saved: no image)"
	if layer.format == FORMAT_RGBAF:
		image.convert(FORMAT_RGBA8)
	var file_name = "%s-%s.png" % [number, _file_stem(layer.name)]
	if shown:
		_visible_stack.append([image, layer.position, opacity])
	if image.save_png(OUT_DIR + file_name) != OK:
		return "  (could not save %s)" % file_name
	_saved += 1
	return "  -> out/" + file_name


func _save_composite():
	if _visible_stack.empty():
		return false
	var area = Rect2(_visible_stack[0][1], _visible_stack[0][0].get_size())
	for entry in _visible_stack:
		area = area.merge(Rect2(entry[1], entry[0].get_size()))
	var composite = Image.new()
	composite.create(int(area.size.x), int(area.size.y), false, FORMAT_RGBA8)
	for i in range(_visible_stack.size() - 1, -1, -1):
		var image = _visible_stack[i][0]
		_fade(image, _visible_stack[i][2])
		composite.blend_rect(image, Rect2(Vector2(), image.get_size()), _visible_stack[i][1] - area.position)
	return composite.save_png(OUT_DIR + "composite.png") == OK


static func _fade(image, opacity):
	if opacity >= 1.0:
		return
	image.lock()
	for y in range(image.get_height()):
		for x in range(image.get_width()):
			var colour = image.get_pixel(x, y)
			colour.a *= opacity
			image.set_pixel(x, y, colour)
	image.unlock()


# Lower-case ASCII letters and digits, other runs turned into one dash.
static func _file_stem(name):
	var stem = ""
	for c in name.to_lower():
		if (c >= "a" and c <= "z") or (c >= "0" and c <= "9"):
			stem += c
		elif not stem.ends_with("-"):
			stem += "-"
	stem = stem.trim_prefix("-").trim_suffix("-")
	return stem if stem != "" else "layer"
