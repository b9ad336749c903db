#include "renderer/RenderCVars.h"

#include "framework/CmdSystem.h"
#include "framework/DeclManager.h"

axCVar r_useCachedDynamicModels("r_useCachedDynamicModels", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"cache snapshots of dynamic models");
axCVar r_showSkel("r_showSkel", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC,
	"draw the skeleton when model animates, 1 = draw model with skeleton, 2 = draw skeleton only", 0, 2,
	axCmdSystem::CompleteIntegerRange<0, 2>);
axCVar r_skipSuppress("r_skipSuppress", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"ignore the per-view surface suppression of entities");
axCVar r_jointNameScale("r_jointNameScale", "0.02", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC,
	"size of joint names when r_showskel is set to 1");
axCVar r_jointNameOffset("r_jointNameOffset", "0.5", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC,
	"offset of joint names when r_showskel is set to 1");
axCVar r_useDeferredTangents("r_useDeferredTangents", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"defer tangents calculations after deform");
axCVar r_skipOverlays("r_skipOverlays", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "skip overlay surfaces");
axCVar r_lockSurfaces("r_lockSurfaces", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"allow moving the view point without changing the composition of the scene, including culling");
axCVar r_showSurfaces("r_showSurfaces", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"report each queued view with its number of draw surfaces");
axCVar r_materialOverride("r_materialOverride", "", CVAR_RENDERER | CVAR_STATIC, "overrides all materials",
	axCmdSystem::CompleteDeclName<DECL_MATERIAL>);
