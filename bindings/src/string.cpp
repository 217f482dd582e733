/*
 * Implements String on top of the engine's string functions. Functions that return a new engine
 * string pass it through _adopt, which takes over the reference without adding one; copying it
 * instead would leave the original reference unreleased.
 */
#include "godot/string.h"

#include <cstring>

namespace godot {

String::String() {
    api->godot_string_new(&raw_);
}

String::String(const char* utf8) : raw_(api->godot_string_chars_to_utf8(utf8 ? utf8 : "")) {}

String::String(const String& other) {
    api->godot_string_new_copy(&raw_, &other.raw_);
}

// The tag keeps this constructor from being chosen for an ordinary conversion.
String::String(godot_string raw, AdoptTag) : raw_(raw) {}

String& String::operator=(const String& other) {
    if (this != &other) {
        api->godot_string_destroy(&raw_);
        api->godot_string_new_copy(&raw_, &other.raw_);
    }
    return *this;
}

String::~String() {
    api->godot_string_destroy(&raw_);
}

String String::_adopt(godot_string raw) {
    return String(raw, AdoptTag{});
}

String String::operator+(const String& other) const {
    return _adopt(api->godot_string_operator_plus(&raw_, &other.raw_));
}

// Lets a plain C string stand on the left, where the member operator cannot apply.
String operator+(const char* left, const String& right) {
    return String(left) + right;
}

String String::strip_edges(bool left, bool right) const {
    return _adopt(api->godot_string_strip_edges(&raw_, left, right));
}

char* String::alloc_c_string() const {
    godot_char_string utf8 = api->godot_string_utf8(&raw_);
    const godot_int length = api->godot_char_string_length(&utf8);
    const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
    // The bound keeps size + 1 within an int: the largest accepted size, 2147483646, asks for
    // 2147483647 bytes. A text of 3 bytes takes a block of 4, with the NUL at index 3.
    char* block = size < 0x7fffffff ? static_cast<char*>(api->godot_alloc(static_cast<int>(size + 1)))
                                    : nullptr;
    if (block != nullptr) {
        if (size > 0) {
            std::memcpy(block, api->godot_char_string_get_data(&utf8), size);
        }
        block[size] = '\0';
    }
    // The engine's UTF-8 buffer owns the bytes copied above, so it is released only after the
    // copy, and also when no block was obtained.
    api->godot_char_string_destroy(&utf8);
    return block;
}

void GodotFree::operator()(char* block) const {
    api->godot_free(block);
}

}  // namespace godot
