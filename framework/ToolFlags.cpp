// The tool flags of the command line.
#include "framework/Common.h"

// The tools the command line asked for. On its own, so that code that only
// reads the flags (the declaration kinds) needs nothing else of the common object.
int32_t com_toolFlags = 0;
