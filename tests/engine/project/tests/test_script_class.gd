# The script class: loading by path, lookups by index and UUID, and the
# two properties.
extends "res://support/test_case.gd"

const MadeDocuments = preload("res://support/made_documents.gd")


func test_new_instance_holds_no_layers():
	var reader = Stratafold.new()
	expect_eq(reader.layer_count, 0, "layer count")
	expect_eq(reader.get_layer_data_at(0).size(), 0, "index 0")
	expect_eq(reader.get_layer_data_with_uuid("{any}").keys().size(), 9, "any UUID: blank paint layer")
	return true


func test_index_range():
	var reader = loaded("res://fixtures/basic.kra")
	var truth = Fixtures.reader_layers(Fixtures.truth("basic").layers)
	expect_eq(reader.layer_count, truth.size(), "layer count")
	for i in range(truth.size()):
		expect_eq(reader.get_layer_data_at(i).name, truth[i].name, "index %d" % i)
	for index in [truth.size(), -1, 2147483647, -2147483648]:
		expect_eq(reader.get_layer_data_at(index).size(), 0, "index %d" % index)
	# Integers arrive cut to their low 32 bits.
	expect_eq(reader.get_layer_data_at(4294967296 + 1).name, truth[1].name, "index 2^32 + 1")
	return true


func test_path_forms_load_the_same_file():
	var absolute = ProjectSettings.globalize_path("res://fixtures/groups.kra")
	var expected = loaded("res://fixtures/groups.kra")
	for path in [" \tres://fixtures/groups.kra\n", absolute, "  " + absolute + " \r\n"]:
		var reader = loaded(path)
		expect_eq(reader.layer_count, expected.layer_count, "layer count for '%s'" % path)
		for i in range(expected.layer_count):
			expect_eq(reader.get_layer_data_at(i).name, expected.get_layer_data_at(i).name,
					"layer %d for '%s'" % [i, path])
	expect_eq(loaded("res://fixtures/archive.krz").layer_count, 2, "a KRZ file")
	return true


func test_failed_loads_keep_the_layers():
	var reader = loaded("res://fixtures/basic.kra")
	var first = reader.get_layer_data_at(0)
	for path in ["res://fixtures/no-such-file.kra", MadeDocuments.without_maindoc(),
			MadeDocuments.truncated(), "res://fixtures/basic" + char(0xD800) + ".kra",
			"res://fixtures/basic" + char(0x110000) + ".kra", ""]:
		reader.load(path)
		expect_eq(reader.layer_count, 3, "layer count after loading '%s'" % path)
		expect_eq(reader.get_layer_data_at(0).data, first.data, "first layer after loading '%s'" % path)
	return true


func test_second_load_replaces_and_earlier_dictionaries_stay():
	var reader = loaded("res://fixtures/basic.kra")
	var before = reader.get_layer_data_at(0)
	var saved = PoolByteArray(before.data)
	reader.load("res://fixtures/raw-tiles.kra")
	expect_eq(reader.layer_count, 1, "layer count of the second file")
	expect_eq(reader.get_layer_data_at(0).name, "Noise and flat", "first layer of the second file")
	expect_eq(reader.get_layer_data_with_uuid(Fixtures.truth("basic").layers[0].uuid).name, "",
			"a UUID of the first file")
	expect_eq(before.name, "Checker", "earlier dictionary's name")
	expect(before.data == saved, "earlier dictionary's pixels")
	reader = null
	expect_eq(before.data.size(), saved.size(), "a dictionary outlives its reader")
	return true


func test_groups_lead_to_every_layer():
	var truth = Fixtures.truth("groups")
	var reader = loaded("res://fixtures/groups.kra")
	var expected = []
	_truth_tree(Fixtures.reader_layers(truth.layers), expected)
	var found = []
	for i in range(reader.layer_count):
		_reader_tree(reader, reader.get_layer_data_at(i), found)
	expect_eq(found, expected, "names and types, depth first")
	expect_eq(reader.layer_count, 3, "a group counts once")
	return true


func _truth_tree(elements, out):
	for element in elements:
		out.append([element.name, 1 if element.nodetype == "grouplayer" else 0])
		_truth_tree(Fixtures.reader_layers(element.get("children", [])), out)


func _reader_tree(reader, record, out):
	out.append([record.name, record.type])
	for uuid in record.get("child_uuids", []):
		_reader_tree(reader, reader.get_layer_data_with_uuid(uuid), out)


func test_uuids_match_exactly():
	var reader = loaded("res://fixtures/basic.kra")
	var uuid = Fixtures.truth("basic").layers[1].uuid
	expect_eq(reader.get_layer_data_with_uuid(uuid).name, "Gradient", "exact UUID")
	for other in [uuid.to_upper(), " " + uuid, uuid + "\n", uuid.substr(1, uuid.length() - 2)]:
		expect_eq(reader.get_layer_data_with_uuid(other).name, "", "UUID '%s'" % other)
	return true


func test_layer_count_ignores_writes():
	var reader = loaded("res://fixtures/basic.kra")
	for value in [5, 0, -1, "ten"]:
		reader.layer_count = value
		expect_eq(reader.layer_count, 3, "after writing %s" % str(value))
	return true


func test_verbosity_is_shared_and_cut_to_32_bits():
	var first = Stratafold.new()
	var second = Stratafold.new()
	var level = first.verbosity_level
	first.verbosity_level = 2
	expect_eq(second.verbosity_level, 2, "set through another instance")
	for case in [[4294967296 + 2, 2], [2147483648, -2147483648], [-3, -3]]:
		second.verbosity_level = case[0]
		expect_eq(first.verbosity_level, case[1], "after writing %d" % case[0])
	first.verbosity_level = level
	return true


func test_arguments_of_other_kinds():
	var reader = loaded("res://fixtures/basic.kra")
	expect_eq(reader.get_layer_data_at(1, "extra", 3).name, "Gradient", "extra arguments are ignored")
	expect_eq(reader.get_layer_data_at("1").name, "Gradient", "an index given as text")
	expect_eq(reader.get_layer_data_at(1.9).name, "Gradient", "an index given as a float")
	expect_eq(reader.get_layer_data_with_uuid(5).name, "", "a UUID given as a number")
	reader.load(42)
	reader.load(null)
	expect_eq(reader.layer_count, 3, "loading a number or nil changes nothing")
	reader.load("res://fixtures/groups.kra", "extra")
	expect_eq(reader.layer_count, 3, "load with an extra argument")
	expect_eq(reader.get_layer_data_at(0).name, "Top paint", "load with an extra argument")
	return true
