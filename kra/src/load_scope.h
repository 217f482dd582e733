#ifndef KRA_SRC_LOAD_SCOPE_H
#define KRA_SRC_LOAD_SCOPE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "entry_index.h"

namespace kra {

// What one Document::load shares with the layer imports below it, which
// the public signatures do not pass down: the load's limits and an index of
// the archive's entry names. The load opens a scope for the length of its
// layer walk; the imports find it through the archive handle they are
// given, on the same thread. An import outside a load finds none and is
// limited only by what each entry and tile stream allows.
class LoadScope {
public:
    // Layers one document may hold; the rest of maindoc.xml is left out.
    static constexpr std::size_t MAX_LAYERS = 10000;
    // What the paint layers of one load may take in all: the sizes their
    // archive entries declare, charged before they are read, and TILE_COST
    // bytes for every tile kept. Later paint layers stay without pixels.
    static constexpr uint64_t MAX_LAYER_BYTES = uint64_t{2} << 30;
    static constexpr uint64_t TILE_COST = 64;

    explicit LoadScope(void* archive);
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

    // The scope of the load that runs on this thread over `archive`, or null.
    static LoadScope* of(void* archive);

    // As unzLocateFile(archive, name, 1); the index is built on first use.
    int locate(const std::string& name);

    // Counts one more layer; false past MAX_LAYERS, with one warning a load.
    bool take_layer();

    // Charges `bytes` for the paint layer whose entry is `path`; false once
    // the load's layer bytes are spent, with one warning a load, and for
    // every paint layer after that.
    bool take_bytes(uint64_t bytes, const std::string& path);

private:
    void* archive_;
    LoadScope* outer_;
    std::unique_ptr<EntryIndex> index_;
    std::size_t layers_ = 0;
    bool layers_cut_ = false;
    uint64_t bytes_ = 0;
    bool bytes_spent_ = false;
};

}  // namespace kra

#endif
