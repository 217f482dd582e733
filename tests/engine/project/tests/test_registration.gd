# What the engine shows of the class's registration.
extends "res://support/test_case.gd"


func test_script_lists_three_methods():
	var names = []
	for method in Stratafold.get_script_method_list():
		names.append(method.name)
	names.sort()
	expect_eq(names, ["get_layer_data_at", "get_layer_data_with_uuid", "load"], "script methods")
	var reader = Stratafold.new()
	for name in names:
		expect(reader.has_method(name), "instance has " + name)
	return true


func test_properties_are_integers_with_default_zero():
	var listed = Stratafold.get_script_property_list()
	var names = []
	for property in listed:
		names.append(property.name)
		var what = "property " + property.name
		expect_eq(property.type, TYPE_INT, what + " type")
		expect_eq(property.usage, 7, what + " usage")
		expect_eq(property.hint, 0, what + " hint")
		expect_eq(property.hint_string, "", what + " hint string")
		expect_eq(Stratafold.get_property_default_value(property.name), 0, what + " default")
	expect_eq(names, ["layer_count", "verbosity_level"], "script properties in order")
	return true


func test_class_derives_from_reference():
	expect_eq(Stratafold.get("class_name"), "Stratafold", "class name")
	expect_eq(Stratafold.get_instance_base_type(), "Reference", "base type")
	expect(not Stratafold.is_tool(), "not a tool class")
	var reader = Stratafold.new()
	expect(reader is Reference, "instances are references")
	expect_eq(reader.get_script(), Stratafold, "instance script")
	return true


func test_results_are_nil_or_dictionaries():
	var reader = Stratafold.new()
	expect_eq(reader.load("res://fixtures/basic.kra"), null, "load result")
	expect_eq(typeof(reader.get_layer_data_at(0)), TYPE_DICTIONARY, "get_layer_data_at result")
	expect_eq(typeof(reader.get_layer_data_at(99)), TYPE_DICTIONARY, "get_layer_data_at result out of range")
	expect_eq(typeof(reader.get_layer_data_with_uuid("x")), TYPE_DICTIONARY, "get_layer_data_with_uuid result")
	return true
