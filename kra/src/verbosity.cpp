#include "kra/verbosity.h"

namespace kra {

int verbosity_level = 1;

}  // namespace kra
