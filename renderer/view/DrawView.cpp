// The draw-surface core and the standard passes of one view: the depth
// pre-pass and the material stage passes.
#include "renderer/view/DrawView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "platform/GLimp.h"
#include "renderer/BackEnd.h"
#include "renderer/Cinematic.h"
#include "renderer/BackEndCVars.h"
#include "renderer/DrawStateBits.h"
#include "renderer/GLConfig.h"
#include "renderer/Image.h"
#include "renderer/ImageManager.h"
#include "renderer/Material.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/RenderCVars.h"

// Draws one view with fixed-function OpenGL. RB_DrawView stores the view in backEndView, the state
// the other functions here share, then sets up viewport and buffers, works out the light scale,
// lays down depth for 3-D views and draws the material stages. Both surface passes run through
// RB_ForEachDrawSurf, which prepares matrix, depth hacks and scissor before it calls the pass
// function. The order matters: the depth pass needs the cleared buffer, and unlit diffuse stages
// test against the depth that pass wrote.
rbViewState_t backEndView;

namespace {

// A diffuse stage the declaration made unlit: added over the black depth pass.
constexpr int UNLIT_DIFFUSE_MARKER = 9000;
// Source and destination blend bits together, compared with a stage's state bits after masking.
// The marker above is compared with the whole value instead.
constexpr int BLEND_ZERO_ONE = 0x21;
constexpr int BLEND_ONE_ONE = 0x20;
constexpr int BLEND_ALPHA = 0x65;

bool Is3D(const viewDef_t *view) {
	return view->entityList != nullptr;
}

// Leaves GL_MODELVIEW current, which RB_ForEachDrawSurf relies on when it loads a surface's matrix
// without choosing a matrix mode.
void LoadProjection(const float projection[16]) {
	glMatrixMode(GL_PROJECTION);
	glLoadMatrixf(projection);
	glMatrixMode(GL_MODELVIEW);
}

// Squeezes the surface into the front half of the depth range and shrinks the projection's depth
// translation to a quarter. The change is made on a copy, so EndDepthHack can reload the view's
// own projection.
void BeginWeaponDepthHack() {
	float projection[16];
	std::copy(backEndView.viewDef->projection, backEndView.viewDef->projection + 16, projection);
	projection[14] *= 0.25f;
	glDepthRange(0.0, 0.5);
	LoadProjection(projection);
}

// Starts from the view's projection and the full depth range, not from what the weapon hack left.
// When a space asks for both hacks, this one therefore replaces the other.
void BeginModelDepthHack(float depth) {
	float projection[16];
	std::copy(backEndView.viewDef->projection, backEndView.viewDef->projection + 16, projection);
	projection[14] -= depth;
	glDepthRange(0.0, 1.0);
	LoadProjection(projection);
}

void EndDepthHack() {
	glDepthRange(0.0, 1.0);
	LoadProjection(backEndView.viewDef->projection);
}

// The depth hacks of the surface's space; true when one was applied.
bool BeginDepthHacks(const visibleEntity_t *space) {
	bool hacked = false;
	if (space->weaponDepth) {
		BeginWeaponDepthHack();
		hacked = true;
	}
	if (space->depthOffset != 0.0f) {
		BeginModelDepthHack(space->depthOffset);
		hacked = true;
	}
	return hacked;
}

// Skips the GL call when the rectangle is already set, so currentScissor must match what GL holds;
// RB_BeginViewDrawing gives it its first value. Rectangles are relative to the viewport and
// include their last pixel: x1 = 10 and x2 = 19 give a width of 10.
void SetSurfaceScissor(const drawSurface_t *surf) {
	if (!r_useScissor.GetBool() || backEndView.currentScissor.Equals(surf->scissor)) {
		return;
	}
	backEndView.currentScissor = surf->scissor;
	const axScreenRect &viewport = backEndView.viewDef->viewport;
	glScissor(viewport.x1 + surf->scissor.x1, viewport.y1 + surf->scissor.y1, surf->scissor.x2 + 1 - surf->scissor.x1,
		surf->scissor.y2 + 1 - surf->scissor.y1);
}

// Position and texture coordinates are interleaved in axDrawVert: the coordinates begin at byte
// 12, after the three position floats.
void SetArraysFromCache(const srfTriangles_t *tri) {
	const auto *position = static_cast<const unsigned char *>(vertexCache.Position(tri->ambientCache));
	glVertexPointer(3, GL_FLOAT, sizeof(axDrawVert), position);
	glTexCoordPointer(2, GL_FLOAT, sizeof(axDrawVert), position + 12);
}

void BindStageImage(const textureStage_t &texture) {
	if (!texture.cinematic) {
		if (texture.image) {
			texture.image->Bind();
		}
		return;
	}
	if (r_skipDynamicTextures.GetBool()) {
		imageManager->defaultImage->Bind();
		return;
	}
	const viewDef_t *view = backEndView.viewDef;
	// Video time in milliseconds, shifted by the view's shader parameter 11 in seconds: a view
	// time of 2.5 with a parameter of 0.5 gives 3000.
	const int milliseconds = static_cast<int>(1000.0f * (view->timeSeconds + view->renderView.shaderParms[11]));
	if (glimpRenderThreadEnabled) {
		// The render thread decodes no video: the frame comes with the
		// image's next update, shown black until it is ready.
		if (texture.image) {
			texture.image->Bind();
			texture.image->cinematicTime = milliseconds;
		}
		return;
	}
	const cinFrame_t frame = texture.cinematic->ImageForTime(milliseconds);
	if (frame.pixels) {
		imageManager->cinematicImage->UploadScratch(frame.pixels, frame.width, frame.height);
	} else {
		imageManager->blackImage->Bind();
	}
}

// Writes the depth of surfaces that are not translucent and paints them black, so later additive
// stages start from nothing. Surfaces without indexes or cached vertices are passed over.
void T_FillDepthBuffer(const drawSurface_t *surf) {
	const axMaterial *material = surf->material;
	const srfTriangles_t *tri = surf->surface;
	if (!material->IsDrawn() || !tri->numIndexes || material->Coverage() == MC_TRANSLUCENT || !tri->ambientCache) {
		return;
	}
	const float *regs = surf->registers;
	int stage = 0;
	// Looks for one stage whose condition register is not zero. A material with stages that are
	// all switched off writes no depth, or it would hide what lies behind it; a material with no
	// stages at all still does.
	for (; stage < material->GetNumStages(); stage++) {
		if (regs[material->GetStage(stage)->conditionRegister] != 0.0f) {
			break;
		}
	}
	if (material->GetNumStages() && stage == material->GetNumStages()) {
		return;
	}
	glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
	SetArraysFromCache(tri);
	imageManager->whiteImage->Bind();
	RB_DrawIndexedSurface(tri);
}

// Draws the ambient stages of one surface in declaration order, reading conditions and colours
// from the surface's registers. GL state changed for a stage, such as the colour array and the
// texture matrix, is put back before the next one.
void T_RenderShaderPasses(const drawSurface_t *surf) {
	const axMaterial *material = surf->material;
	const srfTriangles_t *tri = surf->surface;
	if (!material->GetNumAmbientStages() || material->IsPortalSky()) {
		return;
	}
	if (!tri->numIndexes) {
		return;
	}
	if (!tri->ambientCache) {
		common->Printf("RB_T_RenderShaderPasses: !tri->ambientCache\n");
		return;
	}
	GL_SetCullMode(material->GetCullType());
	const bool polygonOffset = material->TestPolygonOffset();
	if (polygonOffset) {
		glEnable(GL_POLYGON_OFFSET_FILL);
		glPolygonOffset(r_offsetfactor.GetFloat(), r_offsetunits.GetFloat() * material->GetPolygonOffset());
	}
	const bool hacked = BeginDepthHacks(surf->entity);
	SetArraysFromCache(tri);
	const auto *position = static_cast<const unsigned char *>(vertexCache.Position(tri->ambientCache));
	const float *regs = surf->registers;

	for (int i = 0; i < material->GetNumStages(); i++) {
		const shaderStage_t *stage = material->GetStage(i);
		// Only ambient stages that are switched on are drawn here. A blend that keeps the
		// destination as it is would change no colour, and stages with a newStage are left out.
		if (regs[stage->conditionRegister] == 0.0f || stage->lighting != SL_AMBIENT ||
			(stage->drawStateBits & (GLS_SRCBLEND_BITS | GLS_DSTBLEND_BITS)) == BLEND_ZERO_ONE || stage->newStage) {
			continue;
		}
		const float color[4] = { regs[stage->color[0]], regs[stage->color[1]], regs[stage->color[2]],
			regs[stage->color[3]] };
		const int blend = stage->drawStateBits & (GLS_SRCBLEND_BITS | GLS_DSTBLEND_BITS);
		// Adding black changes nothing, so the draw call is saved; the next test does the same for
		// alpha blending at zero alpha.
		if (blend == BLEND_ONE_ONE && color[0] <= 0.0f && color[1] <= 0.0f && color[2] <= 0.0f) {
			continue;
		}
		if (blend == BLEND_ALPHA && color[3] <= 0.0f) {
			continue;
		}
		if (stage->vertexColor == SVC_IGNORE) {
			glColor4fv(color);
		} else {
			glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(axDrawVert), position + 56);
			glEnableClientState(GL_COLOR_ARRAY);
			glColor4fv(color);
		}
		BindStageImage(stage->texture);
		if (stage->drawStateBits == UNLIT_DIFFUSE_MARKER) {
			// The depth function kept in backEndView asks for depth equal to the pre-pass. Polygon
			// offset moves the surface away from the depth the pre-pass wrote without offset, so
			// an equal test could reject it, and the function is left out.
			GL_State(polygonOffset ? BLEND_ONE_ONE : static_cast<uint32_t>(backEndView.depthFunc | BLEND_ONE_ONE));
		} else {
			GL_State(static_cast<uint32_t>(stage->drawStateBits));
		}
		if (stage->texture.hasMatrix) {
			float matrix[16];
			RB_StageTextureMatrix(regs, stage->texture.matrix, matrix);
			glMatrixMode(GL_TEXTURE);
			glLoadMatrixf(matrix);
			glMatrixMode(GL_MODELVIEW);
		}
		RB_DrawIndexedSurface(tri);
		// Back to identity, as the next stage may have no matrix and would inherit this one.
		if (stage->texture.hasMatrix) {
			glMatrixMode(GL_TEXTURE);
			glLoadIdentity();
			glMatrixMode(GL_MODELVIEW);
		}
		if (stage->vertexColor != SVC_IGNORE) {
			glDisableClientState(GL_COLOR_ARRAY);
		}
	}
	if (polygonOffset) {
		glDisable(GL_POLYGON_OFFSET_FILL);
	}
	if (hacked) {
		EndDepthHack();
	}
}

// Stops before the first post-process surface; returns the surfaces handled.
int DrawStagePasses(drawSurface_t *const *surfs, int numSurfs) {
	GL_SelectTexture(0);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	int handled = 0;
	// Counting up to the first post-process surface relies on the list being ordered by sort
	// value.
	for (; handled < numSurfs; handled++) {
		if (surfs[handled]->material->GetSort() >= SS_POST_PROCESS) {
			break;
		}
	}
	RB_ForEachDrawSurf(surfs, handled, T_RenderShaderPasses);
	GL_SetCullMode(CT_FRONT_SIDED);
	glColor3f(1.0f, 1.0f, 1.0f);
	return handled;
}

// Depth is filled for 3-D views alone, since RB_BeginViewDrawing turns the depth test off for the
// others.
void DrawViewPasses() {
	const viewDef_t *view = backEndView.viewDef;
	backEndView.depthFunc = GLS_DEPTHFUNC_EQUAL;
	RB_BeginViewDrawing();
	RB_ComputeLightScale();
	if (Is3D(view)) {
		GL_State(0);
		glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		RB_ForEachDrawSurf(view->drawSurfaces, view->drawSurfaceCount, T_FillDepthBuffer);
	}
	glStencilFunc(GL_ALWAYS, 128, 255);
	DrawStagePasses(view->drawSurfaces, view->drawSurfaceCount);
}

}  // namespace

void RB_BeginViewDrawing() {
	const viewDef_t *view = backEndView.viewDef;
	LoadProjection(view->projection);
	const int *shift = renderSystemLocal.viewportShift;
	glViewport(shift[0] + view->viewport.x1, shift[1] + view->viewport.y1, view->viewport.x2 - view->viewport.x1 + 1,
		view->viewport.y2 - view->viewport.y1 + 1);
	glScissor(shift[0] + view->viewport.x1 + view->scissor.x1, shift[1] + view->viewport.y1 + view->scissor.y1,
		view->scissor.x2 - view->scissor.x1 + 1, view->scissor.y2 - view->scissor.y1 + 1);
	// Records the view's scissor just given to GL, so SetSurfaceScissor can tell whether a surface
	// needs another.
	backEndView.currentScissor = view->scissor;
	GL_State(GLS_DEPTHFUNC_ALWAYS);
	if (Is3D(view)) {
		// glClear obeys the stencil mask, so all eight bits are opened first. The clear value is
		// the top stencil bit: 8 bits give 128, which leaves room to count both up and down.
		glStencilMask(255);
		// A window without stencil bits has nothing to clear to.
		glClearStencil(glConfig.stencilBits > 0 ? 1 << (glConfig.stencilBits - 1) : 0);
		glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
		glEnable(GL_DEPTH_TEST);
	} else {
		glDisable(GL_DEPTH_TEST);
		glDisable(GL_STENCIL_TEST);
	}
	backEnd.glState.faceCulling = -1;
	GL_SetCullMode(CT_FRONT_SIDED);
}

// Finds the brightest light colour after r_lightScale, starting at 1, among lights that have
// interactions to draw. Above the limit, brightness moves from lightScale to overBright while
// their product stays r_lightScale: with a scale of 2, a brightest register of 2 and a limit of 2,
// the maximum is 4, overBright is 2 and lightScale is 1.
void RB_ComputeLightScale() {
	const float scale = r_lightScale.GetFloat();
	float maxValue = 1.0f;
	for (const visibleLight_t *vLight = backEndView.viewDef->lightList; vLight; vLight = vLight->next) {
		if (!vLight->litLocal && !vLight->litGlobal && !vLight->litTranslucent) {
			continue;
		}
		const axMaterial *material = vLight->material;
		for (int i = 0; i < material->GetNumStages(); i++) {
			const shaderStage_t *stage = material->GetStage(i);
			for (int c = 0; c < 3; c++) {
				maxValue = std::max(maxValue, scale * vLight->registers[stage->color[c]]);
			}
		}
	}
	backEndView.maxLightValue = maxValue;
	if (maxValue <= backEndLightLimit) {
		backEndView.lightScale = scale;
		backEndView.overBright = 1.0f;
	} else {
		backEndView.overBright = maxValue / backEndLightLimit;
		backEndView.lightScale = scale * backEndLightLimit / maxValue;
	}
}

// Expects the caller to have set the vertex arrays. With r_singleTriangle the first triangle alone
// is drawn.
void RB_DrawIndexedSurface(const srfTriangles_t *tri) {
	const int count = r_singleTriangle.GetBool() ? 3 : tri->numIndexes;
	glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, tri->indexes);
}

void RB_ForEachDrawSurf(drawSurface_t *const *surfs, int numSurfs, drawSurfPass_t pass) {
	// Null matches no surface's space, so the first surface loads its matrix whatever an earlier
	// pass left. Neighbours that share a space then reuse it.
	backEndView.currentSpace = nullptr;
	for (int i = 0; i < numSurfs; i++) {
		const drawSurface_t *surf = surfs[i];
		if (surf->entity != backEndView.currentSpace) {
			glLoadMatrixf(surf->entity->modelViewMatrix);
		}
		const bool hacked = BeginDepthHacks(surf->entity);
		SetSurfaceScissor(surf);
		pass(surf);
		if (hacked) {
			EndDepthHack();
		}
		backEndView.currentSpace = surf->entity;
	}
}

void RB_DrawView(const drawViewCommand_t *cmd) {
	const viewDef_t *view = cmd->view;
	backEndView.viewDef = view;
	// An empty view ends here, before any buffer is cleared.
	if (view->drawSurfaceCount == 0) {
		return;
	}
	if (r_skipRender.GetBool() && Is3D(view)) {
		return;
	}
	DrawViewPasses();
}
