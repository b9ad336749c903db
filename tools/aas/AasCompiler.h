#ifndef VORN3_TOOLS_AAS_AASCOMPILER_H
#define VORN3_TOOLS_AAS_AASCOMPILER_H

#include "lib/text/CmdArgs.h"

// The navigation compiler's command handler: options in arguments 1 to the
// last but one, the map name last.
void RunAAS_f(const axCmdArgs &args);

#endif
