#ifndef KRA_TEST_JSON_H
#define KRA_TEST_JSON_H

#include <cstdint>
#include <string>
#include <vector>

namespace kra_test {

// Just enough JSON to read the fixtures' ground truth: objects keep their
// members in file order, numbers are kept as doubles (the fixtures hold
// integers well inside 2^53), strings are UTF-8.
class Json {
public:
    enum class Kind { NUL, BOOLEAN, NUMBER, STRING, ARRAY, OBJECT };

    struct Member;

    Kind kind = Kind::NUL;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<Member> members;

    // Throws std::runtime_error on malformed input.
    static Json parse(const std::string& source);

    bool is_null() const { return kind == Kind::NUL; }
    bool has(const std::string& key) const;

    // Member access; throws std::out_of_range when the key is missing or
    // the value is of another kind, so a test fails loudly instead of
    // comparing with a default.
    const Json& operator[](const std::string& key) const;
    const Json& operator[](std::size_t index) const;
    std::size_t size() const;

    int64_t as_int() const;
    bool as_bool() const;
    const std::string& as_string() const;
};

struct Json::Member {
    std::string key;
    Json value;
};

}  // namespace kra_test

#endif
