#ifndef GODOT_BINDINGS_VECTOR2_H
#define GODOT_BINDINGS_VECTOR2_H

namespace godot {

// Two 32-bit floats, turned into the engine's vector only inside a Variant.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace godot

#endif
