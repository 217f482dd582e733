/*
 * Reaches the engine's ProjectSettings object through one shared wrapper, whose engine pointer is
 * looked up on first use and then cached.
 */
#include "godot/project_settings.h"

namespace godot {

namespace {

godot_method_bind* globalize_path_bind = nullptr;
ProjectSettings singleton;

}  // namespace

void ProjectSettings::_init_method_bindings() {
    globalize_path_bind = api->godot_method_bind_get_method("ProjectSettings", "globalize_path");
    // Drops the cached engine pointer, so the next get_singleton() asks the engine again.
    singleton = ProjectSettings();
}

ProjectSettings* ProjectSettings::get_singleton() {
    if (singleton.owner_ == nullptr && api != nullptr) {
        char name[] = "ProjectSettings";
        singleton.owner_ = api->godot_global_get_singleton(name);
    }
    return &singleton;
}

String ProjectSettings::globalize_path(const String& path) const {
    // Without the engine object or the method bind, the path comes back unconverted.
    if (owner_ == nullptr || globalize_path_bind == nullptr) {
        return path;
    }
    const void* arguments[] = {path._raw()};
    godot_string result;
    // The call assigns its return value to `result`, which must therefore already be a constructed
    // string.
    api->godot_string_new(&result);
    api->godot_method_bind_ptrcall(globalize_path_bind, owner_, arguments, &result);
    return String::_adopt(result);
}

}  // namespace godot
