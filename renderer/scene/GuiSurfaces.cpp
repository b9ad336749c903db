// GUIs drawn on model surfaces: the surface's texture frame and the GUI's
// draw mapped onto it, nested to a fixed depth.
#include "renderer/scene/GuiSurfaces.h"

#include <cmath>

#include "framework/CVarSystem.h"
#include "framework/services/UserInterface.h"
#include "renderer/FrameCounters.h"
#include "renderer/RenderCVars.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/MatrixHelpers.h"

namespace {

// Depths 0 to 3 draw; a call at depth 4 returns before it changes anything.
constexpr int MAX_GUI_NESTING = 4;

}  // namespace

// The axes come from the first triangle alone and the anchor from the texture range of all
// vertexes, so the frame fits the whole surface only where one flat mapping covers it.
void R_SurfaceTextureFrame(const srfTriangles_t *tri, axVec3 &origin, axVec3 axis[3]) {
	origin.Zero();
	axis[0].Zero();
	axis[1].Zero();
	axis[2].Zero();
	if (tri->numIndexes < 3) {
		return;
	}
	float bounds[2][2] = {{1e6f, 1e6f}, {-1e6f, -1e6f}};
	for (int i = 0; i < tri->numVerts; i++) {
		for (int j = 0; j < 2; j++) {
			const float st = tri->verts[i].st[j];
			bounds[0][j] = st < bounds[0][j] ? st : bounds[0][j];
			bounds[1][j] = st > bounds[1][j] ? st : bounds[1][j];
		}
	}
	float anchor[2] = {0.0f, 0.0f};
	if (tri->numVerts > 0) {
		// Rounds down to the whole tile: a range of 2.0 to 3.0 has its centre at 2.5 and its
		// anchor at 2.
		anchor[0] = std::floor((bounds[0][0] + bounds[1][0]) * 0.5f);
		anchor[1] = std::floor((bounds[0][1] + bounds[1][1]) * 0.5f);
	}
	const axDrawVert &a = tri->verts[tri->indexes[0]];
	const axDrawVert &b = tri->verts[tri->indexes[1]];
	const axDrawVert &c = tri->verts[tri->indexes[2]];
	const axVec3 d1 = b.xyz - a.xyz;
	const axVec3 d2 = c.xyz - a.xyz;
	const float ds1 = b.st[0] - a.st[0], dt1 = b.st[1] - a.st[1];
	const float ds2 = c.st[0] - a.st[0], dt2 = c.st[1] - a.st[1];
	const float area = ds1 * dt2 - dt1 * ds2;
	// Tested before the division; the outputs still hold the zeros set on entry.
	if (area == 0.0f) {
		return;
	}
	const float inv = 1.0f / area;
	// Solves d1 = S * ds1 + T * dt1 and d2 = S * ds2 + T * dt2 for the directions S and T. An edge
	// 10 units long that spans 2 of s and none of t gives an S of length 5.
	axis[0] = (d1 * dt2 - d2 * dt1) * inv;
	axis[1] = (d2 * ds1 - d1 * ds2) * inv;
	// Points opposite to d1 x d2: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,-1).
	axVec3 normal = (a.xyz - b.xyz).Cross(c.xyz - b.xyz);
	normal *= axMath::RSqrt(normal.LengthSqr());
	normal.FixDegenerateNormal();
	axis[2] = normal;
	// Walks from the first corner to the anchor: from st (2.25, 3.5) to (2, 3) is -0.25 S and -0.5
	// T.
	origin = a.xyz + axis[0] * (anchor[0] - a.st[0]) + axis[1] * (anchor[1] - a.st[1]);
}

void R_DrawGuiOnSurface(axUserInterface *gui, const drawSurface_t *drawSurf) {
	if (r_skipGuiShaders.GetInteger() == 1 || renderSystemLocal.guiNestingDepth >= MAX_GUI_NESTING) {
		return;
	}
	frameCounters.guiSurfs++;
	axVec3 origin, axis[3];
	R_SurfaceTextureFrame(drawSurf->surface, origin, axis);
	float guiMatrix[16];
	// Scaled so that the GUI point (640, 480) lands on origin + S + T.
	for (int i = 0; i < 3; i++) {
		guiMatrix[i] = axis[0][i] / 640.0f;
		guiMatrix[4 + i] = axis[1][i] / 480.0f;
		guiMatrix[8 + i] = axis[2][i];
		guiMatrix[12 + i] = origin[i];
	}
	guiMatrix[3] = guiMatrix[7] = guiMatrix[11] = 0.0f;
	guiMatrix[15] = 1.0f;
	float modelMatrix[16];
	R_MatrixMultiply(guiMatrix, drawSurf->entity->modelMatrix, modelMatrix);

	axGuiModel *model = renderSystemLocal.guiDrawModel;
	// Raised before the redraw and lowered after the emit, so that a call made from within either
	// sees the deeper level.
	renderSystemLocal.guiNestingDepth++;
	model->Clear();
	gui->Redraw(renderSystemLocal.currentView->renderView.time);
	model->EmitToCurrentView(modelMatrix, drawSurf->entity->weaponDepth);
	model->Clear();
	renderSystemLocal.guiNestingDepth--;
}
