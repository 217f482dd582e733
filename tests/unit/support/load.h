#ifndef KRA_TEST_LOAD_H
#define KRA_TEST_LOAD_H

#include <string>

#include "kra/document.h"
#include "support/capture.h"

namespace kra_test {

// Code points of a UTF-8 text, one per element, as the document's load
// takes its path.
std::wstring widen_utf8(const std::string& text);

// Loads `path` into `document` and returns what the load printed.
ConsoleOutput load_captured(kra::Document& document, const std::string& path);

}  // namespace kra_test

#endif
