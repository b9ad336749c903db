#include "renderer/shadow/ShadowCVars.h"

axCVar r_shadows("r_shadows", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC | CVAR_ARCHIVE, "enable shadows");
axCVar r_useTurboShadow("r_useTurboShadow", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"use the infinite projection with W technique for dynamic shadows");
axCVar r_useShadowProjectedCull("r_useShadowProjectedCull", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"discard triangles outside light volume before shadowing");
