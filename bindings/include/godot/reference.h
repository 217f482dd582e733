#ifndef GODOT_BINDINGS_REFERENCE_H
#define GODOT_BINDINGS_REFERENCE_H

#include <cstddef>

#include "godot/api.h"

namespace godot {

// Base of script classes derived from the engine's reference-counted
// object: the engine object an instance belongs to and the class's type tag,
// both set by the create function right after construction.
class Reference {
public:
    static constexpr const char* class_name = "Reference";

    // The engine's class tag of Reference, looked up at start-up.
    static void* _detail_class_tag;

    godot_object* _owner = nullptr;
    std::size_t _type_tag = 0;
};

}  // namespace godot

#endif
