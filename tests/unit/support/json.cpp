/*
 * Parses JSON text by recursive descent and gives tests checked access to the result. Json::parse
 * runs a Parser once over the text; parse_value picks a branch from the first character that is
 * not blank and calls itself for members and items, while one shared offset moves forward. Syntax
 * errors throw std::runtime_error with that offset, the accessors std::out_of_range. The tree
 * holds its own copies of keys and strings, so the source may go once parsing is done.
 */
#include "support/json.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace kra_test {

namespace {

// Keeps a reference to the source, which must outlive the parser. The offset is never reset, so
// one parser reads one document.
class Parser {
public:
    explicit Parser(const std::string& source) : source_(source) {}

    Json parse_document()
    {
        Json value = parse_value();
        skip_blanks();
        // Only blanks may follow the value: "1 2" stops at offset 2 and fails.
        if (position_ != source_.size()) {
            fail("trailing characters");
        }
        return value;
    }

private:
    const std::string& source_;
    std::size_t position_ = 0;

    [[noreturn]] void fail(const char* what) const
    {
        throw std::runtime_error(std::string("JSON: ") + what + " at offset " +
                                 std::to_string(position_));
    }

    void skip_blanks()
    {
        while (position_ < source_.size() &&
               (source_[position_] == ' ' || source_[position_] == '\n' ||
                source_[position_] == '\r' || source_[position_] == '\t')) {
            ++position_;
        }
    }

    // Skips blanks first and leaves the returned character unconsumed, which is what lets blanks
    // stand between tokens. At the end of the source it throws, so callers need no check of their
    // own.
    char peek()
    {
        skip_blanks();
        if (position_ >= source_.size()) {
            fail("unexpected end");
        }
        return source_[position_];
    }

    void expect(char c)
    {
        if (peek() != c) {
            fail("unexpected character");
        }
        ++position_;
    }

    // Moves the offset only on a match, so words can be tried one after another. When fewer
    // characters are left than the word has, compare sees a shorter text and there is no match.
    bool take_word(const char* word)
    {
        const std::string w(word);
        if (source_.compare(position_, w.size(), w) == 0) {
            position_ += w.size();
            return true;
        }
        return false;
    }

    Json parse_value()
    {
        Json value;
        const char c = peek();
        if (c == '{') {
            value.kind = Json::Kind::OBJECT;
            ++position_;
            // The empty object is settled here because the loop below starts by demanding a key;
            // for the same reason a comma right before the closing brace fails.
            if (peek() == '}') {
                ++position_;
                return value;
            }
            for (;;) {
                Json::Member member;
                member.key = parse_string();
                expect(':');
                member.value = parse_value();
                // Duplicate keys are all kept, and a lookup by key finds the first.
                value.members.push_back(std::move(member));
                if (peek() == ',') {
                    ++position_;
                    continue;
                }
                expect('}');
                return value;
            }
        }
        if (c == '[') {
            value.kind = Json::Kind::ARRAY;
            ++position_;
            if (peek() == ']') {
                ++position_;
                return value;
            }
            for (;;) {
                value.items.push_back(parse_value());
                if (peek() == ',') {
                    ++position_;
                    continue;
                }
                expect(']');
                return value;
            }
        }
        if (c == '"') {
            value.kind = Json::Kind::STRING;
            value.text = parse_string();
            return value;
        }
        if (take_word("true")) {
            value.kind = Json::Kind::BOOLEAN;
            value.boolean = true;
            return value;
        }
        if (take_word("false")) {
            value.kind = Json::Kind::BOOLEAN;
            return value;
        }
        // A new Json already has kind NUL, so null needs no assignment.
        if (take_word("null")) {
            return value;
        }
        const char* begin = source_.c_str() + position_;
        char* end = nullptr;
        value.kind = Json::Kind::NUMBER;
        // strtod finds the end of the number itself: for "12," it stops two characters on and the
        // offset moves by 2. If it does not move at all, no value starts here.
        value.number = std::strtod(begin, &end);
        if (end == begin) {
            fail("unexpected character");
        }
        position_ += static_cast<std::size_t>(end - begin);
        return value;
    }

    // Expects the offset just past the "u". The conversion must use up all four characters: "12G4"
    // stops after two and fails.
    unsigned parse_hex4()
    {
        if (position_ + 4 > source_.size()) {
            fail("short \\u escape");
        }
        const std::string digits = source_.substr(position_, 4);
        char* end = nullptr;
        const unsigned long code = std::strtoul(digits.c_str(), &end, 16);
        if (end != digits.c_str() + 4) {
            fail("bad \\u escape");
        }
        position_ += 4;
        return static_cast<unsigned>(code);
    }

    // The size of the code point decides the number of bytes: 0xE9 takes two, 0xC0 | 3 = 0xC3 and
    // 0x80 | 0x29 = 0xA9.
    static void append_utf8(std::string& out, unsigned code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string parse_string()
    {
        expect('"');
        std::string out;
        for (;;) {
            // Past the opening quote the source is read directly and not through peek, since
            // blanks inside a string belong to it.
            if (position_ >= source_.size()) {
                fail("unterminated string");
            }
            const char c = source_[position_++];
            if (c == '"') {
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (position_ >= source_.size()) {
                fail("unterminated escape");
            }
            const char e = source_[position_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned code = parse_hex4();
                if (code >= 0xD800 && code < 0xDC00 && take_word("\\u")) {
                    const unsigned low = parse_hex4();
                    // Each half of a surrogate pair carries ten bits: D83D and DE00 give 0x10000 +
                    // (0x3D << 10) + 0x200 = 0x1F600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                append_utf8(out, code);
                break;
            }
            default: fail("unknown escape");
            }
        }
    }
};

}  // namespace

Json Json::parse(const std::string& source)
{
    return Parser(source).parse_document();
}

bool Json::has(const std::string& key) const
{
    for (const Member& member : members) {
        if (member.key == key) {
            return true;
        }
    }
    return false;
}

// The returned reference points into this object, so it must not outlive it; a chain of lookups on
// a temporary parse result ends with that statement.
const Json& Json::operator[](const std::string& key) const
{
    if (kind != Kind::OBJECT) {
        throw std::out_of_range("JSON: not an object, looking for " + key);
    }
    for (const Member& member : members) {
        if (member.key == key) {
            return member.value;
        }
    }
    throw std::out_of_range("JSON: no member " + key);
}

const Json& Json::operator[](std::size_t index) const
{
    // The kind is tested as well because items is empty for other kinds, and the message then
    // covers both cases.
    if (kind != Kind::ARRAY || index >= items.size()) {
        throw std::out_of_range("JSON: no item " + std::to_string(index));
    }
    return items[index];
}

std::size_t Json::size() const
{
    if (kind != Kind::ARRAY) {
        throw std::out_of_range("JSON: not an array");
    }
    return items.size();
}

int64_t Json::as_int() const
{
    // Numbers are doubles, so the value decides and not the spelling: 2.0 and 2e0 pass as 2, while
    // 2.5 throws.
    if (kind != Kind::NUMBER || std::floor(number) != number) {
        throw std::out_of_range("JSON: not an integer");
    }
    return static_cast<int64_t>(number);
}

bool Json::as_bool() const
{
    if (kind != Kind::BOOLEAN) {
        throw std::out_of_range("JSON: not a boolean");
    }
    return boolean;
}

const std::string& Json::as_string() const
{
    if (kind != Kind::STRING) {
        throw std::out_of_range("JSON: not a string");
    }
    return text;
}

}  // namespace kra_test
