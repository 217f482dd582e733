# What the engine and the plug-in print, read from engine processes of
# their own (probe.gd).
extends "res://support/test_case.gd"


func test_fresh_process_reads_verbosity_one():
	expect_line(run_probe("fresh_verbosity"), "verbosity_level 1", "fresh process")
	return true


func test_index_messages():
	var output = run_probe("index_errors")
	expect_line(output, "Error: Index 0 is out of range, should be between 0 and 0", "new instance")
	expect_line(output, "empty: {}", "new instance")
	expect_line(output, "Error: Index 3 is out of range, should be between 0 and 3", "past the end")
	expect_line(output, "Error: Index -1 is out of range, should be between 0 and 3", "negative")
	expect_no_text(output, "ERROR: Index", "the document library is not asked")
	return true


func test_unsupported_color_space_messages():
	var output = run_probe("unsupported")
	var line = "Error: Importing an image with the '%s' color space is not supported by Godot!"
	expect_eq(count_lines(output, line % "CMYK"), 3, "CMYK layers")
	expect_eq(count_lines(output, line % "RGBA16"), 3, "RGBA16 layers")
	expect_eq(count_lines(output, line % "not supported"), 2, "unknown colour spaces, with and without tiles")
	return true


func test_uuid_miss_message():
	var output = run_probe("uuid_miss")
	expect(output.find("ERROR: There's no layer with UUID {nope}") >= 0, "library's message:\n" + output)
	expect_line(output, "blank name: ''", "blank dictionary")
	expect_no_text(output, "Error:", "no engine-side message")
	return true


func test_calls_without_argument():
	var output = run_probe("missing_argument")
	expect_eq(count_lines(output, "Error: Stratafold: a method was called without its argument"), 3,
			"one line per call:\n" + output)
	for call in ["load()", "get_layer_data_at()", "get_layer_data_with_uuid()"]:
		expect_line(output, call + ": Null", call + " returns nil")
	expect_line(output, "count: 3", "the document stays")
	return true


func test_bad_documents_and_paths():
	var output = run_probe("bad_documents")
	for text in ["ERROR: Failed to open KRA/KRZ archive at path '%s'" % ProjectSettings.globalize_path("res://fixtures/no-such-file.kra"),
			"ERROR: Required file 'maindoc.xml' is missing in archive",
			"ERROR: Failed to open KRA/KRZ archive at path '%s'" % ProjectSettings.globalize_path("res://generated/truncated.kra"),
			"is not valid UTF-8; nothing was loaded"]:
		expect(output.find(text) >= 0, "'%s' in:\n%s" % [text, output])
	expect_line(output, "count: 3, first: Checker", "the first document stays")
	return true


func test_verbosity_gates_progress_lines():
	var output = run_probe("verbosity")
	var quiet = output.substr(output.find("== level 0"), output.find("== level 2") - output.find("== level 0"))
	var talkative = output.substr(output.find("== level 2"), output.find("== end") - output.find("== level 2"))
	expect_no_text(quiet, "maindoc.xml", "level 0")
	expect(talkative.find("Found 'maindoc.xml'") >= 0, "level 2 announces maindoc.xml:\n" + talkative)
	expect(talkative.find("-----") >= 0, "level 2 dumps:\n" + talkative)
	return true
