# Runs one scenario, named by the last command-line argument, in a process
# of its own, so that a test can read everything the engine and the plug-in
# print (see test_printed_lines.gd).
extends SceneTree

const Stratafold = preload("res://addons/stratafold/stratafold.gdns")
const MadeDocuments = preload("res://support/made_documents.gd")


func _init():
	var args = OS.get_cmdline_args()
	var scenario = args[args.size() - 1] if args.size() > 0 else ""
	if has_method("scenario_" + scenario):
		call("scenario_" + scenario)
		print("probe done: " + scenario)
	else:
		print("no scenario " + scenario)
	quit()


func scenario_fresh_verbosity():
	var reader = Stratafold.new()
	print("verbosity_level %d" % reader.verbosity_level)


func scenario_index_errors():
	var reader = Stratafold.new()
	print("empty: %s" % str(reader.get_layer_data_at(0)))
	reader.load("res://fixtures/basic.kra")
	print("count: %d" % reader.layer_count)
	reader.get_layer_data_at(3)
	reader.get_layer_data_at(-1)


func scenario_unsupported():
	var reader = Stratafold.new()
	for path in ["res://fixtures/cmyk.kra", "res://fixtures/rgba16.kra", MadeDocuments.odd_layers()]:
		reader.load(path)
		for i in range(reader.layer_count):
			reader.get_layer_data_at(i)


func scenario_uuid_miss():
	var reader = Stratafold.new()
	reader.load("res://fixtures/basic.kra")
	var blank = reader.get_layer_data_with_uuid("{nope}")
	print("blank name: '%s'" % blank.name)


func scenario_missing_argument():
	var reader = Stratafold.new()
	reader.load("res://fixtures/basic.kra")
	print("load(): %s" % str(reader.load()))
	print("get_layer_data_at(): %s" % str(reader.get_layer_data_at()))
	print("get_layer_data_with_uuid(): %s" % str(reader.get_layer_data_with_uuid()))
	print("count: %d" % reader.layer_count)


func scenario_bad_documents():
	var reader = Stratafold.new()
	reader.load("res://fixtures/basic.kra")
	reader.load("res://fixtures/no-such-file.kra")
	reader.load(MadeDocuments.without_maindoc())
	reader.load(MadeDocuments.truncated())
	reader.load("res://fixtures/basic" + char(0xD800) + ".kra")
	print("count: %d, first: %s" % [reader.layer_count, reader.get_layer_data_at(0).name])


func scenario_verbosity():
	var reader = Stratafold.new()
	reader.verbosity_level = 0
	print("== level 0")
	reader.load("res://fixtures/basic.kra")
	reader.verbosity_level = 2
	print("== level 2")
	reader.load("res://fixtures/basic.kra")
	print("== end")
