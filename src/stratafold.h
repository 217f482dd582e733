#ifndef STRATAFOLD_STRATAFOLD_H
#define STRATAFOLD_STRATAFOLD_H

#include <cstdint>
#include <memory>

#include <kra/kra.h>

#include "godot/dictionary.h"
#include "godot/reference.h"
#include "godot/string.h"

namespace godot {

// The script class: one document per instance, loaded from a script path,
// handing out its layers as dictionaries. No method lets an exception
// out or raises a script error; failures are reported as "Error: " lines on
// the engine's output.
class Stratafold : public Reference {
public:
    static constexpr const char* class_name = "Stratafold";

    Stratafold() = default;
    Stratafold(const Stratafold&) = delete;
    Stratafold& operator=(const Stratafold&) = delete;
    ~Stratafold() = default;

    static void _register_methods();
    void _init();

    // Strips blanks from both ends, turns a resource or user path into a
    // file-system path and refills the document. A failed load leaves the
    // document as it was.
    void load(const String& path);
    // A top-level layer; an empty dictionary for an index out of range.
    Dictionary get_layer_data_at(int32_t index);
    // A layer at any depth; a blank paint layer when no layer has the UUID.
    Dictionary get_layer_data_with_uuid(const String& uuid);

    // The number of top-level layers; writes are ignored.
    int32_t get_layer_count() const;
    void set_layer_count(int32_t count);
    // The process-wide diagnostic level of the document library.
    int32_t get_verbosity_level() const;
    void set_verbosity_level(int32_t level);

    // The layer dictionary of an exported record (never null).
    static Dictionary _get_layer_data(const std::unique_ptr<kra::ExportedLayer>& layer);

private:
    std::unique_ptr<kra::Document> document;
};

}  // namespace godot

#endif
