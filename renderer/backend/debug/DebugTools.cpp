// The debug pass: each tool when its setting asks for it, in a fixed order,
// and the small routines the tools share.
#include "renderer/backend/debug/DebugTools.h"

#include <GL/gl.h>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Bounds.h"
#include "platform/GLimp.h"
#include "renderer/DrawStateBits.h"
#include "renderer/GLConfig.h"
#include "renderer/image/Image.h"
#include "renderer/material/Material.h"
#include "renderer/RenderMemory.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/backend/debug/DebugTables.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/frontend/RenderSystemLocal.h"

// Runs the debug tools whose settings are on and gives them shared helpers for matrices, scissor,
// boxes and stencil reading. RB_RenderDebugTools first checks that something is to be shown, then
// sets a common state, calls the tools in a fixed order and restores the state. The setup helpers
// record the matrix's space and the scissor in backEnd as they load them; a GL change without that
// record would make later code skip a load it needs.
void RB_DebugWorldSetup() {
	const viewDef_t *view = backEnd.viewDef;
	glLoadMatrixf(view->worldEntity.modelViewMatrix);
	backEnd.currentSpace = &view->worldEntity;
	// The scissor is relative to the viewport and its far edges are inclusive, hence the + 1: x1 =
	// 0 and x2 = 639 give a width of 640.
	glScissor(view->viewport.x1 + view->scissor.x1, view->viewport.y1 + view->scissor.y1,
		view->scissor.x2 + 1 - view->scissor.x1, view->scissor.y2 + 1 - view->scissor.y1);
	backEnd.currentScissor = view->scissor;
}

void RB_SimpleSurfaceSetup(const drawSurface_t *surf) {
	// Surfaces of the same entity in a row share one matrix load.
	if (surf->entity != backEnd.currentSpace) {
		glLoadMatrixf(surf->entity->modelViewMatrix);
		backEnd.currentSpace = surf->entity;
	}
	RB_SetSurfaceScissor(surf);
}

// Leaves the texture coordinate array off; RB_RenderDebugTools turns it on again after the last
// tool.
void RB_DebugNoTexture() {
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	GL_UnbindCurrentTexture();
}

// Resets what a tool may have changed in depth, line offset and culling, so that the next one
// starts from the same state.
void RB_DebugRestore() {
	glEnable(GL_DEPTH_TEST);
	glDisable(GL_POLYGON_OFFSET_LINE);
	glDepthRange(0.0, 1.0);
	GL_State(GLS_DEPTHFUNC_ALWAYS);
	GL_SetCullMode(CT_FRONT_SIDED);
}

// Draws the twelve edges of the box: a loop of four at the lowest z, one at the highest, then four
// uprights joining them.
void RB_DrawBoundsLines(const axBounds &b) {
	for (int z = 0; z < 2; z++) {
		glBegin(GL_LINE_LOOP);
		glVertex3f(b[0].x, b[0].y, b[z].z);
		glVertex3f(b[0].x, b[1].y, b[z].z);
		glVertex3f(b[1].x, b[1].y, b[z].z);
		glVertex3f(b[1].x, b[0].y, b[z].z);
		glEnd();
	}
	glBegin(GL_LINES);
	for (int x = 0; x < 2; x++) {
		for (int y = 0; y < 2; y++) {
			glVertex3f(b[x].x, b[y].y, b[0].z);
			glVertex3f(b[x].x, b[y].y, b[1].z);
		}
	}
	glEnd();
}

void RB_DrawBoundsIfNotEmpty(const axBounds &bounds) {
	// A minimum above the maximum means the bounds hold no point. A box of a single point passes,
	// since its two sides are equal.
	if (bounds[0].x > bounds[1].x) {
		return;
	}
	RB_DrawBoundsLines(bounds);
}

// Fills the view with the current colour by drawing a polygon instead of clearing. The stencil
// test is left as the caller set it, so the fill can be limited to chosen stencil values. Reaching
// 20 units to each side at distance 10, the square covers fields of view up to about 126 degrees.
void RB_PolygonClear() {
	// The matrix is not among the attributes saved next, so it needs its own push. The model-view
	// stack has to be the current one here.
	glPushMatrix();
	glPushAttrib(GL_ALL_ATTRIB_BITS);
	glLoadIdentity();
	glDisable(GL_TEXTURE_2D);
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_CULL_FACE);
	glDisable(GL_SCISSOR_TEST);
	glBegin(GL_POLYGON);
	glVertex3f(-20.0f, -20.0f, -10.0f);
	glVertex3f(20.0f, -20.0f, -10.0f);
	glVertex3f(20.0f, 20.0f, -10.0f);
	glVertex3f(-20.0f, 20.0f, -10.0f);
	glEnd();
	glPopAttrib();
	glPopMatrix();
}

namespace {

// The window's stencil values, one byte a pixel, in static memory.
unsigned char *ReadStencil(int &count) {
	count = glConfig.windowWidth * glConfig.windowHeight;
	// Asks for at least one byte, even for a window without pixels. The caller frees the buffer
	// with R_StaticFree.
	auto *stencil = static_cast<unsigned char *>(R_StaticAlloc(count > 0 ? count : 1));
	// Without this the GL pads each row to a multiple of four bytes by default: a row of 1366
	// pixels would take 1368 and the read would run past the buffer.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, glConfig.windowWidth, glConfig.windowHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil);
	return stencil;
}

}  // namespace

// Prints the average stencil value per pixel, which is the overdraw if the drawing before it
// raised the stencil once per layer. Pixels of 0, 1 and 5 give 2.0.
void RB_CountStencilBuffer() {
	int count;
	unsigned char *stencil = ReadStencil(count);
	// Wider than int, because a large window full of high values can pass its range: 5120 x 2880
	// pixels of 255 sum to about 3.8 billion.
	long long sum = 0;
	for (int i = 0; i < count; i++) {
		sum += stencil[i];
	}
	R_StaticFree(stencil);
	axLib::common->Printf("overdraw: %5.1f\n", count > 0 ? static_cast<float>(sum) / static_cast<float>(count) : 0.0f);
}

void RB_ScanStencilBuffer() {
	int count;
	unsigned char *stencil = ReadStencil(count);
	// One counter for each value a byte can have, so a pixel can index it without a check.
	int counts[256] = {};
	for (int i = 0; i < count; i++) {
		counts[stencil[i]]++;
	}
	R_StaticFree(stencil);
	axLib::common->Printf("stencil values:\n");
	for (int i = 0; i < 256; i++) {
		if (counts[i] != 0) {
			axLib::common->Printf("%i: %i\n", i, counts[i]);
		}
	}
}

namespace {

// Whether any tool has something to draw.
bool AnyToolShown() {
	// Has to cover every condition under which RB_RenderDebugTools calls a tool; a tool missing
	// here would show up only while another one is on.
	return r_showLightCount.GetInteger() != 0 || r_showShadowCount.GetInteger() != 0 ||
		   r_showTexturePolarity.GetBool() || r_showTangentSpace.GetInteger() != 0 || r_showVertexColor.GetBool() ||
		   r_showTris.GetInteger() != 0 || r_showUnsmoothedTangents.GetBool() || r_showSurfaceInfo.GetBool() ||
		   r_showEdges.GetBool() || r_showNormals.GetFloat() != 0.0f || r_showViewEntitys.GetInteger() != 0 ||
		   r_showLights.GetInteger() != 0 || r_showTextureVectors.GetFloat() != 0.0f || r_showDominantTri.GetBool() ||
		   r_testGamma.GetFloat() > 0.0f || r_testGammaBias.GetFloat() > 0.0f ||
		   renderSystemLocal.testImageRef != nullptr || r_showPortals.GetBool() || r_showSilhouette.GetBool() ||
		   r_showDepth.GetBool() || r_showIntensity.GetBool() || RB_NumDebugLines() > 0 || RB_NumDebugText() > 0 ||
		   RB_NumDebugPolygons() > 0 || r_showTrace.GetInteger() != 0;
}

}  // namespace

void RB_RenderDebugTools(drawSurface_t **drawSurfs, int numDrawSurfs) {
	const viewDef_t *view = backEnd.viewDef;
	// Returns before any GL state is touched, so a view with nothing to show is left exactly as it
	// was.
	if (glimpRenderThreadEnabled || view->entityList == nullptr || !AnyToolShown()) {
		return;
	}
	axLib::common->DevPrintf("---------- RB_RenderDebugTools ----------\n");
	// Fragments pass whatever depth the scene left, unless a tool sets another depth function.
	GL_State(GLS_DEPTHFUNC_ALWAYS);
	// The record and the GL's scissor are set together, so later scissor changes compare against
	// the truth.
	backEnd.currentScissor = view->scissor;
	glScissor(view->viewport.x1 + view->scissor.x1, view->viewport.y1 + view->scissor.y1,
		view->scissor.x2 + 1 - view->scissor.x1, view->scissor.y2 + 1 - view->scissor.y1);

	// The order matters where tools overlap, as later ones draw over the picture the earlier ones
	// left. Integer settings are passed on, so their value can choose a tool's mode.
	if (r_showLightCount.GetInteger() != 0) {
		RB_ShowLightCount(r_showLightCount.GetInteger());
	}
	if (r_showShadowCount.GetInteger() != 0) {
		RB_ShowShadowCount(r_showShadowCount.GetInteger());
	}
	if (r_showTexturePolarity.GetBool()) {
		RB_ShowTexturePolarity(drawSurfs, numDrawSurfs);
	}
	if (r_showTangentSpace.GetInteger() != 0) {
		RB_ShowTangentSpace(drawSurfs, numDrawSurfs, r_showTangentSpace.GetInteger());
	}
	if (r_showVertexColor.GetBool()) {
		RB_ShowVertexColor(drawSurfs, numDrawSurfs);
	}
	if (r_showTris.GetInteger() != 0) {
		RB_ShowTris(drawSurfs, numDrawSurfs, r_showTris.GetInteger());
	}
	if (r_showUnsmoothedTangents.GetBool()) {
		RB_ShowUnsmoothedTangents(drawSurfs, numDrawSurfs);
	}
	if (r_showSurfaceInfo.GetBool()) {
		RB_ShowSurfaceInfo();
	}
	if (r_showEdges.GetBool()) {
		RB_ShowEdges(drawSurfs, numDrawSurfs);
	}
	if (r_showNormals.GetFloat() != 0.0f) {
		RB_ShowNormals(drawSurfs, numDrawSurfs, r_showNormals.GetFloat());
	}
	if (r_showViewEntitys.GetInteger() != 0) {
		RB_ShowViewEntitys(r_showViewEntitys.GetInteger());
	}
	if (r_showLights.GetInteger() != 0) {
		RB_ShowLights(r_showLights.GetInteger());
	}
	if (r_showTextureVectors.GetFloat() != 0.0f) {
		RB_ShowTextureVectors(drawSurfs, numDrawSurfs, r_showTextureVectors.GetFloat());
	}
	if (r_showDominantTri.GetBool()) {
		RB_ShowDominantTris(drawSurfs, numDrawSurfs);
	}
	// The two gamma tests need a value above 0; unlike the settings compared with 0 above, a
	// negative one leaves them off.
	if (r_testGamma.GetFloat() > 0.0f) {
		RB_TestGamma();
	}
	if (r_testGammaBias.GetFloat() > 0.0f) {
		RB_TestGammaBias();
	}
	// The image reference itself is the switch here; no setting is consulted.
	if (renderSystemLocal.testImageRef != nullptr) {
		RB_TestImage();
	}
	if (r_showPortals.GetBool()) {
		RB_ShowPortals();
	}
	if (r_showSilhouette.GetBool()) {
		RB_ShowSilhouette();
	}
	if (r_showDepth.GetBool()) {
		RB_ShowDepthBuffer();
	}
	if (r_showIntensity.GetBool()) {
		RB_ShowIntensity();
	}
	if (RB_NumDebugLines() > 0) {
		RB_ShowDebugLines();
	}
	if (RB_NumDebugText() > 0) {
		RB_ShowDebugText();
	}
	// These two calls run whenever the pass does, even if another tool was the reason for it, so
	// each must cope with having nothing to show.
	RB_ShowDebugPolygons();
	RB_ShowTraceHits(drawSurfs, numDrawSurfs);
	// As every pass leaves it.
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	// Comes after the last tool, so the code that follows the pass does not inherit a tool's depth
	// range, line offset or culling.
	RB_DebugRestore();
}
