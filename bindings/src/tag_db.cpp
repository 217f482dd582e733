#include "godot/tag_db.h"

#include <array>

namespace godot {

namespace {

struct TypeEntry {
    std::size_t type_tag;
    std::size_t base_type_tag;
};

// A handful of types take part (the engine classes the bindings wrap and
// the script classes), so a small fixed table is enough; it needs no
// initialisation at load time.
std::array<TypeEntry, 32> entries;
std::size_t entry_count = 0;

}  // namespace

void _TagDB::register_type(std::size_t type_tag, std::size_t base_type_tag) {
    if (type_tag == base_type_tag) {
        return;
    }
    for (std::size_t i = 0; i < entry_count; ++i) {
        if (entries[i].type_tag == type_tag) {
            entries[i].base_type_tag = base_type_tag;
            return;
        }
    }
    if (entry_count < entries.size()) {
        entries[entry_count++] = TypeEntry{type_tag, base_type_tag};
    }
}

}  // namespace godot
