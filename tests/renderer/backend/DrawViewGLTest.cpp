// The draw passes over views built by hand: depth, stages, shadows, interactions and hacks.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>

#include <algorithm>
#include <list>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "framework/services/RenderSystem.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/backend/passes/DrawInteraction.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/backend/passes/DrawViewPasses.h"
#include "tests/renderer/backend/HandBuiltView.h"
#include "tests/framework/EngineTest.h"
#include "tests/renderer/RendererWindow.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/TriSurfShapes.h"

namespace {

// The draw passes' cases over the views built by hand.
class DrawViewGLTest : public axHandBuiltViewTest {
protected:
	const char *Materials() const override {
		// The red and green materials have one plain stage, which shows in the stage pass but
		// gives no interaction; the interaction cases need the materials with bumpmap and
		// diffusemap stages. The two translucent materials stay out of the depth pre-pass.
		return "textures/red { { map _white color 1, 0, 0, 1 } }\n"
			"textures/green { { map _white color 0, 1, 0, 1 } }\n"
			"textures/addNothing { translucent { blend add map _white rgb 0 } }\n"
			"textures/blendNothing { translucent { blend blend map _white alpha 0 } }\n"
			"textures/post { sort postProcess { map _white } }\n"
			"textures/bumpDiffuseDiffuse { { blend bumpmap map _flat } { blend diffusemap map _white }"
			" { blend diffusemap map _white } }\n"
			"textures/bumpDiffuseBumpDiffuse { { blend bumpmap map _flat } { blend diffusemap map _white }"
			" { blend bumpmap map _white } { blend diffusemap map _white } }\n"
			"textures/blackDiffuse { { blend bumpmap map _flat } { blend diffusemap map _white rgb 0 }"
			" { blend specularmap map _white } }\n"
			"textures/perforatedOff { { if 0 map _white alphaTest 0.5 } { blend add map _white } }\n"
			"textures/perforatedClear { { map _white alphaTest 0.5 alpha 0 } }\n"
			"lights/plain { { map _white } }\n";
	}
};

TEST_F(DrawViewGLTest, NearerSurfacesHideFartherOnesAndEachShowsItsStageColour) {
	drawSurface_t *far = Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -10.0f), "textures/green");
	drawSurface_t *near = Surface(Quad(-0.5f, -0.5f, 0.0f, 0.5f, -2.0f), "textures/red");
	// Far first: the depth pre-pass decides, not the order.
	Draw({ far, near });
	// The near quad ends at x = 0, so -0.25 lies under both quads and 0.25 under the far one
	// alone. 0.75 is outside both and shows the blue background.
	EXPECT_EQ(Pixel(-0.25f, 0.0f), 0xff0000u);
	EXPECT_EQ(Pixel(0.25f, 0.0f), 0x00ff00u);
	EXPECT_EQ(Pixel(0.75f, 0.75f), 0x0000ffu);
	EXPECT_EQ(backEnd.pc.surfacesDrawn, 2);
}

TEST_F(DrawViewGLTest, SkipRenderLeavesThreeDViewsUndrawn) {
	drawSurface_t *red = Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f), "textures/red");
	// Switched back right after the draw, so the cases that follow do draw. The blue read below is
	// the background, where the quad would have left red.
	cvarSystem->SetCVarBool("r_skipRender", true);
	Draw({ red });
	cvarSystem->SetCVarBool("r_skipRender", false);
	EXPECT_EQ(Pixel(0.0f, 0.0f), 0x0000ffu);
}

TEST_F(DrawViewGLTest, StagesThatChangeNothingDrawNothing) {
	drawSurface_t *green = Surface(Quad(-1.0f, -1.0f, 1.0f, 1.0f, -10.0f), "textures/green");
	drawSurface_t *add = Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f), "textures/addNothing");
	drawSurface_t *blend = Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f), "textures/blendNothing");
	// Zeroed here so that the total below is this draw's alone.
	backEnd.pc = backEndCounters_t();
	Draw({ green, add, blend });
	// The green surface twice (depth, stage); the translucent ones never.
	EXPECT_EQ(backEnd.pc.drawElements, 2);
	EXPECT_EQ(Pixel(0.0f, 0.0f), 0x00ff00u);
}

TEST_F(DrawViewGLTest, ThePostProcessPassStopsUnderSkipPostProcess) {
	drawSurface_t *post = Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f), "textures/post");
	drawSurface_t *surfs[] = { post };
	// The pass is called directly, not through Draw, so the view has to be made current by hand.
	backEnd.viewDef = &view;
	cvarSystem->SetCVarBool("r_skipPostProcess", true);
	// The result is the number of surfaces taken from the front of the list: 0 says the pass
	// stopped at the post-process surface, 1 that it went past it.
	EXPECT_EQ(RB_DrawStagePasses(surfs, 1), 0);
	cvarSystem->SetCVarBool("r_skipPostProcess", false);
	EXPECT_EQ(RB_DrawStagePasses(surfs, 1), 1);
	// A post-process surface needs the picture drawn so far, so taking one has to leave the copy
	// marked as made.
	EXPECT_TRUE(backEnd.currentRenderCopied);
}

TEST_F(DrawViewGLTest, CountersTellSharedArraysAndSingleTriangleDrawsOne) {
	srfTriangles_t *tri = Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f);
	// A shallow copy: its vertex and index pointers are still those of tri, which it also names as
	// its ambient surface. That sharing is what the Ref counters measure.
	srfTriangles_t shared = *tri;
	shared.ambientSurface = tri;
	shared.ambientCache = nullptr;
	shared.indexCache = nullptr;
	backEnd.pc = backEndCounters_t();
	// The indexed draws read whatever arrays are set at the time, so these point at the quad's own
	// vertices first.
	glVertexPointer(3, GL_FLOAT, sizeof(axDrawVert), tri->verts);
	glTexCoordPointer(2, GL_FLOAT, sizeof(axDrawVert), &tri->verts[0].st);
	RB_DrawIndexedSurface(&shared);
	cvarSystem->SetCVarBool("r_singleTriangle", true);
	RB_DrawIndexedSurface(tri);
	cvarSystem->SetCVarBool("r_singleTriangle", false);
	RB_DrawShadowIndexedSurface(tri, 3);
	// Without an ambient cache: drawn immediately, counted the same.
	RB_DrawSurfaceFromCache(&shared);
	// The quad has 4 vertices and 6 indexes. Three ordinary draws give 3 x 6 = 18 indexes and 3 x
	// 4 = 12 vertexes; the single-triangle draw still counts the full 6.
	EXPECT_EQ(backEnd.pc.drawElements, 3);
	EXPECT_EQ(backEnd.pc.drawIndexes, 18);
	EXPECT_EQ(backEnd.pc.drawVertexes, 12);
	// Only the two draws of the shared copy count as references: 2 x 6 indexes and 2 x 4 vertexes.
	EXPECT_EQ(backEnd.pc.drawRefIndexes, 12);
	EXPECT_EQ(backEnd.pc.drawRefVertexes, 8);
	// The shadow draw has counters of its own. It counts the 3 indexes it was asked for, not the
	// surface's 6, but all 4 vertexes.
	EXPECT_EQ(backEnd.pc.shadowElements, 1);
	EXPECT_EQ(backEnd.pc.shadowIndexes, 3);
	EXPECT_EQ(backEnd.pc.shadowVertexes, 4);
	EXPECT_EQ(backEnd.pc.vboIndexes, 0);
}

TEST_F(DrawViewGLTest, BothDepthHacksEndWithTheViewsProjectionAndFullRange) {
	backEnd.viewDef = &view;
	visibleEntity_t hacked = space;
	hacked.weaponDepth = true;
	hacked.depthOffset = 0.5f;
	ASSERT_TRUE(RB_BeginSpaceDepthHacks(&hacked));
	float range[2];
	float projection[16];
	glGetFloatv(GL_DEPTH_RANGE, range);
	glGetFloatv(GL_PROJECTION_MATRIX, projection);
	// The model hack comes second and wins.
	EXPECT_EQ(range[1], 1.0f);
	// The offset is subtracted from the view's own value, not from the quarter of it that the
	// weapon hack would leave, so the two hacks do not add up.
	EXPECT_FLOAT_EQ(projection[14], view.projection[14] - 0.5f);
	RB_EndDepthHack();
	glGetFloatv(GL_DEPTH_RANGE, range);
	glGetFloatv(GL_PROJECTION_MATRIX, projection);
	EXPECT_EQ(range[0], 0.0f);
	EXPECT_EQ(range[1], 1.0f);
	EXPECT_FLOAT_EQ(projection[14], view.projection[14]);

	// With a zero offset only the weapon hack is left: the depth range is halved to 0..0.5 and the
	// projection term is scaled by a quarter.
	hacked.depthOffset = 0.0f;
	ASSERT_TRUE(RB_BeginSpaceDepthHacks(&hacked));
	glGetFloatv(GL_DEPTH_RANGE, range);
	glGetFloatv(GL_PROJECTION_MATRIX, projection);
	EXPECT_EQ(range[1], 0.5f);
	EXPECT_FLOAT_EQ(projection[14], view.projection[14] * 0.25f);
	RB_EndDepthHack();
	// An entity with neither hack gets false and changes nothing that would need RB_EndDepthHack.
	EXPECT_FALSE(RB_BeginSpaceDepthHacks(&space));
}

TEST_F(DrawViewGLTest, ThreeDViewsClearTheStencilToItsMiddleAndMirrorsCullTheOtherFace) {
	backEnd.viewDef = &view;
	RB_BeginViewDrawing();
	GLint clear = -1;
	glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clear);
	// Checked before the shift below, which would be undefined for a count of -1 when there are no
	// stencil bits.
	ASSERT_GT(glConfig.stencilBits, 0);
	// The middle leaves room to count both up and down: 8 bits give 1 << 7 = 128.
	EXPECT_EQ(clear, 1 << (glConfig.stencilBits - 1));
	GLint face = 0;
	glGetIntegerv(GL_CULL_FACE_MODE, &face);
	EXPECT_EQ(face, GL_FRONT);
	view.mirrored = true;
	RB_BeginViewDrawing();
	glGetIntegerv(GL_CULL_FACE_MODE, &face);
	EXPECT_EQ(face, GL_BACK);
	// In a mirror the two modes swap faces: front-sided culls GL_BACK, as read above, and
	// back-sided culls GL_FRONT.
	GL_SetCullMode(CT_BACK_SIDED);
	glGetIntegerv(GL_CULL_FACE_MODE, &face);
	EXPECT_EQ(face, GL_FRONT);
}

TEST_F(DrawViewGLTest, OverbrightThreeMultipliesWhatTheViewDrewTwiceThenByOneAndAHalf) {
	backEnd.viewDef = &view;
	GL_ResetDefaultState();
	// 0.25 of 255 is about 64, the value the checks at the end start from.
	glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
	glClearDepth(1.0);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	// A surface's depth over the left half; the right half keeps the cleared
	// depth, as the window behind a GUI's render window does.
	const int w = glConfig.windowWidth;
	const int h = glConfig.windowHeight;
	// glClear keeps to the scissor box, so the 0.5 depth reaches only the left half and the right
	// half stays at 1.0.
	glScissor(0, 0, w / 2, h);
	glClearDepth(0.5);
	glClear(GL_DEPTH_BUFFER_BIT);
	// The clear depth is state that outlasts the clear, so it goes back to 1.0.
	glClearDepth(1.0);
	glScissor(0, 0, w, h);
	backEnd.overBright = 3.0f;
	RB_ApplyOverbright();
	// Back to no overbright before the checks, as backEnd is shared with the other cases.
	backEnd.overBright = 1.0f;
	unsigned char drawn[4];
	unsigned char behind[4];
	// Column 10 is in the half that has a surface's depth, column w - 10 in the half that has
	// none.
	glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, drawn);
	glReadPixels(w - 10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, behind);
	// 64 x 2 x 1.5
	EXPECT_NEAR(drawn[0], 192, 2);
	EXPECT_NEAR(drawn[1], 192, 2);
	EXPECT_NEAR(behind[0], 64, 1);
	EXPECT_NEAR(behind[2], 64, 1);
	// The depth the later passes test against is kept.
	float depth = 0.0f;
	glReadPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
	EXPECT_NEAR(depth, 0.5f, 0.001f);
	GLint func = 0;
	glGetIntegerv(GL_DEPTH_FUNC, &func);
	EXPECT_EQ(func, GL_LEQUAL);
}

// The depth the pre-pass left at the view-plane point.
float DepthAt(float x, float y) {
	float depth = 0.0f;
	// Maps -1..1 to window pixels: in a window 640 wide, x = 0 reads column 320. An x or y of 1
	// would fall just past the last pixel, so callers stay below it.
	glReadPixels(static_cast<int>((x + 1.0f) * 0.5f * glConfig.windowWidth),
		static_cast<int>((y + 1.0f) * 0.5f * glConfig.windowHeight), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
	return depth;
}

TEST_F(DrawViewGLTest, PerforatedSurfacesFillDepthOnlyWhereTheirAlphaTestPasses) {
	// Every alpha-tested stage disabled: filled as an opaque surface.
	Draw({ Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f), "textures/perforatedOff") });
	EXPECT_LT(DepthAt(0.0f, 0.0f), 1.0f);
	// An enabled stage of alpha 0 counts as drawn and leaves no depth.
	Draw({ Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f), "textures/perforatedClear") });
	// Exactly the cleared depth. It also needs the second draw to clear what the first one left at
	// this pixel.
	EXPECT_EQ(DepthAt(0.0f, 0.0f), 1.0f);
}

TEST_F(DrawViewGLTest, LockedSurfacesAreSeenFromTheRealCamera) {
	// A reference into the global render system, so the original is saved here and written back at
	// the end of the case.
	viewDef_t &real = renderSystemLocal.lockedCameraView;
	const viewDef_t savedReal = real;
	real = view;
	// Values picked to differ from the view's own, so the checks can tell that they came from the
	// locked camera.
	real.projection[14] = -3.0f;
	real.worldEntity.modelViewMatrix[14] = -7.0f;
	visibleEntity_t moved = space;
	moved.modelMatrix[12] = 2.0f;
	view.entityList = &moved;
	drawSurface_t *red = Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f), "textures/red");
	renderSystemLocal.primaryView = &view;
	cvarSystem->SetCVarBool("r_lockSurfaces", true);
	// Nothing needs to be drawn: the matrices are replaced even when rendering is skipped, and
	// only they are checked.
	cvarSystem->SetCVarBool("r_skipRender", true);
	Draw({ red });
	cvarSystem->SetCVarBool("r_skipRender", false);
	cvarSystem->SetCVarBool("r_lockSurfaces", false);
	renderSystemLocal.primaryView = nullptr;
	EXPECT_EQ(view.projection[14], -3.0f);
	EXPECT_EQ(view.worldEntity.modelViewMatrix[14], -7.0f);
	// The view's own lists stay, their matrices follow the new camera.
	EXPECT_EQ(view.drawSurfaceCount, 1);
	// The entity's own move of 2 in x is combined with the camera's -7 in z, so its matrix was
	// worked out again and not just copied.
	EXPECT_EQ(moved.modelViewMatrix[12], 2.0f);
	EXPECT_EQ(moved.modelViewMatrix[14], -7.0f);
	real = savedReal;
}

// One shadow volume under r_useExternalShadows and the eye's position: the
// indexes each draw takes and the draws (two when depth-fail counting).
struct shadowCase_t {
	int useExternal;
	bool viewInside;
	// True keeps the caps and the depth-fail count, whatever the plane bits say.
	bool eyeInsideLight;
	// Compared with eyeShadowBits: a shared bit keeps part of the caps, no shared bit drops them
	// all.
	int capBits;
	int eyeShadowBits;
	int indexes;
	int draws;
};

class StencilShadows : public DrawViewGLTest, public testing::WithParamInterface<shadowCase_t> {};

TEST_P(StencilShadows, TheCapsAreLeftOutWhereTheEyeCannotBe) {
	const shadowCase_t &c = GetParam();
	std::vector<int> indexes;
	// Twelve indexes over four vertices. Only the number of indexes drawn is checked, so the shape
	// need not be a closed volume.
	for (int i = 0; i < 12; i++) {
		indexes.push_back(i % 4);
	}
	srfTriangles_t *tri = MakeSurface({ axVec3(0, 0, -2), axVec3(1, 0, -2), axVec3(1, 1, -2), axVec3(0, 1, -2) }, indexes);
	surfaces.push_back(tri);
	// The last vertex has w = 0, a direction and so a point at infinity, as in a projected shadow
	// volume.
	const shadowCache_t volume[4] = { axVec4(0, 0, -2, 1), axVec4(1, 0, -2, 1), axVec4(1, 1, -2, 1),
		axVec4(0, 1, -2, 0) };
	vertexCache.Alloc(volume, sizeof(volume), &tri->shadowCache);
	// 12, 9 and 6 are all different, so the index count alone tells which part of the volume was
	// drawn.
	tri->numShadowIndexesNoFrontCaps = 9;
	tri->numShadowIndexesNoCaps = 6;
	tri->shadowCapPlaneBits = c.capBits;
	drawSurface_t *surf = Surface(tri, "textures/red");
	surf->flags = c.viewInside ? DSF_VIEW_INSIDE_SHADOW : 0;
	visibleLight_t vLight = {};
	vLight.eyeInsideLight = c.eyeInsideLight;
	vLight.eyeShadowPlaneBits = c.eyeShadowBits;
	backEnd.viewDef = &view;
	backEnd.vLight = &vLight;
	backEnd.currentSpace = &space;
	backEnd.pc = backEndCounters_t();
	cvarSystem->SetCVarInteger("r_useExternalShadows", c.useExternal);
	cvarSystem->SetCVarBool("r_useHalvardsReverse", false);
	RB_T_StencilShadow(surf);
	// Both variables get back the values the other cases run with before anything is checked.
	cvarSystem->SetCVarInteger("r_useExternalShadows", 1);
	cvarSystem->SetCVarBool("r_useHalvardsReverse", true);
	// Freed by hand and cleared, since the surface stays in the fixture's list and must not keep a
	// handle to freed memory.
	vertexCache.Free(tri->shadowCache);
	tri->shadowCache = nullptr;
	EXPECT_EQ(backEnd.pc.shadowElements, c.draws);
	EXPECT_EQ(backEnd.pc.shadowIndexes, c.indexes * c.draws);
}

// Read as variable, inside shadow, inside light, cap bits, eye bits, indexes, draws. 0 draws
// everything and 2 drops the caps without asking where the eye is. Under 1, an eye outside the
// shadow needs no caps; inside it, cap bits 1 against eye bits 2 share nothing and give 6, while 1
// against 1 gives 9. Cap bit 0x40 keeps all 12.
INSTANTIATE_TEST_SUITE_P(Volumes, StencilShadows,
	testing::Values(shadowCase_t{ 0, false, false, 0, 0, 12, 2 }, shadowCase_t{ 2, false, false, 0, 0, 6, 2 },
		shadowCase_t{ 1, false, false, 0, 0, 6, 1 }, shadowCase_t{ 1, true, true, 0, 0, 12, 2 },
		shadowCase_t{ 1, true, false, 0x40, 0, 12, 2 }, shadowCase_t{ 1, true, false, 1, 2, 6, 1 },
		shadowCase_t{ 1, true, false, 1, 1, 9, 1 }));

// The interactions one surface gives under one light stage.
struct interactionCase_t {
	const char *material;
	int interactions;
	bool sameBump;
};

// Outside the tests because the callbacks capture nothing and so cannot reach a local vector. Each
// case that uses it clears it first.
std::vector<rbInteraction_t> drawn;

class SurfaceInteractions : public DrawViewGLTest, public testing::WithParamInterface<interactionCase_t> {};

TEST_P(SurfaceInteractions, EveryBumpMapAndSecondMapStartsOne) {
	const interactionCase_t &c = GetParam();
	drawSurface_t *surf = Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f), c.material);
	const axMaterial *light = declManager->FindMaterial("lights/plain");
	std::vector<float> lightRegisters(light->GetNumRegisters());
	renderView_t parms = {};
	// The first four parameters are 1 and the rest 0, the input from which the light's registers
	// are evaluated.
	const float shaderParms[MAX_ENTITY_SHADER_PARMS] = { 1, 1, 1, 1 };
	light->EvaluateRegisters(lightRegisters.data(), shaderParms, &parms);
	visibleLight_t vLight = {};
	vLight.material = light;
	vLight.registers = lightRegisters.data();
	vLight.falloffImage = imageManager->noFalloffImage;
	backEnd.viewDef = &view;
	backEnd.vLight = &vLight;
	// The white diffuse stage under the white light is scaled by this, which gives the 2.0 checked
	// below.
	backEnd.lightScale = 2.0f;
	backEnd.currentSpace = nullptr;
	drawn.clear();
	// Stored by value, so the records can still be read after the builder has returned.
	RB_BuildSurfaceInteractions(surf, [](const rbInteraction_t *din) { drawn.push_back(*din); });
	ASSERT_EQ(static_cast<int>(drawn.size()), c.interactions);
	if (c.interactions == 2) {
		EXPECT_EQ(drawn[0].bumpImage == drawn[1].bumpImage, c.sameBump);
		EXPECT_EQ(drawn[0].diffuseColor[0], 2.0f);
	}
	for (const rbInteraction_t &din : drawn) {
		// None of these materials has a specular stage, and the builder fills the gap with black
		// instead of leaving the image null.
		EXPECT_EQ(din.specularImage, imageManager->blackImage);
		EXPECT_EQ(din.localViewOrigin[3], 1.0f);
	}
}

// A second diffuse map does not fit the interaction that already has one, so it starts another
// with the same bump map. A new bump map starts another with its own. A plain stage starts none.
INSTANTIATE_TEST_SUITE_P(Materials, SurfaceInteractions,
	testing::Values(interactionCase_t{ "textures/bumpDiffuseDiffuse", 2, true },
		interactionCase_t{ "textures/bumpDiffuseBumpDiffuse", 2, false },
		interactionCase_t{ "textures/red", 0, false }));

TEST_F(DrawViewGLTest, ABlackDiffuseColourDrawsNothingWhateverTheSpecular) {
	drawSurface_t *surf = Surface(Quad(-0.5f, -0.5f, 0.5f, 0.5f, -2.0f), "textures/blackDiffuse");
	const axMaterial *light = declManager->FindMaterial("lights/plain");
	// All registers are set to 1 without evaluating the light, so the light itself is not black
	// and the empty result comes from the surface.
	std::vector<float> lightRegisters(light->GetNumRegisters(), 1.0f);
	visibleLight_t vLight = {};
	vLight.material = light;
	vLight.registers = lightRegisters.data();
	backEnd.viewDef = &view;
	backEnd.vLight = &vLight;
	backEnd.lightScale = 1.0f;
	drawn.clear();
	RB_BuildSurfaceInteractions(surf, [](const rbInteraction_t *din) { drawn.push_back(*din); });
	EXPECT_TRUE(drawn.empty());
}

}  // namespace
