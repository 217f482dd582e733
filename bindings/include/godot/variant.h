#ifndef GODOT_BINDINGS_VARIANT_H
#define GODOT_BINDINGS_VARIANT_H

#include <cstdint>

#include "godot/api.h"
#include "godot/string.h"
#include "godot/vector2.h"

namespace godot {

class Dictionary;
class PoolByteArray;
class PoolStringArray;

// An engine variant. Each Variant owns its engine value and destroys it.
class Variant {
public:
    Variant();  // nil
    Variant(bool value);
    Variant(int value);           // an engine int, sign-extended
    Variant(unsigned int value);  // an engine int, zero-extended
    Variant(const char* utf8);    // a String variant
    Variant(const String& value);
    Variant(const Vector2& value);
    Variant(const Dictionary& value);
    Variant(const PoolByteArray& value);
    Variant(const PoolStringArray& value);
    // A copy of a variant that the engine owns.
    explicit Variant(const godot_variant* engine_value);

    Variant(const Variant& other);
    Variant& operator=(const Variant& other);
    ~Variant();

    // The engine's conversion to an integer, cut to its low 32 bits.
    explicit operator int() const;
    // The engine's text of the value.
    explicit operator String() const;

    godot_variant_type get_type() const;

    const godot_variant* _raw() const { return &raw_; }

private:
    godot_variant raw_;
};

}  // namespace godot

#endif
