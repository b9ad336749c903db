/*
 * Defines the settings that shape a view's matrices, culling and drawing, each with its default as
 * text, its flags and its help line. The view code reads them afresh on each use, so a change
 * takes effect from the next view or cull test on.
 */
#include "renderer/view/ViewCVars.h"

#include "framework/CmdSystem.h"

// The minimum of 0.001 matters because the projection divides by a width proportional to this
// distance; at zero it would be 0 / 0.
axCVar r_znear("r_znear", "3", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC, "near Z clip plane distance", 0.001f, 200.0f);
axCVar r_jitter("r_jitter", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"randomly subpixel jitter the projection matrix");
axCVar r_useInfiniteFarZ("r_useInfiniteFarZ", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"use the no-far-clip-plane trick");
// Below 1 the sphere test returns at once, and below 2 the box test is never reached.
axCVar r_useCulling("r_useCulling", "2", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC,
	"0 = none, 1 = sphere, 2 = sphere + box", 0, 2, axCmdSystem::CompleteIntegerRange<0, 2>);
axCVar r_useDepthBoundsTest("r_useDepthBoundsTest", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"use depth bounds test to reduce shadow fill");
// An integer, not a switch: any value but 0 makes R_RenderOneView fill the view's mvpMatrix.
axCVar r_useShadowMapping("r_useShadowMapping", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC | CVAR_ARCHIVE,
	"use shadow mapping instead of stencil shadows");
axCVar r_useFrustumFarDistance("r_useFrustumFarDistance", "0", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC,
	"if != 0 force the view frustum far distance to this distance");
axCVar r_subviewOnly("r_subviewOnly", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"1 = don't render main view, allowing subviews to be debugged");
axCVar r_offsetfactor("r_offsetfactor", "0", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC, "polygon offset parameter");
axCVar r_offsetunits("r_offsetunits", "-600", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC, "polygon offset parameter");
axCVar r_singleTriangle("r_singleTriangle", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"only draw a single triangle per primitive");
axCVar r_skipRender("r_skipRender", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"skip 3D rendering, but pass 2D");
axCVar r_lightScale("r_lightScale", "2", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC,
	"all light intensities are multiplied by this");
axCVar r_skipDynamicTextures("r_skipDynamicTextures", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"don't dynamically create textures");
