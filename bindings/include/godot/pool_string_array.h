#ifndef GODOT_BINDINGS_POOL_STRING_ARRAY_H
#define GODOT_BINDINGS_POOL_STRING_ARRAY_H

#include "godot/api.h"
#include "godot/string.h"

namespace godot {

// An engine string array (copy-on-write, shared by the engine).
class PoolStringArray {
public:
    PoolStringArray();
    PoolStringArray(const PoolStringArray& other);
    PoolStringArray& operator=(const PoolStringArray& other);
    ~PoolStringArray();

    void push_back(const String& value);
    int size() const;

    const godot_pool_string_array* _raw() const { return &raw_; }

private:
    godot_pool_string_array raw_;
};

}  // namespace godot

#endif
