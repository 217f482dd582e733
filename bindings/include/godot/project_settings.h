#ifndef GODOT_BINDINGS_PROJECT_SETTINGS_H
#define GODOT_BINDINGS_PROJECT_SETTINGS_H

#include "godot/api.h"
#include "godot/string.h"

namespace godot {

// The engine singleton ProjectSettings.
class ProjectSettings {
public:
    // The wrapper of the engine singleton, made on first use.
    static ProjectSettings* get_singleton();

    // A resource ("res://") or user ("user://") path as an absolute
    // file-system path; any other path comes back unchanged.
    String globalize_path(const String& path) const;

    // Looks up the method binds; run by Godot::gdnative_init.
    static void _init_method_bindings();

private:
    godot_object* owner_ = nullptr;
};

}  // namespace godot

#endif
