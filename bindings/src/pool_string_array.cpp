/*
 * Wraps an engine string array; each object owns one engine value, made in its constructors and
 * released in its destructor.
 */
#include "godot/pool_string_array.h"

namespace godot {

PoolStringArray::PoolStringArray() {
    api->godot_pool_string_array_new(&raw_);
}

PoolStringArray::PoolStringArray(const PoolStringArray& other) {
    api->godot_pool_string_array_new_copy(&raw_, &other.raw_);
}

PoolStringArray& PoolStringArray::operator=(const PoolStringArray& other) {
    // Assignment destroys the old value before copying the new one, so assigning an array to
    // itself must be skipped or its source would be gone.
    if (this != &other) {
        api->godot_pool_string_array_destroy(&raw_);
        api->godot_pool_string_array_new_copy(&raw_, &other.raw_);
    }
    return *this;
}

PoolStringArray::~PoolStringArray() {
    api->godot_pool_string_array_destroy(&raw_);
}

void PoolStringArray::push_back(const String& value) {
    api->godot_pool_string_array_push_back(&raw_, value._raw());
}

int PoolStringArray::size() const {
    return api->godot_pool_string_array_size(&raw_);
}

}  // namespace godot
