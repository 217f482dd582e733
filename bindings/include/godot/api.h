#ifndef GODOT_BINDINGS_API_H
#define GODOT_BINDINGS_API_H

#include <gdnative_api_struct.gen.h>

namespace godot {

// The engine's function tables, taken from the initialisation options by
// Godot::gdnative_init. Null until then, and null for a table that the
// running engine does not offer.
extern const godot_gdnative_core_api_struct* api;
extern const godot_gdnative_core_1_1_api_struct* core_1_1_api;
extern const godot_gdnative_core_1_2_api_struct* core_1_2_api;
extern const godot_gdnative_ext_nativescript_api_struct* nativescript_api;
extern const godot_gdnative_ext_nativescript_1_1_api_struct* nativescript_1_1_api;
extern const godot_gdnative_ext_pluginscript_api_struct* pluginscript_api;
extern const godot_gdnative_ext_android_api_struct* android_api;
extern const godot_gdnative_ext_arvr_api_struct* arvr_api;
extern const godot_gdnative_ext_videodecoder_api_struct* videodecoder_api;
extern const godot_gdnative_ext_net_api_struct* net_api;

// The GDNativeLibrary object that loaded this library.
extern godot_object* gndlib;

}  // namespace godot

#endif
