/*
 * Walks the raw text from one '<' to the next without building a tree, and stops at the first tag
 * whose count goes over the limit.
 */
#include "xml_guard.h"

#include <cstring>

namespace kra {

namespace {

bool starts_with(const char* text, const char* head)
{
    return std::strncmp(text, head, std::strlen(head)) == 0;
}

// Just past the first `marker` at or after `from`, or the end of the text.
const char* past(const char* from, const char* marker)
{
    const char* found = std::strstr(from, marker);
    return found ? found + std::strlen(marker) : from + std::strlen(from);
}

}  // namespace

bool has_crowded_element(const char* text, std::size_t limit)
{
    const char* p = text;
    while ((p = std::strchr(p, '<')) != nullptr) {
        if (starts_with(p, "<!--")) {
            // The search starts behind the four opening characters, so the dashes of "<!-->" are
            // not taken for the end marker.
            p = past(p + 4, "-->");
            continue;
        }
        if (starts_with(p, "<![CDATA[")) {
            p = past(p + 9, "]]>");
            continue;
        }
        if (p[1] == '!' || p[1] == '?') {
            p = past(p + 2, ">");
            continue;
        }
        std::size_t equals = 0;
        for (++p; *p != '\0' && *p != '>' && *p != '<'; ++p) {
            if (*p == '"' || *p == '\'') {
                const char* closing = std::strchr(p + 1, *p);
                if (!closing) {
                    return false;
                }
                // Going straight to the closing quote keeps '=', '<' and '>' inside a value from
                // being counted or ending the tag.
                p = closing;
            } else if (*p == '=' && ++equals > limit) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace kra
