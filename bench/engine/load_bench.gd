# How long a script waits for the four layers of the 2048 x 2048 benchmark
# document as engine images: the plug-in (load, then every layer through
# Image.create_from_data) against the engine reading the same layers from
# PNG files (Image.load). Both run in the same process, alternating; the
# fastest of the rounds counts for each.
extends SceneTree

const Stratafold = preload("res://addons/stratafold/stratafold.gdns")
const DATA = "res://data/"
const ROUNDS = 7


func _init():
	var truth = JSON.parse(_read_text(DATA + "bench-2048.json")).result
	var document = ProjectSettings.globalize_path(DATA + truth.document)
	var pngs = []
	for layer in truth.layers:
		pngs.append(ProjectSettings.globalize_path(DATA + layer.png))
	var best_plugin = INF
	var best_png = INF
	for _round in range(ROUNDS):
		best_plugin = min(best_plugin, _time_plugin(document, truth.layers.size()))
		best_png = min(best_png, _time_png(pngs))
	print("plug-in (load + %d images): %.1f ms" % [truth.layers.size(), best_plugin / 1000.0])
	print("Image.load of %d PNG files: %.1f ms" % [pngs.size(), best_png / 1000.0])
	print("ratio plug-in / PNG: %.2f" % (best_plugin / best_png))
	quit()


func _time_plugin(document, expected_layers):
	var start = OS.get_ticks_usec()
	var reader = Stratafold.new()
	reader.verbosity_level = 0
	reader.load(document)
	var images = []
	for i in range(reader.layer_count):
		var layer = reader.get_layer_data_at(i)
		var image = Image.new()
		image.create_from_data(layer.width, layer.height, false, layer.format, layer.data)
		images.append(image)
	var elapsed = OS.get_ticks_usec() - start
	if images.size() != expected_layers or images[0].is_empty():
		print("the plug-in did not give the layers")
	return float(elapsed)


func _time_png(paths):
	var start = OS.get_ticks_usec()
	var images = []
	for path in paths:
		var image = Image.new()
		image.load(path)
		images.append(image)
	var elapsed = OS.get_ticks_usec() - start
	if images[0].is_empty():
		print("Image.load did not give the layers")
	return float(elapsed)


static func _read_text(path):
	var file = File.new()
	file.open(path, File.READ)
	var text = file.get_as_text()
	file.close()
	return text
