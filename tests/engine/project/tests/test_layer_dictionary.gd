# The layer dictionary: keys, their order and types, and the values that
# come from the record.
extends "res://support/test_case.gd"

const MadeDocuments = preload("res://support/made_documents.gd")

const COMMON_KEYS = ["name", "width", "height", "position", "opacity", "visible", "type"]
const COMMON_TYPES = [TYPE_STRING, TYPE_INT, TYPE_INT, TYPE_VECTOR2, TYPE_INT, TYPE_BOOL, TYPE_INT]


func test_keys_order_and_types():
	var basic = loaded("res://fixtures/basic.kra")
	var groups = loaded("res://fixtures/groups.kra")
	var float32 = loaded("res://fixtures/float32.kra")
	var cases = [
		["paint layer", basic.get_layer_data_at(0), ["format", "data"], [TYPE_INT, TYPE_RAW_ARRAY]],
		["float layer", float32.get_layer_data_at(0), ["format", "data"], [TYPE_INT, TYPE_RAW_ARRAY]],
		["group layer", groups.get_layer_data_at(1), ["child_uuids"], [TYPE_STRING_ARRAY]],
		["no such UUID", basic.get_layer_data_with_uuid("{nope}"), ["format", "data"], [TYPE_INT, TYPE_RAW_ARRAY]],
	]
	for case in cases:
		var record = case[1]
		expect_eq(record.keys(), COMMON_KEYS + case[2], case[0] + " keys")
		var types = []
		for key in record.keys():
			types.append(typeof(record[key]))
		expect_eq(types, COMMON_TYPES + case[3], case[0] + " value types")
	return true


func test_missing_uuid_gives_a_blank_paint_layer():
	var record = loaded("res://fixtures/basic.kra").get_layer_data_with_uuid("{nope}")
	var expected = ["", 0, 0, Vector2(0, 0), 0, false, 0, 5, PoolByteArray()]
	expect_eq(record.values(), expected, "blank values")
	return true


func test_group_records():
	var truth = Fixtures.truth("groups")
	var reader = loaded("res://fixtures/groups.kra")
	var empty_group = null
	var main_group = null
	for element in truth.layers[1].children:
		if element.name == "Empty group":
			empty_group = element
	main_group = truth.layers[1]
	var record = reader.get_layer_data_with_uuid(empty_group.uuid)
	expect_eq(record.child_uuids, PoolStringArray(), "empty group's children")
	expect_eq([record.width, record.height, record.position], [0, 0, Vector2(empty_group.x, empty_group.y)],
			"empty group's size and position")
	expect(not record.has("format") and not record.has("data"), "a group has no pixels")
	var children = PoolStringArray()
	for child in Fixtures.reader_layers(main_group.children):
		children.append(child.uuid)
	expect_eq(reader.get_layer_data_at(1).child_uuids, children, "group's direct children in order")
	return true


func test_unsupported_color_spaces_give_blank_rgba8():
	for name in ["cmyk", "rgba16"]:
		var reader = loaded("res://fixtures/%s.kra" % name)
		for i in range(reader.layer_count):
			var record = reader.get_layer_data_at(i)
			var what = "%s layer %d" % [name, i]
			expect_eq(record.format, 5, what + " format")
			expect_eq(record.data.size(), record.width * record.height * 4, what + " data size")
			expect(record.data.empty() or Array(record.data).max() == 0, what + " data is transparent black")
	var odd = loaded(MadeDocuments.odd_layers())
	var unknown = odd.get_layer_data_at(0)
	expect_eq([unknown.format, unknown.width, unknown.height, unknown.data.size()], [5, 64, 64, 16384],
			"unknown colour space")
	var empty = odd.get_layer_data_at(2)
	expect_eq([empty.format, empty.width, empty.height, empty.data.size()], [5, 0, 0, 0],
			"unknown colour space without tiles")
	return true


# A hand-made layer far out, whose only tile lies above its origin.
func test_position_and_pixels_of_a_made_layer():
	var record = loaded(MadeDocuments.odd_layers()).get_layer_data_at(1)
	expect_eq([record.width, record.height, record.format], [64, 64, 5], "size and format")
	expect_eq(record.position.y, -71.0, "position y: offset -7 moved by top -64")
	expect_eq(record.position.x, 16777220.0, "position x: the nearest float to 16777219")
	var expected = MadeDocuments.pattern_tile()
	for i in range(0, expected.size(), 4):
		var blue = expected[i]
		expected[i] = expected[i + 2]
		expected[i + 2] = blue
	expect(record.data == expected, "pixels in RGBA order")
	return true
