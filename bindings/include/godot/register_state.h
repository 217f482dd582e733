#ifndef GODOT_BINDINGS_REGISTER_STATE_H
#define GODOT_BINDINGS_REGISTER_STATE_H

namespace godot {

// What the engine handed over for registration.
struct _RegisterState {
    // Passed back unchanged as the first argument of every registration call.
    static void* nativescript_handle;
    // Index under which the engine keeps our instance-binding callbacks.
    static int language_index;
};

}  // namespace godot

#endif
