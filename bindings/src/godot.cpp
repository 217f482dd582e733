/*
 * Connects the bindings to the engine when the library is loaded. gdnative_init drops any earlier
 * tables, collects the new ones from the engine's linked lists and extension array, and reports
 * the required ones that are absent. Only when _ready() holds does it go on to register the
 * instance binding, the class tags and the method bindings, since those steps call through the
 * tables. nativescript_init separately stores the handle used for later registration calls.
 */
#include "godot/godot.h"

#include "godot/project_settings.h"
#include "godot/reference.h"
#include "godot/register_state.h"
#include "godot/tag_db.h"

namespace godot {

void* _RegisterState::nativescript_handle = nullptr;
// Stays -1 until gdnative_init gets an index from the engine, which happens only when _ready()
// holds.
int _RegisterState::language_index = -1;
void* Reference::_detail_class_tag = nullptr;

namespace {

// Both numbers must match exactly: a 1.2 table does not count as 1.1, so each version is looked up
// on its own.
bool is_version(const godot_gdnative_api_struct* table, unsigned int major, unsigned int minor) {
    return table->version.major == major && table->version.minor == minor;
}

// The cast relies on every engine table starting with the same type, version and next fields;
// callers check the type or version before they choose `Table`.
template <class Table>
const Table* as_table(const godot_gdnative_api_struct* table) {
    return reinterpret_cast<const Table*>(table);
}

void keep_core_tables(const godot_gdnative_core_api_struct* core) {
    // The head of the chain is already kept as `api`, so the walk starts at its successor.
    // Versions other than 1.1 and 1.2 are passed over.
    for (const godot_gdnative_api_struct* table = core->next; table != nullptr; table = table->next) {
        if (is_version(table, 1, 1)) {
            core_1_1_api = as_table<godot_gdnative_core_1_1_api_struct>(table);
        } else if (is_version(table, 1, 2)) {
            core_1_2_api = as_table<godot_gdnative_core_1_2_api_struct>(table);
        }
    }
}

void keep_nativescript_tables(const godot_gdnative_api_struct* nativescript) {
    // The head is kept as the base table without a version check; only the later tables in its
    // chain are compared.
    nativescript_api = as_table<godot_gdnative_ext_nativescript_api_struct>(nativescript);
    for (const godot_gdnative_api_struct* table = nativescript->next; table != nullptr;
         table = table->next) {
        if (is_version(table, 1, 1)) {
            nativescript_1_1_api = as_table<godot_gdnative_ext_nativescript_1_1_api_struct>(table);
        }
    }
}

void keep_extension_tables(const godot_gdnative_core_api_struct* core) {
    for (unsigned int i = 0; i < core->num_extensions; ++i) {
        const godot_gdnative_api_struct* table = core->extensions[i];
        // A null element is skipped before its type is read.
        if (table == nullptr) {
            continue;
        }
        switch (table->type) {
            case GDNATIVE_EXT_NATIVESCRIPT:
                keep_nativescript_tables(table);
                break;
            case GDNATIVE_EXT_PLUGINSCRIPT:
                pluginscript_api = as_table<godot_gdnative_ext_pluginscript_api_struct>(table);
                break;
            case GDNATIVE_EXT_ANDROID:
                android_api = as_table<godot_gdnative_ext_android_api_struct>(table);
                break;
            case GDNATIVE_EXT_ARVR:
                arvr_api = as_table<godot_gdnative_ext_arvr_api_struct>(table);
                break;
            case GDNATIVE_EXT_VIDEODECODER:
                videodecoder_api = as_table<godot_gdnative_ext_videodecoder_api_struct>(table);
                break;
            case GDNATIVE_EXT_NET:
                net_api = as_table<godot_gdnative_ext_net_api_struct>(table);
                break;
            // Extension types the bindings have no pointer for are ignored.
            default:
                break;
        }
    }
}

void forget_tables() {
    api = nullptr;
    core_1_1_api = nullptr;
    core_1_2_api = nullptr;
    nativescript_api = nullptr;
    nativescript_1_1_api = nullptr;
    pluginscript_api = nullptr;
    android_api = nullptr;
    arvr_api = nullptr;
    videodecoder_api = nullptr;
    net_api = nullptr;
    gndlib = nullptr;
}

void report_missing(const godot_gdnative_init_options* options, const char* what,
                    unsigned int major, unsigned int minor) {
    // The callback is optional. The closing {0, 0} stands in the place of the version found, as no
    // matching table exists to take one from.
    if (options->report_version_mismatch != nullptr) {
        options->report_version_mismatch(options->gd_native_library, what, {major, minor}, {0, 0});
    }
}

// Calls through both `api` and `core_1_2_api`, so it may run only after _ready() has returned
// true. The temporary engine name is needed just for the lookup and is destroyed before the tag is
// returned.
void* class_tag(const char* class_name) {
    godot_string_name name;
    api->godot_string_name_new_data(&name, class_name);
    void* tag = core_1_2_api->godot_get_class_tag(&name);
    api->godot_string_name_destroy(&name);
    return tag;
}

// The bindings keep no wrapper objects of their own for engine objects:
// the binding data of an engine object is the object itself, so there is
// nothing to allocate, free or count.
GDCALLINGCONV void* alloc_instance_binding(void*, const void*, godot_object* object) {
    return object;
}

GDCALLINGCONV void free_instance_binding(void*, void*) {}

}  // namespace

void Godot::print(const String& message) {
    if (api != nullptr) {
        api->godot_print(message._raw());
    }
}

void Godot::gdnative_init(godot_gdnative_init_options* options) {
    // Clearing first means that a repeated or failed initialisation cannot leave pointers from an
    // earlier one, even when the options are null.
    forget_tables();
    if (options == nullptr || options->api_struct == nullptr) {
        return;
    }
    api = options->api_struct;
    gndlib = options->gd_native_library;
    keep_core_tables(api);
    keep_extension_tables(api);
    if (core_1_2_api == nullptr) {
        report_missing(options, "GDNative core", 1, 2);
    }
    // One report covers both pointers: a missing base table and a missing 1.1 table are each
    // announced as NativeScript 1.1.
    if (nativescript_api == nullptr || nativescript_1_1_api == nullptr) {
        report_missing(options, "NativeScript", 1, 1);
    }
    if (!_ready()) {
        return;
    }

    // Value-initialisation leaves the members not assigned below null.
    godot_instance_binding_functions binding_functions = {};
    binding_functions.alloc_instance_binding_data = &alloc_instance_binding;
    binding_functions.free_instance_binding_data = &free_instance_binding;
    _RegisterState::language_index =
        nativescript_1_1_api->godot_nativescript_register_instance_binding_data_functions(
            binding_functions);

    // Object is the common base here, so its tag is fetched first. If a class tag equals it, for
    // example because both are null, register_type records nothing.
    void* object_tag = class_tag("Object");
    Reference::_detail_class_tag = class_tag(Reference::class_name);
    _TagDB::register_type(reinterpret_cast<std::size_t>(Reference::_detail_class_tag),
                          reinterpret_cast<std::size_t>(object_tag));
    _TagDB::register_type(reinterpret_cast<std::size_t>(class_tag("ProjectSettings")),
                          reinterpret_cast<std::size_t>(object_tag));
    // Looks up method binds through `api` and resets the cached singleton, so it has to follow the
    // table setup.
    ProjectSettings::_init_method_bindings();
}

// The tables stay set, so wrapper destructors that run after this call still find `api` non-null.
void Godot::gdnative_terminate(godot_gdnative_terminate_options*) {}

void Godot::nativescript_init(void* handle) {
    _RegisterState::nativescript_handle = handle;
}

// Tests just the four tables that initialisation depends on; the pluginscript, Android, ARVR,
// video decoder and net tables may be null.
bool Godot::_ready() {
    return api != nullptr && core_1_2_api != nullptr && nativescript_api != nullptr &&
           nativescript_1_1_api != nullptr;
}

}  // namespace godot
