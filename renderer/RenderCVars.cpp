// The renderer's settings, in the table's order.
#include "renderer/RenderCVars.h"

#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "renderer/view/ClipSpaceClip.h"

// The smallest normal float.
const float r_divisionGuard = 1.1754944e-38f;

// A setting's first string repeats its variable's name, and its default is text that the type flag
// says how to read. Globals in one file are constructed from top to bottom, so moving a line
// changes the order in which the settings are set up.
axCVar r_useCachedDynamicModels("r_useCachedDynamicModels", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"cache snapshots of dynamic models", axCmdSystem::CompleteBoolean);
// The limits appear twice: 0 and 2 bound the value, while the template arguments bound what
// completion offers. A further mode needs both changed, and the help text with them.
axCVar r_showSkel("r_showSkel", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC,
	"draw the skeleton when model animates, 1 = draw model with skeleton, 2 = draw skeleton only", 0, 2,
	axCmdSystem::CompleteIntegerRange<0, 2>);
axCVar r_skipSuppress("r_skipSuppress", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"ignore the per-view surface suppression of entities", axCmdSystem::CompleteBoolean);
axCVar r_jointNameScale("r_jointNameScale", "0.02", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC,
	"size of joint names when r_showskel is set to 1");
axCVar r_jointNameOffset("r_jointNameOffset", "0.5", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC,
	"offset of joint names when r_showskel is set to 1");
axCVar r_useDeferredTangents("r_useDeferredTangents", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"defer tangents calculations after deform", axCmdSystem::CompleteBoolean);
axCVar r_skipOverlays("r_skipOverlays", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "skip overlay surfaces", axCmdSystem::CompleteBoolean);
// The surfaces stay those of the view in which this was set, so moving away shows from outside
// what culling kept and dropped.
axCVar r_lockSurfaces("r_lockSurfaces", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"allow moving the view point without changing the composition of the scene, including culling", axCmdSystem::CompleteBoolean);
axCVar r_showSurfaces("r_showSurfaces", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"report each queued view with its number of draw surfaces", axCmdSystem::CompleteBoolean);
// Completion lists material declarations, so the value is the name of a material.
axCVar r_materialOverride("r_materialOverride", "", CVAR_RENDERER | CVAR_STATIC, "overrides all materials",
	axCmdSystem::CompleteDeclName<DECL_MATERIAL>);
// An integer limited to 0 and 1 and not a bool, hence the range completion in place of
// CompleteBoolean.
axCVar r_useVertexBuffers("r_useVertexBuffers", "1", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC,
	"use ARB_vertex_buffer_object for vertexes", 0, 1, axCmdSystem::CompleteIntegerRange<0, 1>);
// Vertexes and indexes are switched separately. By default vertexes use buffer objects and indexes
// do not. This setting carries CVAR_ARCHIVE and r_useVertexBuffers does not.
axCVar r_useIndexBuffers("r_useIndexBuffers", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC | CVAR_ARCHIVE,
	"use ARB_vertex_buffer_object for indexes", 0, 1, axCmdSystem::CompleteIntegerRange<0, 1>);

// The rest of the renderer's settings, in the table's order.
axCVar r_forceLoadImages("r_forceLoadImages", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "draw all images to screen after registration", axCmdSystem::CompleteBoolean);
// The default 0 lies inside the range but is no real refresh rate, so a reader has to take it as
// no particular rate requested.
axCVar r_displayRefresh("r_displayRefresh", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_NOCHEAT, "optional display refresh rate option for vid mode", 0.0f, 200.0f);
// On by default, so GL errors pass unnoticed until this is set to 0.
axCVar r_ignoreGLErrors("r_ignoreGLErrors", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, "ignore GL errors", axCmdSystem::CompleteBoolean);
axCVar r_jitter("r_jitter", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, "randomly subpixel jitter the projection matrix", axCmdSystem::CompleteBoolean);
// The lower limit keeps the distance above zero. With the near plane at 0, a perspective
// projection gives all points the same depth and the depth test cannot order surfaces. Larger
// values improve depth precision but cut away close geometry.
axCVar r_znear("r_znear", "3", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC, "near Z clip plane distance", 0.001f, 200.0f);
// This and r_centerY do not carry CVAR_RENDERER, so a selection by that flag leaves them out.
axCVar r_centerX("r_centerX", "0", CVAR_FLOAT | CVAR_STATIC, "projection matrix center adjust");
axCVar r_centerY("r_centerY", "0", CVAR_FLOAT | CVAR_STATIC, "projection matrix center adjust");
// The sense is inverted: the default 1 ignores the extension, and 0 lets it be used.
axCVar r_inhibitFragmentProgram("r_inhibitFragmentProgram", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, "ignore the fragment program extension", axCmdSystem::CompleteBoolean);
axCVar r_showUpdates("r_showUpdates", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"report entity and light updates and ref counts", axCmdSystem::CompleteBoolean);
axCVar r_useLightPortalFlow("r_useLightPortalFlow", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "use a more precise area reference determination", axCmdSystem::CompleteBoolean);
axCVar r_checkBounds("r_checkBounds", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "report entity callbacks that extend their reference bounds", axCmdSystem::CompleteBoolean);
// If both children of a node lead only to area 5 and area 5 has been reached, going deeper cannot
// add an area. The shortcut saves work without changing the result.
axCVar r_useNodeCommonChildren("r_useNodeCommonChildren", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "stop descending the area tree where both children lead to an area already reached", axCmdSystem::CompleteBoolean);
axCVar r_useShadowProjectedCull("r_useShadowProjectedCull", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "discard triangles outside light volume before shadowing", axCmdSystem::CompleteBoolean);
axCVar r_useShadowVertexProgram("r_useShadowVertexProgram", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, "do the shadow projection in the vertex program on capable cards", axCmdSystem::CompleteBoolean);
axCVar r_useShadowSurfaceScissor("r_useShadowSurfaceScissor", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "narrow shadow scissors to the scissors of the lit surfaces", axCmdSystem::CompleteBoolean);
// The table grows with the product of both counts: 1000 entities and 200 lights need 200,000
// entries. It trades that memory for a direct lookup.
axCVar r_useInteractionTable("r_useInteractionTable", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, "create a full entityDefs * lightDefs table to make finding interactions faster", axCmdSystem::CompleteBoolean);
axCVar r_useTurboShadow("r_useTurboShadow", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, "use the infinite projection with W technique for dynamic shadows", axCmdSystem::CompleteBoolean);
// Shadow volumes stretched to infinity, as in r_useTurboShadow, need a projection without a far
// plane; a finite one would clip their far ends.
axCVar r_useInfiniteFarZ("r_useInfiniteFarZ", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, "use the no-far-clip-plane trick", axCmdSystem::CompleteBoolean);
axCVar r_skipNewAmbient("r_skipNewAmbient", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "skip the ambient stages drawn with programs", axCmdSystem::CompleteBoolean);
axCVar r_skipDeforms("r_skipDeforms", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "leave all deform materials in their original state", axCmdSystem::CompleteBoolean);
axCVar r_skipFrontEnd("r_skipFrontEnd", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "skip rendering scenes; 2-D drawing still runs", axCmdSystem::CompleteBoolean);
axCVar r_skipUpdates("r_skipUpdates", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "refuse entity and light updates, freezing the scene", axCmdSystem::CompleteBoolean);
axCVar r_skipSpecular("r_skipSpecular", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "draw interactions without their specular term", axCmdSystem::CompleteBoolean);
// No type flag is given here or for r_ignore2, so the value is plain text that temporary code may
// read as it likes. Lasting code should not depend on either.
axCVar r_ignore("r_ignore", "0", CVAR_RENDERER | CVAR_STATIC, "free for temporary debugging");
axCVar r_ignore2("r_ignore2", "0", CVAR_RENDERER | CVAR_STATIC, "free for temporary debugging");
axCVar r_usePreciseTriangleInteractions("r_usePreciseTriangleInteractions", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "clip ambiguous triangles exactly against the light volume", axCmdSystem::CompleteBoolean);
// Level 2 keeps the sphere test and adds the box, so the sphere test belongs to values 1 and 2
// alike.
axCVar r_useCulling("r_useCulling", "2", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, "0 = none, 1 = sphere, 2 = sphere + box", 0.0f, 2.0f, axCmdSystem::CompleteIntegerRange<0, 2>);
// Level 3 adds the area test to level 2, so a check for the exact clip has to accept 3 as well,
// with >= 2 and not == 2.
axCVar r_useLightCulling("r_useLightCulling", "3", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, "0 = none, 1 = box, 2 = exact clip of polyhedron faces, 3 = also areas", 0.0f, 3.0f, axCmdSystem::CompleteIntegerRange<0, 3>);
axCVar r_useLightScissors("r_useLightScissors", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "scissor each light to its screen rectangle", axCmdSystem::CompleteBoolean);
// Levels 0 and 1 differ only for lights that cross the near plane. Level 2 extends the exact
// calculation to the others.
axCVar r_useClippedLightScissors("r_useClippedLightScissors", "1", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, "0 = full screen when near clipped, 1 = exact when near clipped, 2 = exact always", 0.0f, 2.0f, axCmdSystem::CompleteIntegerRange<0, 2>);
// Has limits but no completion function, so the range is enforced by the numbers here alone.
axCVar r_useEntityCulling("r_useEntityCulling", "1", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC, "0 = none, 1 = box", 0.0f, 1.0f);
axCVar r_useEntityScissors("r_useEntityScissors", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "scissor each entity to its screen rectangle", axCmdSystem::CompleteBoolean);
axCVar r_useInteractionCulling("r_useInteractionCulling", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "cull interactions whose lit surfaces lie outside the view", axCmdSystem::CompleteBoolean);
// The range reaches down to -2, while the help text describes 1 and 2. A test for non-zero would
// therefore let negative values through as well.
axCVar r_useInteractionScissors("r_useInteractionScissors", "2", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, "1 = use a custom scissor rectangle for each shadow interaction, 2 = also crop using portal scissors", -2.0f, 2.0f, axCmdSystem::CompleteIntegerRange<-2, 2>);
axCVar r_useShadowCulling("r_useShadowCulling", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "cull shadows of lights that are only partly visible", axCmdSystem::CompleteBoolean);
// At the default 0 no far distance is imposed; the value itself is the distance once it is above
// zero.
axCVar r_useFrustumFarDistance("r_useFrustumFarDistance", "0", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC, "above 0: the view frustum's far distance");
axCVar r_skipSubviews("r_skipSubviews", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC, "1 = don't render any subviews (mirrors, remote cameras)");
// The values are separate modes, not rising levels: 2 keeps events and drops drawing, 3 does the
// reverse. Readers must compare for the exact value, as >= 2 would mix up the two.
axCVar r_skipGuiShaders("r_skipGuiShaders", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, "1 = skip all gui elements on surfaces, 2 = skip drawing but still handle events, 3 = draw but skip events", 0.0f, 3.0f, axCmdSystem::CompleteIntegerRange<0, 3>);
axCVar r_skipParticles("r_skipParticles", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC, "1 = skip all particle systems", 0.0f, 1.0f, axCmdSystem::CompleteIntegerRange<0, 1>);
axCVar r_subviewOnly("r_subviewOnly", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "draw only the subviews of a view, not the view itself", axCmdSystem::CompleteBoolean);
// Off by default and marked CVAR_ARCHIVE. The other shadow settings choose how shadows are made;
// this one decides whether there are any.
axCVar r_shadows("r_shadows", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "enable shadows", axCmdSystem::CompleteBoolean);
axCVar r_testStepGamma("r_testStepGamma", "0", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC, "if > 0 draw a stepped chart to test gamma levels");
// At 0 the light is a single point, which casts hard edges. A larger source widens the half-lit
// border of a shadow.
axCVar r_lightSourceRadius("r_lightSourceRadius", "0", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC, "radius of the light source, for soft shadows");
// A multiplier: 1 keeps the size from the material, 2 doubles it and 0 shrinks the flare to
// nothing.
axCVar r_flareSize("r_flareSize", "1", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC, "scale the flare deforms from the material def");
// Limited to lights that never move, since a volume computed in advance is right for just one
// light position.
axCVar r_useOptimizedShadows("r_useOptimizedShadows", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "use the shadow volumes the map compiler made for lights that never move", axCmdSystem::CompleteBoolean);
axCVar r_useCombinerDisplayLists("r_useCombinerDisplayLists", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_NOCHEAT, "put all nvidia register combiner programming in display lists", axCmdSystem::CompleteBoolean);
// The test compares the depth already stored at a pixel with a range, not the depth of the
// incoming fragment. Shadow fill is skipped where the visible surface lies outside the light's
// depth range.
axCVar r_useDepthBoundsTest("r_useDepthBoundsTest", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, "use depth bounds test to reduce shadow fill", axCmdSystem::CompleteBoolean);
axCVar r_demonstrateBug("r_demonstrateBug", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "draw the test case of a driver fault", axCmdSystem::CompleteBoolean);
// Turning this off draws every area, which is slower but helps to tell a portal culling problem
// from missing geometry.
axCVar r_usePortals("r_usePortals", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, " 1 = use portals to perform area culling, otherwise draw everything", axCmdSystem::CompleteBoolean);
// The filters default to -1 because 0 is a valid index. Setting 0 isolates the first light
// definition and does not switch the filter off.
axCVar r_singleLight("r_singleLight", "-1", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC, "when 0 or more, only the light definition of that index is used");
axCVar r_singleEntity("r_singleEntity", "-1", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC, "when 0 or more, only the entity definition of that index is used");
// The number counts within an entity, so 0 draws the first surface of each entity and not one
// surface of the whole scene. Combine it with r_singleEntity to isolate one surface.
axCVar r_singleSurface("r_singleSurface", "-1", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC, "when 0 or more, only the surface of that number is drawn on each entity");
// Reordering may change the sequence of triangles but not the winding within one, or back face
// culling would drop the wrong side.
axCVar r_orderIndexes("r_orderIndexes", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "reorder triangle indexes for vertex reuse", axCmdSystem::CompleteBoolean);
axCVar r_lightAllBackFaces("r_lightAllBackFaces", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "light back faces too, even where they would be in shadow", axCmdSystem::CompleteBoolean);
axCVar r_showDemo("r_showDemo", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "report reads and writes to the demo file", axCmdSystem::CompleteBoolean);
axCVar r_showLightScale("r_showLightScale", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "report the light scale of the overbright correction", axCmdSystem::CompleteBoolean);
axCVar r_showImages("r_showImages", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC, "1 = draw every image instead of the scene, 2 = draw them at their proportions", 0.0f, 2.0f, axCmdSystem::CompleteIntegerRange<0, 2>);
axCVar r_showSmp("r_showSmp", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "show which thread the frame waited on", axCmdSystem::CompleteBoolean);
axCVar r_showLightScissors("r_showLightScissors", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "draw the scissor rectangle of each light", axCmdSystem::CompleteBoolean);
axCVar r_showEntityScissors("r_showEntityScissors", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "draw the scissor rectangle of each entity", axCmdSystem::CompleteBoolean);
// The levels build on each other: 3 draws the frustums, the lines to the light origin and the
// entity bounds together.
axCVar r_showInteractionFrustums("r_showInteractionFrustums", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC, "1 = draw the frustum of each interaction, 2 = also lines to the light origin, 3 = also the entity bounds", 0.0f, 3.0f, axCmdSystem::CompleteIntegerRange<0, 3>);
axCVar r_showInteractionScissors("r_showInteractionScissors", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC, "1 = draw the scissor rectangle of each interaction, 2 = also its construction lines", 0.0f, 2.0f, axCmdSystem::CompleteIntegerRange<0, 2>);
axCVar r_showPrimitives("r_showPrimitives", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC, "report the views, draw surfaces, indexes and vertexes of each frame");
axCVar r_useEntityCallbacks("r_useEntityCallbacks", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "defer entity callbacks until a view needs the entity", axCmdSystem::CompleteBoolean);
// The step divides the full circle: 360 / 120 gives 3 lines around the cone, and a step of 30
// gives 12. The upper limit therefore keeps at least 3 lines.
axCVar r_debugArrowStep("r_debugArrowStep", "120", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "step size of arrow cone line rotation in degrees", 0.0f, 120.0f);
axCVar r_splitShaders("r_splitShaders", "0", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC, "Splits vertex/fragment shaders into seperate vertex and fragment shaders", axCmdSystem::CompleteBoolean);
axCVar r_scaleMenusTo43("r_scaleMenusTo43", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "Scale menus, fullscreen videos and PDA to 4:3 aspect ratio", axCmdSystem::CompleteBoolean);
// Picks the technique and leaves r_shadows to turn shadows on. At the default 0 stencil shadows
// are used.
axCVar r_useShadowMapping("r_useShadowMapping", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "use shadow mapping instead of stencil shadows");
// The cost grows with the square of the side: 1024 by 1024 is 1,048,576 texels, and the upper
// limit of 2048 takes four times as many.
axCVar r_shadowMapImageSize("r_shadowMapImageSize", "1024", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "", 128.0f, 2048.0f);
axCVar r_shadowMapJitterScale("r_shadowMapJitterScale", "3", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "scale factor for jitter offset");
axCVar r_shadowMapBiasScale("r_shadowMapBiasScale", "0.0001", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "scale factor for jitter bias");
axCVar r_shadowMapRandomizeJitter("r_shadowMapRandomizeJitter", "1", CVAR_BOOL | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "randomly offset jitter texture each draw", axCmdSystem::CompleteBoolean);
// The listed counts have gaps, so a minimum and maximum could not express them and none are given.
// Readers must cope with numbers in between.
axCVar r_shadowMapSamples("r_shadowMapSamples", "1", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "0, 1, 4, or 16");
// In cascaded shadow mapping each split of the view depth has its own map, so going from 3 to 4
// adds another depth pass for a parallel light.
axCVar r_shadowMapSplits("r_shadowMapSplits", "3", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC, "number of splits for cascaded shadow mapping with parallel lights", 0.0f, 4.0f);
axCVar r_shadowMapSplitWeight("r_shadowMapSplitWeight", "0.9", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "");
axCVar r_shadowMapLodScale("r_shadowMapLodScale", "1.4", CVAR_FLOAT | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "");
axCVar r_shadowMapLodBias("r_shadowMapLodBias", "0", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "");
// The default -1 lies outside the levels 0 to 4 and so forces none of them. Level 0 is a real
// choice and cannot serve as the off value.
axCVar morw_r_shadowMapLod("morw_r_shadowMapLod", "-1", CVAR_INTEGER | CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE, "force using shadow map LOD(0 - 4)");
