#ifndef GODOT_BINDINGS_TAG_DB_H
#define GODOT_BINDINGS_TAG_DB_H

#include <cstddef>

namespace godot {

// Which type derives from which, by type tag.
class _TagDB {
public:
    // Records `base_type_tag` as the base of `type_tag`; nothing is
    // recorded when the two are equal. A later call for the same type
    // replaces its base.
    static void register_type(std::size_t type_tag, std::size_t base_type_tag);
};

}  // namespace godot

#endif
