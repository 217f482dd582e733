/*
 * Holds the definitions of the engine function tables that the wrapper classes call through. All
 * of them start null; Godot::gdnative_init clears them and then sets those that the engine offers,
 * so no wrapper may be constructed before it has set `api`.
 */
#include "godot/api.h"

namespace godot {

const godot_gdnative_core_api_struct* api = nullptr;
const godot_gdnative_core_1_1_api_struct* core_1_1_api = nullptr;
const godot_gdnative_core_1_2_api_struct* core_1_2_api = nullptr;
const godot_gdnative_ext_nativescript_api_struct* nativescript_api = nullptr;
const godot_gdnative_ext_nativescript_1_1_api_struct* nativescript_1_1_api = nullptr;
const godot_gdnative_ext_pluginscript_api_struct* pluginscript_api = nullptr;
const godot_gdnative_ext_android_api_struct* android_api = nullptr;
const godot_gdnative_ext_arvr_api_struct* arvr_api = nullptr;
const godot_gdnative_ext_videodecoder_api_struct* videodecoder_api = nullptr;
const godot_gdnative_ext_net_api_struct* net_api = nullptr;
godot_object* gndlib = nullptr;

}  // namespace godot
