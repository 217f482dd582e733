#ifndef KRA_SRC_LAYER_LIST_H
#define KRA_SRC_LAYER_LIST_H

#include <memory>
#include <string>
#include <vector>

#include "kra/layer.h"

namespace kra {

// Appends the layers of `parent`'s first "layers" child to `into`, in
// document order: paint and group layers become layers (a group with its
// whole subtree), other items are passed over, and the first node that is
// not an element ends the list. Each layer is dumped after its import when
// the verbosity level is above 1.
void read_layer_list(const tinyxml2::XMLElement* parent, const std::string& document_name,
                     void*& archive, std::vector<std::unique_ptr<Layer>>& into);

}  // namespace kra

#endif
