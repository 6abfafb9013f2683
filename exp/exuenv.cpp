// The process-wide state record of the export.
#include "exuenv.h"

exuenvd exuenv{};
