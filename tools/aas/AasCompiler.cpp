#include "tools/aas/AasCompiler.h"

// The navigation types are not defined yet, so a run compiles no AAS file
// and ends normally.
void RunAAS_f(const axCmdArgs &) {}
