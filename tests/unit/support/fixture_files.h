#ifndef KRA_TEST_FIXTURE_FILES_H
#define KRA_TEST_FIXTURE_FILES_H

#include <string>
#include <vector>

namespace kra_test {

// tests/data/fixtures: documents written by the painting application,
// each with its ground truth NAME.json beside it.
std::string fixtures_dir();

// The NAME of every NAME.json in the fixtures folder, sorted.
std::vector<std::string> fixture_names();

// A file's bytes; a name ending in ".gz" is inflated on the way.
std::vector<unsigned char> read_file(const std::string& path);

}  // namespace kra_test

#endif
