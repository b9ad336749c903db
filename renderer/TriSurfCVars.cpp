// The stack bound of large temporary buffers.
#include "renderer/TriSurfCVars.h"

#include "lib/core/WorkMemory.h"

axCVar AOS4_maxAllocStackMemory("AOS4_maxAllocStackMemory", "262144",
	CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE,
	"Control allocate temporary memory when load model data on AmigaOS4");
