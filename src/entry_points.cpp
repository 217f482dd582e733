// The three functions the engine looks up by name when it loads the library.

#include "godot/api.h"
#include "godot/godot.h"
#include "godot/register.h"
#include "stratafold.h"

// C linkage keeps the function names unmangled and default visibility exports them; a lookup by
// name needs both.
#define STRATAFOLD_ENTRY_POINT extern "C" __attribute__((visibility("default"))) GDN_EXPORT

STRATAFOLD_ENTRY_POINT void godot_gdnative_init(godot_gdnative_init_options* options) {
    godot::Godot::gdnative_init(options);
}

STRATAFOLD_ENTRY_POINT void godot_gdnative_terminate(godot_gdnative_terminate_options* options) {
    godot::Godot::gdnative_terminate(options);
}

STRATAFOLD_ENTRY_POINT void godot_nativescript_init(void* handle) {
    godot::Godot::nativescript_init(handle);
    // The caller reaches this function through a C interface, which no exception may cross, so a
    // failed registration is only printed.
    try {
        godot::register_class<godot::Stratafold>();
    } catch (...) {
        godot::Godot::print("Error: Stratafold could not be registered");
    }
}
