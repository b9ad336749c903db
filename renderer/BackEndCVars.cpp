/*
 * Defines two integer settings, one read while materials parse, one when registers are fetched.
 */
#include "renderer/BackEndCVars.h"

axCVar r_noLight("r_noLight", "0", CVAR_RENDERER | CVAR_INTEGER, "lighting disable hack");
axCVar r_useConstantMaterials("r_useConstantMaterials", "1", CVAR_RENDERER | CVAR_INTEGER,
	"use pre-calculated material registers if possible");
