/*
 * Wraps an engine dictionary whose value is created, copied and destroyed through `api`. Indexing
 * returns an Entry that points at the engine's slot for the key, and assigning to it writes there.
 */
#include "godot/dictionary.h"

namespace godot {

Dictionary::Entry& Dictionary::Entry::operator=(const Variant& value) {
    // The slot holds a live variant, which has to be destroyed before a new one is constructed
    // over it.
    api->godot_variant_destroy(slot_);
    api->godot_variant_new_copy(slot_, value._raw());
    return *this;
}

Dictionary::Dictionary() {
    api->godot_dictionary_new(&raw_);
}

Dictionary::Dictionary(const Dictionary& other) {
    api->godot_dictionary_new_copy(&raw_, &other.raw_);
}

Dictionary& Dictionary::operator=(const Dictionary& other) {
    if (this != &other) {
        api->godot_dictionary_destroy(&raw_);
        api->godot_dictionary_new_copy(&raw_, &other.raw_);
    }
    return *this;
}

Dictionary::~Dictionary() {
    api->godot_dictionary_destroy(&raw_);
}

Dictionary::Entry Dictionary::operator[](const Variant& key) {
    return Entry(api->godot_dictionary_operator_index(&raw_, key._raw()));
}

}  // namespace godot
