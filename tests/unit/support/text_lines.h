#ifndef KRA_TEST_TEXT_LINES_H
#define KRA_TEST_TEXT_LINES_H

#include <string>
#include <vector>

namespace kra_test {

// The lines of console output, without their line feeds; a last line
// without line feed counts as a line too.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type begin = 0;
    while (begin < text.size()) {
        const auto end = text.find('\n', begin);
        if (end == std::string::npos) {
            lines.push_back(text.substr(begin));
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

inline bool starts_with(const std::string& text, const std::string& head)
{
    return text.compare(0, head.size(), head) == 0;
}

}  // namespace kra_test

#endif
