# Base of the suites. A test is a method named test_* that returns true once
# it has run to its end; a check that fails is recorded and the test goes
# on, so one run shows every mismatch.
extends Reference

const Stratafold = preload("res://addons/stratafold/stratafold.gdns")
const Fixtures = preload("res://support/fixtures.gd")

var failures = []


func expect(condition, what):
	if not condition:
		failures.append(str(what))
	return condition


# Equal values of the same engine type.
func expect_eq(actual, expected, what):
	if typeof(actual) != typeof(expected) or actual != expected:
		failures.append("%s: got %s (type %d), expected %s (type %d)" % [
			what, _short(actual), typeof(actual), _short(expected), typeof(expected)])
		return false
	return true


func loaded(path):
	var reader = Stratafold.new()
	reader.load(path)
	return reader


# Runs `scenario` of probe.gd in a new engine process and returns its
# standard output and standard error together.
func run_probe(scenario):
	var output = []
	var project = ProjectSettings.globalize_path("res://")
	var code = OS.execute(OS.get_executable_path(),
			["--path", project, "-s", "res://probe.gd", scenario], true, output, true)
	expect_eq(code, 0, "exit code of probe " + scenario)
	var text = output[0] if output.size() > 0 else ""
	expect(text.find("probe done: " + scenario) >= 0, "probe %s ran to its end:\n%s" % [scenario, text])
	return text


func expect_line(output, line, what):
	return expect(_lines(output).has(line), "%s: no line '%s' in:\n%s" % [what, line, output])


func expect_no_text(output, text, what):
	return expect(output.find(text) < 0, "%s: '%s' found in:\n%s" % [what, text, output])


func count_lines(output, line):
	var count = 0
	for each in _lines(output):
		if each == line:
			count += 1
	return count


static func _lines(output):
	var lines = []
	for line in output.split("\n"):
		lines.append(line.strip_edges(false, true))
	return lines


static func _short(value):
	var text = str(value)
	return text if text.length() <= 200 else text.substr(0, 200) + "..."
