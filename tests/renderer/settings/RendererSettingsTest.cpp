// The renderer's settings: defaults, flags, ranges, help, registration and completions.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "lib/text/CmdArgs.h"
#include "framework/services/RenderSystem.h"
#include "renderer/view/ClipSpaceClip.h"
#include "tests/support/DeclaredVariables.h"

namespace {

// Checks the renderer's settings against values written out by hand, reading them through the
// shared cvarSystem. Two lists feed the tests: settings holds full expectations for chosen
// settings, and rendererUnit holds names for a broad check of registration and flags. Later tests
// set values out of range, run completion functions and define a setting while the program is
// running. Because all tests work on the same live settings, one that changes a value has to put
// it back. The environment is added while globals are initialised, since googletest must have it
// before the tests start, and googletest then owns and deletes it.
testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axDeclaredVariablesEnvironment);

// Links the whole renderer in, and with it every setting it defines.
axRenderSystem *const *const renderer = &renderSystem;

// One expected row. The rows are filled by position, so the order of the members is part of the
// table: swapping minValue and maxValue here, for example, would still compile and would silently
// turn each range around. The pointers refer to string literals, so nothing has to be freed.
struct setting_t {
	// Key for the lookup and label in failure messages.
	const char *name;
	// Compared as text, not as a number, so the spelling counts: "0.90" for r_speedHackShadow
	// would not match "0.9", nor "4.0" match "4".
	const char *defaultValue;
	// The exact set expected once CVAR_MODIFIED and CVAR_CHEAT are masked out, so a row must name
	// neither of those two. CVAR_NOCHEAT is not masked and has to be listed where it applies, as
	// for r_displayRefresh. Text settings such as r_renderer carry no type flag.
	int32_t flags;
	// A minimum above the maximum: no range.
	float minValue;
	// Both limits are compared exactly, so a setting without a range needs the very pair 1 and -1;
	// another pair with the minimum above the maximum would fail even though it also means no
	// range.
	float maxValue;
	// Whether a completion function exists at all, not what it offers. A range does not imply one:
	// r_shadowMapSplits runs from 0 to 4 and has none, while r_useCulling runs from 0 to 2 and has
	// one.
	bool completes;
	// Must match character for character, including the leading space in the text of r_usePortals
	// and the line break in that of r_fillWindowAlphaChan.
	const char *help;
};

// The settings that choose a path, a size, a limit or a mode.
const setting_t settings[] = {
	{"r_fullscreen", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, true, "0 = windowed, 1 = full screen"},
	{"r_mode", "3", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "video mode number"},
	{"r_finish", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "force a call to glFinish() every frame"},
	{"r_useTwoSidedStencil", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "do stencil shadows in one pass with different ops on each side"},
	{"r_forceLoadImages", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, true, "draw all images to screen after registration"},
	{"r_brightness", "0.942864", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 0.5f, 2.0f, false, "changes gamma tables"},
	{"r_gamma", "1.2", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 0.5f, 3.0f, false, "changes gamma tables"},
	{"r_useScissor", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "scissor clip as portals and lights are processed"},
	{"r_screenFraction", "100", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, false, "for testing fill rate, the resolution of the entire screen can be changed"},
	{"r_singleTriangle", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "only draw a single triangle per primitive"},
	{"r_skipRenderContext", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "NULL the rendering context during backend 3D rendering"},
	{"r_customWidth", "720", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "custom screen width. set r_mode to -1 to activate"},
	{"r_customHeight", "486", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "custom screen height. set r_mode to -1 to activate"},
	{"r_displayRefresh", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_NOCHEAT, 0.0f, 200.0f, false, "optional display refresh rate option for vid mode"},
	{"r_multiSamples", "2", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "number of antialiasing samples"},
	{"r_renderer", "arb2", CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, true, "hardware specific renderer path to use"},
	{"r_gammaInShader", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, true, "Set gamma and brightness in shaders instead using hardware gamma"},
	{"r_ignoreGLErrors", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "ignore GL errors"},
	{"r_jitter", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "randomly subpixel jitter the projection matrix"},
	{"r_znear", "3", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC, 0.001f, 200.0f, false, "near Z clip plane distance"},
	{"r_centerX", "0", CVAR_FLOAT | CVAR_STATIC, 1.0f, -1.0f, false, "projection matrix center adjust"},
	{"r_centerY", "0", CVAR_FLOAT | CVAR_STATIC, 1.0f, -1.0f, false, "projection matrix center adjust"},
	{"r_inhibitFragmentProgram", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "ignore the fragment program extension"},
	{"r_useShadowVertexProgram", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "do the shadow projection in the vertex program on capable cards"},
	{"r_useInteractionTable", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "create a full entityDefs * lightDefs table to make finding interactions faster"},
	{"r_useTurboShadow", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "use the infinite projection with W technique for dynamic shadows"},
	{"r_useVertexBuffers", "1", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, 0.0f, 1.0f, true, "use ARB_vertex_buffer_object for vertexes"},
	{"r_useIndexBuffers", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 0.0f, 1.0f, true, "use ARB_vertex_buffer_object for indexes"},
	{"r_useInfiniteFarZ", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "use the no-far-clip-plane trick"},
	{"r_swapInterval", "1", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "changes the GL swap interval"},
	{"r_useCulling", "2", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, 0.0f, 2.0f, true, "0 = none, 1 = sphere, 2 = sphere + box"},
	{"r_useLightCulling", "3", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, 0.0f, 3.0f, true, "0 = none, 1 = box, 2 = exact clip of polyhedron faces, 3 = also areas"},
	{"r_useClippedLightScissors", "1", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, 0.0f, 2.0f, true, "0 = full screen when near clipped, 1 = exact when near clipped, 2 = exact always"},
	{"r_useInteractionScissors", "2", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, -2.0f, 2.0f, true, "1 = use a custom scissor rectangle for each shadow interaction, 2 = also crop using portal scissors"},
	{"r_clear", "2", CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, false, "force screen clear every frame, 1 = purple, 2 = black, 'r g b' = custom"},
	{"r_offsetfactor", "0", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, false, "polygon offset parameter"},
	{"r_offsetunits", "-600", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, false, "polygon offset parameter"},
	{"r_shadowPolygonOffset", "-1", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, false, "bias value added to depth test for stencil shadow drawing"},
	{"r_shadowPolygonFactor", "0", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, false, "scale value for stencil shadow drawing"},
	{"morw_r_shadowMapLightType", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "[Morrow]: debug light type. 1: parallel, 2: spot, 4: point"},
	{"SaveColorBuffer", "0", CVAR_BOOL | CVAR_STATIC, 1.0f, -1.0f, true, ""},
	{"aos4_r_lightModel", "phong", CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, true, "[Internal Vitreo Shaders AmigaOS4]: Light model when draw interactions(`phong` - Phong(default), `blinn_phong` - Blinn-Phong.)"},
	{"aos4_r_specularExponent", "4.0", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "[Internal Vitreo Shaders AmigaOS4]: Specular exponent in interaction light model(default is 4.0.)"},
	{"aos4_r_shaderProgramDir", "", CVAR_SYSTEM | CVAR_SERVERINFO | CVAR_STATIC | CVAR_INIT, 1.0f, -1.0f, false, "[Internal Vitreo Shaders AmigaOS4]: Special external GLSL shader program directory path(default is empty, means using `glslprogs`)."},
	{"r_fillWindowAlphaChan", "-1", CVAR_SYSTEM | CVAR_STATIC | CVAR_NOCHEAT | CVAR_ARCHIVE, 1.0f, -1.0f, false, "Make sure alpha channel of windows default framebuffer is completely opaque at the end of each frame. Needed at least when using Wayland.\n 1: do this, 0: don't do it, -1: let palvex decide (default)"},
	{"r_speedHackShadow", "0.90", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 0.0f, 3.0f, false, "[AmigaOS4] Force add shadow on renderer for speedup engine, default is 1"},
	{"r_showDemo", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "report reads and writes to the demo file"},
	{"r_skipSubviews", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, false, "1 = don't render any subviews (mirrors, remote cameras)"},
	{"r_skipGuiShaders", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, 0.0f, 3.0f, true, "1 = skip all gui elements on surfaces, 2 = skip drawing but still handle events, 3 = draw but skip events"},
	{"r_shadows", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, true, "enable shadows"},
	{"r_testGamma", "0", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC, 0.0f, 195.0f, false, "if > 0 draw a grid pattern to test gamma levels"},
	{"r_lightScale", "2", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, false, "all light intensities are multiplied by this"},
	{"r_useExternalShadows", "1", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, 0.0f, 2.0f, true, "1 = skip drawing caps when outside the light volume, 2 = force to no caps for testing"},
	{"r_useCombinerDisplayLists", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_NOCHEAT, 1.0f, -1.0f, true, "put all nvidia register combiner programming in display lists"},
	{"r_useDepthBoundsTest", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "use depth bounds test to reduce shadow fill"},
	{"r_usePortals", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, " 1 = use portals to perform area culling, otherwise draw everything"},
	{"r_debugArrowStep", "120", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 0.0f, 120.0f, false, "step size of arrow cone line rotation in degrees"},
	{"r_materialOverride", "", CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "overrides all materials"},
	{"r_splitShaders", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, true, "Splits vertex/fragment shaders into seperate vertex and fragment shaders"},
	{"r_scaleMenusTo43", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, true, "Scale menus, fullscreen videos and PDA to 4:3 aspect ratio"},
	{"r_useHalvardsReverse", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, true, "Use Z-Fail (Halvard's Reverse) when rendering shadows"},
	{"r_useStencilOpSeparate", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, true, "Use glStencilOpSeparate() (if available) when rendering shadows"},
	{"r_useShadowMapping", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "use shadow mapping instead of stencil shadows"},
	{"r_shadowMapFrustumFOV", "90", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "oversize FOV for point light side matching"},
	{"r_shadowMapSingleSide", "-1", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, false, "only draw a single side (0-5) of point lights"},
	{"r_shadowMapImageSize", "1024", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 128.0f, 2048.0f, false, ""},
	{"r_shadowMapJitterScale", "3", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "scale factor for jitter offset"},
	{"r_shadowMapBiasScale", "0.0001", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "scale factor for jitter bias"},
	{"r_shadowMapRandomizeJitter", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, true, "randomly offset jitter texture each draw"},
	{"r_shadowMapSamples", "1", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "0, 1, 4, or 16"},
	{"r_shadowMapSplits", "3", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, 0.0f, 4.0f, false, "number of splits for cascaded shadow mapping with parallel lights"},
	{"r_shadowMapSplitWeight", "0.9", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, ""},
	{"r_shadowMapLodScale", "1.4", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, ""},
	{"r_shadowMapLodBias", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, ""},
	{"r_shadowMapPolygonFactor", "2", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "polygonOffset factor for drawing shadow buffer"},
	{"r_shadowMapPolygonOffset", "3000", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "polygonOffset units for drawing shadow buffer"},
	{"r_shadowMapOccluderFacing", "2", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, false, "0 = front faces, 1 = back faces, 2 = twosided"},
	{"morw_r_shadowMapLod", "-1", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "force using shadow map LOD(0 - 4)"},
	{"morw_r_shadowMapBias", "0.05", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "shadow map bias"},
	{"morw_r_shadowMapAlpha", "0.5", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "shadow map alpha"},
	{"morw_r_shadowMapSampleSize", "-1.0", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "shadow map sample size"},
	{"morw_r_shadowMapFrustumNear", "4.0", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "shadow map frustum near"},
	{"morw_r_shadowMapFrustumFar", "7996.0", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "shadow map frustum far"},
	{"r_clearVertexBuffer", "2", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "Clear vertex buffer on every frame. (0 - not clear, 1 - force clear, 2 - force clear including shutdown)"},
	{"r_showVertexCache", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, 1.0f, -1.0f, false, "show vertex cache"},
	{"r_vertexBufferMegs", "32", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "Add Megs to Vertex Buffer, default is 32"},
	{"r_reuseVertexCacheSooner", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, true, "reuse vertex buffers as soon as possible after freeing"},
	{"AOS4_maxAllocStackMemory", "262144", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, 1.0f, -1.0f, false, "Control allocate temporary memory when load model data on AmigaOS4"},
};

// Every setting of the renderer's own unit.
const char *const rendererUnit[] = {
	"r_fullscreen",
	"r_mode",
	"r_finish",
	"r_useTwoSidedStencil",
	"r_forceLoadImages",
	"r_brightness",
	"r_gamma",
	"r_useScissor",
	"r_screenFraction",
	"r_singleTriangle",
	"r_skipRenderContext",
	"r_customWidth",
	"r_customHeight",
	"r_displayRefresh",
	"r_multiSamples",
	"r_renderer",
	"r_gammaInShader",
	"r_ignoreGLErrors",
	"r_jitter",
	"r_znear",
	"r_centerX",
	"r_centerY",
	"r_useTripleTextureARB",
	"r_inhibitFragmentProgram",
	"r_useLightPortalFlow",
	"r_checkBounds",
	"r_useConstantMaterials",
	"r_useSilRemap",
	"r_useNodeCommonChildren",
	"r_useShadowProjectedCull",
	"r_useShadowVertexProgram",
	"r_useShadowSurfaceScissor",
	"r_useInteractionTable",
	"r_useTurboShadow",
	"r_useDeferredTangents",
	"r_useCachedDynamicModels",
	"r_useVertexBuffers",
	"r_useIndexBuffers",
	"r_useStateCaching",
	"r_useInfiniteFarZ",
	"r_noLight",
	"r_swapInterval",
	"r_skipSuppress",
	"r_skipPostProcess",
	"r_skipLightScale",
	"r_skipInteractions",
	"r_skipDynamicTextures",
	"r_skipCopyTexture",
	"r_skipBackEnd",
	"r_skipRender",
	"r_skipTranslucent",
	"r_skipAmbient",
	"r_skipNewAmbient",
	"r_skipBlendLights",
	"r_skipFogLights",
	"r_skipDeforms",
	"r_skipFrontEnd",
	"r_skipUpdates",
	"r_skipOverlays",
	"r_skipSpecular",
	"r_skipBump",
	"r_skipDiffuse",
	"r_skipROQ",
	"r_ignore",
	"r_ignore2",
	"r_usePreciseTriangleInteractions",
	"r_useCulling",
	"r_useLightCulling",
	"r_useLightScissors",
	"r_useClippedLightScissors",
	"r_useEntityCulling",
	"r_useEntityScissors",
	"r_useInteractionCulling",
	"r_useInteractionScissors",
	"r_useShadowCulling",
	"r_useFrustumFarDistance",
	"r_clear",
	"r_offsetfactor",
	"r_offsetunits",
	"r_shadowPolygonOffset",
	"r_shadowPolygonFactor",
	"r_frontBuffer",
	"r_skipSubviews",
	"r_skipGuiShaders",
	"r_skipParticles",
	"r_subviewOnly",
	"r_shadows",
	"r_testARBProgram",
	"r_testGamma",
	"r_testGammaBias",
	"r_testStepGamma",
	"r_lightScale",
	"r_lightSourceRadius",
	"r_flareSize",
	"r_useExternalShadows",
	"r_useOptimizedShadows",
	"r_useCombinerDisplayLists",
	"r_useDepthBoundsTest",
	"r_demonstrateBug",
	"r_usePortals",
	"r_singleLight",
	"r_singleEntity",
	"r_singleSurface",
	"r_singleArea",
	"r_orderIndexes",
	"r_lightAllBackFaces",
	"r_showPortals",
	"r_showUnsmoothedTangents",
	"r_showSilhouette",
	"r_showVertexColor",
	"r_showUpdates",
	"r_showDemo",
	"r_showDynamic",
	"r_showLightScale",
	"r_showDefs",
	"r_showTrace",
	"r_showIntensity",
	"r_showImages",
	"r_showSmp",
	"r_showLights",
	"r_showShadows",
	"r_showShadowCount",
	"r_showLightScissors",
	"r_showEntityScissors",
	"r_showInteractionFrustums",
	"r_showInteractionScissors",
	"r_showLightCount",
	"r_showViewEntitys",
	"r_showTris",
	"r_showSurfaceInfo",
	"r_showNormals",
	"r_showMemory",
	"r_showCull",
	"r_showInteractions",
	"r_showDepth",
	"r_showSurfaces",
	"r_showPrimitives",
	"r_showEdges",
	"r_showTexturePolarity",
	"r_showTangentSpace",
	"r_showDominantTri",
	"r_showAlloc",
	"r_showTextureVectors",
	"r_showOverDraw",
	"r_lockSurfaces",
	"r_useEntityCallbacks",
	"r_showSkel",
	"r_jointNameScale",
	"r_jointNameOffset",
	"r_debugLineDepthTest",
	"r_debugLineWidth",
	"r_debugArrowStep",
	"r_debugPolygonFilled",
	"r_materialOverride",
	"r_debugRenderToTexture",
	"r_splitShaders",
	"r_scaleMenusTo43",
	"r_useHalvardsReverse",
	"r_useStencilOpSeparate",
	"r_useShadowMapping",
	"r_shadowMapFrustumFOV",
	"r_shadowMapSingleSide",
	"r_shadowMapImageSize",
	"r_shadowMapJitterScale",
	"r_shadowMapBiasScale",
	"r_shadowMapRandomizeJitter",
	"r_shadowMapSamples",
	"r_shadowMapSplits",
	"r_shadowMapSplitWeight",
	"r_shadowMapLodScale",
	"r_shadowMapLodBias",
	"r_shadowMapPolygonFactor",
	"r_shadowMapPolygonOffset",
	"r_shadowMapOccluderFacing",
	"morw_r_shadowMapLod",
	"morw_r_shadowMapBias",
	"morw_r_shadowMapAlpha",
	"morw_r_shadowMapSampleSize",
	"morw_r_shadowMapFrustumNear",
	"morw_r_shadowMapFrustumFar",
};

// Walks the table only, so a setting without a row goes unnoticed here. The table reaches beyond
// rendererUnit, with rows such as r_showVertexCache and r_vertexBufferMegs, and leaves out many of
// that list's names, so neither list can be derived from the other.
TEST(RendererSettingsTest, EverySettingOfTheTableHasItsDefaultFlagsRangeAndHelp) {
	// The constant renderer is the address of the global pointer and cannot be null itself; the
	// dereference tests the pointer stored there. A failure ends the test before any setting is
	// read.
	ASSERT_NE(nullptr, *renderer);
	for (const setting_t &s : settings) {
		const axCVar *cvar = cvarSystem->Find(s.name);
		// An assertion and not an expectation, because the lines below dereference cvar. One
		// missing setting therefore ends the test and leaves the later rows unchecked. The name is
		// streamed here because the trace below is not yet in place.
		ASSERT_NE(nullptr, cvar) << s.name;
		// Lasts until the end of this pass of the loop and adds the setting's name to every
		// failure reported within it.
		SCOPED_TRACE(s.name);
		// GetString gives the current value, which equals the default only while nothing has
		// changed the setting. That is why the clamping test restores what it sets: with shuffled
		// tests, a leftover "200" in r_displayRefresh would fail here against "0".
		EXPECT_STREQ(s.defaultValue, cvar->GetString()) << s.name;
		// The settings system marks every setting that is not exempt a cheat.
		EXPECT_EQ(s.flags, cvar->GetFlags() & ~(CVAR_MODIFIED | CVAR_CHEAT)) << s.name;
		// Exact float comparison, with no tolerance: the 0.001f in the row of r_znear has to be
		// the very float the setting holds.
		EXPECT_EQ(s.minValue, cvar->GetMinValue()) << s.name;
		EXPECT_EQ(s.maxValue, cvar->GetMaxValue()) << s.name;
		// Reduces the function pointer to present or absent, so that the table need not name the
		// completion functions.
		EXPECT_EQ(s.completes, cvar->GetValueCompletion() != nullptr) << s.name;
		EXPECT_STREQ(s.help, cvar->GetDescription()) << s.name;
	}
}

// The broad counterpart of the table test: it covers the whole name list but checks only the name,
// two flags and the completion of bools. Defaults, ranges and help are compared only for settings
// that also have a row in the table.
TEST(RendererSettingsTest, EveryRendererSettingIsRegisteredAsARendererSetting) {
	// Number of elements, from the size of the array over the size of one pointer. It catches a
	// name dropped from or added to the list by accident, so the 180 has to change together with
	// the list. Being an expectation, it lets the loop run even when the count is off.
	EXPECT_EQ(180u, sizeof(rendererUnit) / sizeof(rendererUnit[0]));
	for (const char *name : rendererUnit) {
		const axCVar *cvar = cvarSystem->Find(name);
		ASSERT_NE(nullptr, cvar) << name;
		// Pins the exact spelling, upper and lower case included, however loosely the lookup may
		// match names.
		EXPECT_STREQ(name, cvar->GetName());
		// Only the projection centre settings are not the renderer's.
		const bool projectionCentre = std::string(name) == "r_centerX" || std::string(name) == "r_centerY";
		// Tests both directions at once. For r_centerX the expected value is false, so gaining
		// CVAR_RENDERER would fail; for r_mode it is true, so losing the flag would fail. The
		// table rows of the two centre settings leave the flag out to match.
		EXPECT_EQ(!projectionCentre, (cvar->GetFlags() & CVAR_RENDERER) != 0) << name;
		// No exemption here: the projection centre settings carry CVAR_STATIC as well.
		EXPECT_NE(0, cvar->GetFlags() & CVAR_STATIC) << name;
		// Bools complete with 0 and 1.
		if (cvar->GetFlags() & CVAR_BOOL) {
			// Holds in one direction only. Settings that are not bools may have a completion too,
			// as r_renderer and r_useCulling do, so there is no opposite check for them.
			EXPECT_NE(nullptr, cvar->GetValueCompletion()) << name;
		}
	}
}

// Each case saves a setting, writes a value as text, reads back the result and restores the old
// text. Limits are tried from the side that the value breaks: 250 for r_displayRefresh has to come
// back as 200, and -5 as 0.
TEST(RendererSettingsTest, RangesClampAndSettingsWithoutOneTakeAnyValue) {
	struct clamp_t {
		const char *name;
		// Given as text because that is the form SetCVarString takes.
		const char *value;
		// A float for integer settings too, so that one loop can serve both kinds; 4096 for
		// r_shadowMapImageSize is read back as 2048.0f.
		float expected;
	};
	// The limits repeat those in the settings table, so a changed range needs an edit in both
	// places. The last two cases use settings whose limits are 1 and -1: 1234 and -40.5 must come
	// back untouched, which shows that such a pair is not applied as a clamp.
	const clamp_t cases[] = {
		{"r_displayRefresh", "250", 200.0f},
		{"r_displayRefresh", "-5", 0.0f},
		{"r_debugArrowStep", "500", 120.0f},
		{"r_testGamma", "300", 195.0f},
		{"r_shadowMapImageSize", "64", 128.0f},
		{"r_shadowMapImageSize", "4096", 2048.0f},
		{"r_shadowMapSplits", "9", 4.0f},
		{"r_brightness", "0.1", 0.5f},
		{"r_brightness", "5", 2.0f},
		{"r_gamma", "4", 3.0f},
		{"r_znear", "0", 0.001f},
		{"r_useInteractionScissors", "-7", -2.0f},
		{"r_screenFraction", "1234", 1234.0f},
		{"r_lightScale", "-40.5", -40.5f},
	};
	for (const clamp_t &c : cases) {
		// The pointer is to a const setting, so changes go through the system by name while this
		// pointer reads the result. That works only if setting a value alters the existing object
		// and does not replace it.
		const axCVar *cvar = cvarSystem->Find(c.name);
		ASSERT_NE(nullptr, cvar) << c.name;
		// Copied into a string of its own, since the text behind GetString may change or move once
		// the setting is written below.
		const std::string saved = cvar->GetString();
		// The clamped value must be visible to the very next read; no update step runs in between.
		cvarSystem->SetCVarString(c.name, c.value);
		// Allows a difference of a few units in the last place, unlike the exact comparison of the
		// limits in the table test. The value is printed with the name because several settings
		// appear twice.
		EXPECT_FLOAT_EQ(c.expected, cvar->GetFloat()) << c.name << " " << c.value;
		// Reached even when the expectation above fails, because expectations do not return. The
		// only early exit in the loop comes before the setting is changed.
		cvarSystem->SetCVarString(c.name, saved.c_str());
	}
}

// Runs the completion functions themselves, where the other tests only ask whether one exists.
TEST(RendererSettingsTest, CompletionsOfferTheValueListsAndRanges) {
	struct completion_t {
		// Serves both as the text being completed and as the name to look up, so it has to be a
		// bare setting name without an argument.
		const char *line;
		// Whole lines, the name followed by a space and a value, in the order in which they are
		// offered.
		std::vector<std::string> offered;
	};
	// Covers a list of words, ranges and a bool. A range is offered with both ends included:
	// r_useInteractionScissors, from -2 to 2, gives five lines, and the bool r_shadows gives two.
	const completion_t cases[] = {
		{"r_renderer", {"r_renderer best", "r_renderer arb", "r_renderer arb2", "r_renderer glsl"}},
		{"r_useInteractionScissors",
			{"r_useInteractionScissors -2", "r_useInteractionScissors -1", "r_useInteractionScissors 0",
				"r_useInteractionScissors 1", "r_useInteractionScissors 2"}},
		{"r_showShadowCount", {"r_showShadowCount 0", "r_showShadowCount 1", "r_showShadowCount 2",
								  "r_showShadowCount 3", "r_showShadowCount 4"}},
		{"r_skipParticles", {"r_skipParticles 0", "r_skipParticles 1"}},
		{"r_shadows", {"r_shadows 0", "r_shadows 1"}},
	};
	// Static so that the lambda below can use it with an empty capture list; an ordinary local
	// would have to be captured, and a lambda with captures does not convert to a plain function
	// pointer.
	static std::vector<std::string> offered;
	for (const completion_t &c : cases) {
		// The vector outlives each pass and even the test, so without this the lines of earlier
		// cases would be counted again.
		offered.clear();
		axCmdArgs args(c.line, false);
		// The first pair of parentheses fetches the completion function and the second calls it.
		// It hands each candidate to the lambda, which stores a copy as a string, so the text need
		// not live longer than the callback. The results are complete when the call returns.
		cvarSystem->Find(c.line)->GetValueCompletion()(args, [](const char *s) { offered.push_back(s); });
		// Compares number, order and text, so an extra, missing or reordered candidate fails.
		EXPECT_EQ(c.offered, offered) << c.line;
	}
}

// The other settings looked up here are defined before the tests start. This one checks the later
// path, where a definition has to become visible without a further call.
TEST(RendererSettingsTest, ASettingDefinedOnceTheSystemRunsIsRegisteredAtOnce) {
	// A static local is constructed when control first reaches it, which here means in the middle
	// of a test run. Static also keeps the object alive after the test ends, so a registration
	// that remains does not refer to a destroyed local, and a repeated run does not construct it
	// again.
	static axCVar late("r_testLateSetting", "7", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC, "");
	// Follows the definition directly, so the lookup can succeed only if constructing the setting
	// registered it.
	const axCVar *found = cvarSystem->Find("r_testLateSetting");
	ASSERT_NE(nullptr, found);
	EXPECT_EQ(7, found->GetInteger());
	// Reads through the defining object as well as through the looked-up pointer, since code may
	// use either and both must give the 7 parsed from the text.
	EXPECT_EQ(7, late.GetInteger());
}

// Fixes the constant from two sides, by its meaning and by its digits, so that a change to either
// shows up.
TEST(RendererSettingsTest, TheClipDivisionGuardIsTheSmallestNormalFloat) {
	// For floating-point types min() is the smallest positive normal value, not the most negative
	// one, which is lowest().
	EXPECT_EQ(std::numeric_limits<float>::min(), r_divisionGuard);
	// The same value, 2 to the power of -126, written in decimal. Exact comparison works because
	// floats near it are about 1.4e-45 apart and the rounded literal is off by less than half of
	// that, so it converts to the same float.
	EXPECT_EQ(1.1754944e-38f, r_divisionGuard);
}

} // namespace
