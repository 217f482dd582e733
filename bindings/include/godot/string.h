#ifndef GODOT_BINDINGS_STRING_H
#define GODOT_BINDINGS_STRING_H

#include <memory>

#include "godot/api.h"

namespace godot {

// An engine string (copy-on-write, shared by the engine). Every String owns
// one reference to its engine value and releases it when destroyed.
class String {
public:
    String();
    String(const char* utf8);  // implicit, like a string literal
    String(const String& other);
    String& operator=(const String& other);
    ~String();

    String operator+(const String& other) const;
    String strip_edges(bool left = true, bool right = true) const;

    // The UTF-8 text with a closing NUL, in a block from godot_alloc that
    // the caller releases with godot_free (see CStringOwner). Null when the
    // engine cannot allocate the block.
    char* alloc_c_string() const;

    const godot_string* _raw() const { return &raw_; }
    // Takes over an engine string that the caller owns.
    static String _adopt(godot_string raw);

private:
    struct AdoptTag {};
    String(godot_string raw, AdoptTag);

    godot_string raw_;
};

String operator+(const char* left, const String& right);

// Releases a block from String::alloc_c_string through godot_free.
struct GodotFree {
    void operator()(char* block) const;
};
using CStringOwner = std::unique_ptr<char, GodotFree>;

}  // namespace godot

#endif
