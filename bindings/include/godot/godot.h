#ifndef GODOT_BINDINGS_GODOT_H
#define GODOT_BINDINGS_GODOT_H

#include "godot/api.h"
#include "godot/string.h"

namespace godot {

// Start-up of the bindings and the engine's print facility.
class Godot {
public:
    // One line on the engine's output.
    static void print(const String& message);

    // Keeps the engine's tables and the library object, registers the
    // instance-binding callbacks and looks up the class tags and method
    // binds that the wrappers use. Reports a missing table through the
    // engine's version-mismatch callback.
    static void gdnative_init(godot_gdnative_init_options* options);
    // Nothing to undo: the engine owns everything that was registered.
    static void gdnative_terminate(godot_gdnative_terminate_options* options);
    // Keeps the NativeScript handle for the registration calls.
    static void nativescript_init(void* handle);

    // Whether gdnative_init found every table that registration needs.
    static bool _ready();
};

}  // namespace godot

#endif
