#ifndef KRA_VERBOSITY_H
#define KRA_VERBOSITY_H

#include "kra/api.h"

namespace kra {

// Process-wide diagnostic level: 1 at start. Errors and warnings print at
// every level; above 0 loading announces `maindoc.xml`; at 2 and above it
// adds a progress line and the document and layer dumps.
KRA_API extern int verbosity_level;

}  // namespace kra

#endif
