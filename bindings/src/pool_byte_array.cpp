/*
 * Wraps an engine byte array, with one engine value owned by each object. Bytes are changed by
 * taking a Write from write() and storing through its ptr().
 */
#include "godot/pool_byte_array.h"

namespace godot {

// Ends the write access, after which a pointer obtained from ptr() must no longer be used.
PoolByteArray::Write::~Write() {
    api->godot_pool_byte_array_write_access_destroy(access_);
}

uint8_t* PoolByteArray::Write::ptr() const {
    return api->godot_pool_byte_array_write_access_ptr(access_);
}

PoolByteArray::PoolByteArray() {
    api->godot_pool_byte_array_new(&raw_);
}

PoolByteArray::PoolByteArray(const PoolByteArray& other) {
    api->godot_pool_byte_array_new_copy(&raw_, &other.raw_);
}

PoolByteArray& PoolByteArray::operator=(const PoolByteArray& other) {
    // On self-assignment the destroy below would release the very value about to be copied.
    if (this != &other) {
        api->godot_pool_byte_array_destroy(&raw_);
        api->godot_pool_byte_array_new_copy(&raw_, &other.raw_);
    }
    return *this;
}

PoolByteArray::~PoolByteArray() {
    api->godot_pool_byte_array_destroy(&raw_);
}

void PoolByteArray::resize(int size) {
    api->godot_pool_byte_array_resize(&raw_, size);
}

int PoolByteArray::size() const {
    return api->godot_pool_byte_array_size(&raw_);
}

PoolByteArray::Write PoolByteArray::write() {
    return Write(api->godot_pool_byte_array_write(&raw_));
}

}  // namespace godot
