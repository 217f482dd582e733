#ifndef GODOT_BINDINGS_DICTIONARY_H
#define GODOT_BINDINGS_DICTIONARY_H

#include "godot/api.h"
#include "godot/variant.h"

namespace godot {

// An engine dictionary. Copies share the same engine dictionary, as in the
// engine; the engine keeps keys in insertion order.
class Dictionary {
public:
    // One value slot inside the dictionary, to be assigned to.
    class Entry {
    public:
        Entry& operator=(const Variant& value);

    private:
        friend class Dictionary;
        explicit Entry(godot_variant* slot) : slot_(slot) {}
        godot_variant* slot_;
    };

    Dictionary();
    Dictionary(const Dictionary& other);
    Dictionary& operator=(const Dictionary& other);
    ~Dictionary();

    // The key's entry, added (as nil) when the key is new.
    Entry operator[](const Variant& key);

    const godot_dictionary* _raw() const { return &raw_; }

private:
    godot_dictionary raw_;
};

}  // namespace godot

#endif
