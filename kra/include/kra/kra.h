#ifndef KRA_KRA_H
#define KRA_KRA_H

// The document library's whole public interface.
#include "kra/archive_entry.h"
#include "kra/color_space.h"
#include "kra/document.h"
#include "kra/exported_layer.h"
#include "kra/layer.h"
#include "kra/layer_data.h"
#include "kra/layer_type.h"
#include "kra/tile.h"
#include "kra/verbosity.h"

#endif
