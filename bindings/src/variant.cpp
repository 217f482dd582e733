/*
 * Converts C++ values to engine variants and back. Each constructor builds `raw_` with the engine
 * function for its type, and the destructor releases it.
 */
#include "godot/variant.h"

#include "godot/dictionary.h"
#include "godot/pool_byte_array.h"
#include "godot/pool_string_array.h"

namespace godot {

Variant::Variant() {
    api->godot_variant_new_nil(&raw_);
}

Variant::Variant(bool value) {
    api->godot_variant_new_bool(&raw_, value);
}

Variant::Variant(int value) {
    api->godot_variant_new_int(&raw_, value);
}

// Kept apart from the int constructor so that 4294967295 stays that value, whereas -1 passed as an
// int stays -1.
Variant::Variant(unsigned int value) {
    api->godot_variant_new_uint(&raw_, value);
}

// Without this overload a string literal would pick the bool constructor, because pointer to bool
// is a built-in conversion and beats one through String.
Variant::Variant(const char* utf8) : Variant(String(utf8)) {}

Variant::Variant(const String& value) {
    api->godot_variant_new_string(&raw_, value._raw());
}

Variant::Variant(const Vector2& value) {
    // The engine vector is only a local carrier for the two floats.
    godot_vector2 vector;
    api->godot_vector2_new(&vector, value.x, value.y);
    api->godot_variant_new_vector2(&raw_, &vector);
}

Variant::Variant(const Dictionary& value) {
    api->godot_variant_new_dictionary(&raw_, value._raw());
}

Variant::Variant(const PoolByteArray& value) {
    api->godot_variant_new_pool_byte_array(&raw_, value._raw());
}

Variant::Variant(const PoolStringArray& value) {
    api->godot_variant_new_pool_string_array(&raw_, value._raw());
}

Variant::Variant(const godot_variant* engine_value) {
    api->godot_variant_new_copy(&raw_, engine_value);
}

Variant::Variant(const Variant& other) {
    api->godot_variant_new_copy(&raw_, &other.raw_);
}

Variant& Variant::operator=(const Variant& other) {
    // Destroying first would lose the source if both sides were the same object.
    if (this != &other) {
        api->godot_variant_destroy(&raw_);
        api->godot_variant_new_copy(&raw_, &other.raw_);
    }
    return *this;
}

Variant::~Variant() {
    api->godot_variant_destroy(&raw_);
}

Variant::operator int() const {
    const int64_t value = api->godot_variant_as_int(&raw_);
    // Going through unsigned types keeps the low 32 bits: 4294967301 becomes 5, and 4294967295
    // becomes -1.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

Variant::operator String() const {
    // The engine returns a string that the caller owns, so it is adopted, not copied.
    return String::_adopt(api->godot_variant_as_string(&raw_));
}

godot_variant_type Variant::get_type() const {
    return api->godot_variant_get_type(&raw_);
}

}  // namespace godot
