#ifndef GODOT_BINDINGS_POOL_BYTE_ARRAY_H
#define GODOT_BINDINGS_POOL_BYTE_ARRAY_H

#include <cstdint>

#include "godot/api.h"

namespace godot {

// An engine byte array (copy-on-write, shared by the engine).
class PoolByteArray {
public:
    // Write access to the bytes; the pointer stays valid while it lives.
    class Write {
    public:
        Write(const Write&) = delete;
        Write& operator=(const Write&) = delete;
        ~Write();
        uint8_t* ptr() const;

    private:
        friend class PoolByteArray;
        explicit Write(godot_pool_byte_array_write_access* access) : access_(access) {}
        godot_pool_byte_array_write_access* access_;
    };

    PoolByteArray();
    PoolByteArray(const PoolByteArray& other);
    PoolByteArray& operator=(const PoolByteArray& other);
    ~PoolByteArray();

    // Bytes added by growing hold whatever the engine's resize gives.
    void resize(int size);
    int size() const;
    Write write();

    const godot_pool_byte_array* _raw() const { return &raw_; }

private:
    godot_pool_byte_array raw_;
};

}  // namespace godot

#endif
