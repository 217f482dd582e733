# Runs every suite under res://tests/ and closes with "N passed, N failed";
# the process exits non-zero when a test failed.
extends SceneTree

const SUITE_DIR = "res://tests/"


func _init():
	var failed = _run_all()
	# A script error inside the run leaves no count: that is a failure too.
	quit(0 if failed == 0 else 1)


func _run_all():
	var passed = 0
	var failed = 0
	for path in _suites():
		var suite_script = load(path)
		if suite_script == null or not suite_script.can_instance():
			failed += 1
			print("FAILED %s: the suite does not load" % path.get_file())
			continue
		for method in suite_script.new().get_method_list():
			if not method.name.begins_with("test_"):
				continue
			var suite = suite_script.new()
			var finished = suite.call(method.name)
			if finished == true and suite.failures.empty():
				passed += 1
			else:
				failed += 1
				if finished != true:
					suite.failures.append("stopped before its end")
				print("FAILED %s %s" % [path.get_file(), method.name])
				for failure in suite.failures:
					print("    " + failure)
	print("%d passed, %d failed" % [passed, failed])
	return failed


func _suites():
	var paths = []
	var dir = Directory.new()
	if dir.open(SUITE_DIR) == OK:
		dir.list_dir_begin(true, true)
		var entry = dir.get_next()
		while entry != "":
			if entry.begins_with("test_") and entry.get_extension() == "gd":
				paths.append(SUITE_DIR + entry)
			entry = dir.get_next()
		dir.list_dir_end()
	paths.sort()
	return paths
