/*
 * Connects scripts to one kra::Document per instance: load() fills it, and the two layer readers
 * export a single layer and turn it into a dictionary. _init() has to run before them, since it
 * creates the document they work on. A path is decoded strictly into wide characters on its way
 * in, while a UUID is looked up by its bytes as they are. Exceptions from loading or exporting end
 * in the catch blocks here, which print a line and let the readers return an empty dictionary.
 */
#include "stratafold.h"

#include <exception>
#include <string>

#include "godot/godot.h"
#include "godot/project_settings.h"
#include "godot/register.h"
#include "strict_utf8.h"

namespace godot {

namespace {

// Takes a long long so that a negative index and a layer count can both be printed through it.
String decimal(long long value) {
    return String(std::to_string(value).c_str());
}

String failure_text(const std::exception& failure) {
    return String(failure.what());
}

}  // namespace

void Stratafold::_register_methods() {
    register_method("load", &Stratafold::load);
    register_method("get_layer_data_at", &Stratafold::get_layer_data_at);
    register_method("get_layer_data_with_uuid", &Stratafold::get_layer_data_with_uuid);
    // The setter is passed before the getter; the one given for layer_count has an empty body.
    register_property("layer_count", &Stratafold::set_layer_count, &Stratafold::get_layer_count, 0,
                      GODOT_METHOD_RPC_MODE_DISABLED, GODOT_PROPERTY_USAGE_DEFAULT,
                      GODOT_PROPERTY_HINT_NONE, String(""));
    register_property("verbosity_level", &Stratafold::set_verbosity_level,
                      &Stratafold::get_verbosity_level, 0, GODOT_METHOD_RPC_MODE_DISABLED,
                      GODOT_PROPERTY_USAGE_DEFAULT, GODOT_PROPERTY_HINT_NONE, String(""));
}

void Stratafold::_init() {
    document = std::make_unique<kra::Document>();
}

void Stratafold::load(const String& path) {
    try {
        const String file_path =
            ProjectSettings::get_singleton()->globalize_path(path.strip_edges(true, true));
        // Declared outside the block so that the decoded path outlives the narrow string, which is
        // needed only for the decoding.
        std::optional<std::wstring> wide;
        {
            const CStringOwner utf8(file_path.alloc_c_string());
            if (!utf8) {
                Godot::print("Error: Out of memory while reading the path '" + file_path + "'");
                return;
            }
            wide = stratafold::decode_utf8_strictly(utf8.get());
        }
        // No value means that the decoder refused the bytes. Returning here keeps the document's
        // present contents, as the library is called only with a fully decoded path.
        if (!wide) {
            Godot::print("Error: The path '" + file_path +
                         "' is not valid UTF-8; nothing was loaded");
            return;
        }
        document->load(*wide);
    } catch (const std::exception& failure) {
        // Names the path as the script gave it, because file_path is local to the try block.
        Godot::print("Error: Loading '" + path + "' failed: " + failure_text(failure));
    } catch (...) {
        Godot::print("Error: Loading '" + path + "' failed");
    }
}

Dictionary Stratafold::get_layer_data_at(int32_t index) {
    try {
        const std::size_t count = document->layers.size();
        // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
        // With no layers the count is 0, so index 0 is refused as well.
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            Godot::print("Error: Index " + decimal(index) + " is out of range, should be between 0 and " +
                         decimal(static_cast<long long>(count)));
            return Dictionary();
        }
        return _get_layer_data(document->get_exported_layer_at(index));
    } catch (const std::exception& failure) {
        Godot::print("Error: Reading the layer at index " + decimal(index) +
                     " failed: " + failure_text(failure));
    } catch (...) {
        Godot::print("Error: Reading the layer at index " + decimal(index) + " failed");
    }
    // Reached only after one of the handlers above has printed its message.
    return Dictionary();
}

Dictionary Stratafold::get_layer_data_with_uuid(const String& uuid) {
    try {
        std::string key;
        {
            const CStringOwner utf8(uuid.alloc_c_string());
            if (!utf8) {
                Godot::print("Error: Out of memory while reading the UUID '" + uuid + "'");
                return Dictionary();
            }
            // Copies the bytes up to the first zero byte, so the key stays valid after the block
            // ends. The null check above must come first, as a std::string cannot be built from a
            // null pointer.
            key = utf8.get();
        }
        return _get_layer_data(document->get_exported_layer_with_uuid(key));
    } catch (const std::exception& failure) {
        Godot::print("Error: Reading the layer with UUID '" + uuid +
                     "' failed: " + failure_text(failure));
    } catch (...) {
        Godot::print("Error: Reading the layer with UUID '" + uuid + "' failed");
    }
    return Dictionary();
}

int32_t Stratafold::get_layer_count() const {
    return static_cast<int32_t>(document->layers.size());
}

void Stratafold::set_layer_count(int32_t) {}

int32_t Stratafold::get_verbosity_level() const {
    return kra::verbosity_level;
}

void Stratafold::set_verbosity_level(int32_t level) {
    kra::verbosity_level = level;
}

}  // namespace godot
