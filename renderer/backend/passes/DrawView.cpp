// The start of a view's drawing, its light scale, the depth hacks and the
// walk over its draw surfaces.
#include "renderer/backend/passes/DrawView.h"

#include <GL/gl.h>

#include <algorithm>

#include "framework/CVarSystem.h"
#include "platform/GLimp.h"
#include "renderer/DrawStateBits.h"
#include "renderer/GLConfig.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/backend/debug/DebugTools.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawViewPasses.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/view/MatrixHelpers.h"

namespace {

// Goes back to GL_MODELVIEW because the surface walks call glLoadMatrixf without choosing a matrix
// mode; left in projection mode, they would overwrite the projection.
void LoadProjection(const float projection[16]) {
	glMatrixMode(GL_PROJECTION);
	glLoadMatrixf(projection);
	glMatrixMode(GL_MODELVIEW);
}

// Always starts from the view's projection, so hacks never add up. With element 14 at -8, a scale
// of 0.25 gives -2 and a subtracted depth of 1 gives -9.
void LoadProjectionWithDepth(float depth, bool scale) {
	float projection[16];
	std::copy(backEnd.viewDef->projection, backEnd.viewDef->projection + 16, projection);
	if (scale) {
		projection[14] *= depth;
	} else {
		projection[14] -= depth;
	}
	LoadProjection(projection);
}

}  // namespace

// Squeezes the space into the nearer half of the depth range, on top of the scaled projection.
// Both stay in force until RB_EndDepthHack or another hack replaces them.
void RB_BeginWeaponDepthHack() {
	glDepthRange(0.0, 0.5);
	LoadProjectionWithDepth(0.25f, true);
}

void RB_BeginModelDepthHack(float depth) {
	glDepthRange(0.0, 1.0);
	LoadProjectionWithDepth(depth, false);
}

void RB_EndDepthHack() {
	glDepthRange(0.0, 1.0);
	LoadProjection(backEnd.viewDef->projection);
}

// When a space asks for both, the model hack comes second and wins: it resets the depth range to
// 0..1 and reloads the projection without the weapon scale. A true result obliges the caller to
// call RB_EndDepthHack after drawing.
bool RB_BeginSpaceDepthHacks(const visibleEntity_t *space) {
	bool hacked = false;
	if (space->weaponDepth) {
		RB_BeginWeaponDepthHack();
		hacked = true;
	}
	if (space->depthOffset != 0.0f) {
		RB_BeginModelDepthHack(space->depthOffset);
		hacked = true;
	}
	return hacked;
}

// The rectangle's corners are inclusive, hence the + 1: x1 = 10 and x2 = 19 make a width of 10.
// The comparison with currentScissor saves the GL call for neighbouring surfaces with equal
// rectangles, so the record must be updated with every change.
void RB_SetSurfaceScissor(const drawSurface_t *surf) {
	if (!r_useScissor.GetBool() || backEnd.currentScissor.Equals(surf->scissor)) {
		return;
	}
	backEnd.currentScissor = surf->scissor;
	const axScreenRect &viewport = backEnd.viewDef->viewport;
	glScissor(viewport.x1 + surf->scissor.x1, viewport.y1 + surf->scissor.y1, surf->scissor.x2 + 1 - surf->scissor.x1,
		surf->scissor.y2 + 1 - surf->scissor.y1);
}

void RB_BeginViewDrawing() {
	const viewDef_t *view = backEnd.viewDef;
	LoadProjection(view->projection);
	const int *shift = renderSystemLocal.viewportShift;
	glViewport(shift[0] + view->viewport.x1, shift[1] + view->viewport.y1, view->viewport.x2 - view->viewport.x1 + 1,
		view->viewport.y2 - view->viewport.y1 + 1);
	glScissor(shift[0] + view->viewport.x1 + view->scissor.x1, shift[1] + view->viewport.y1 + view->scissor.y1,
		view->scissor.x2 - view->scissor.x1 + 1, view->scissor.y2 - view->scissor.y1 + 1);
	// Matches the scissor just given to GL, so RB_SetSurfaceScissor does not compare the view's
	// first surface with a rectangle from an earlier view.
	backEnd.currentScissor = view->scissor;
	GL_State(GLS_DEPTHFUNC_ALWAYS);
	if (view->entityList) {
		// glClear obeys the stencil write mask, so all bits are opened first. The clear value is
		// the middle of the stencil range: 8 bits give 1 << 7 = 128, which leaves room to count
		// both up and down.
		glStencilMask(255);
		// A window without stencil bits has nothing to clear to.
		glClearStencil(glConfig.stencilBits > 0 ? 1 << (glConfig.stencilBits - 1) : 0);
		glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
		glEnable(GL_DEPTH_TEST);
	} else {
		glDisable(GL_DEPTH_TEST);
		glDisable(GL_STENCIL_TEST);
	}
	// Drops the cull mode recorded during earlier drawing before the front-sided one is asked for.
	backEnd.glState.faceCulling = -1;
	GL_SetCullMode(CT_FRONT_SIDED);
}

// Finds the brightest scaled light colour in the view and, if it exceeds backEndLightLimit, lowers
// lightScale to fit and keeps the lost factor in overBright. The product of the two stays equal to
// r_lightScale: with a scale of 2, a brightest register of 1 and a limit of 1, lightScale becomes
// 1 and overBright 2.
void RB_ComputeLightScale() {
	const float scale = r_lightScale.GetFloat();
	// Starting at 1 means a view without lights, or with dim ones only, still reports a maximum of
	// 1.
	float maxValue = 1.0f;
	for (const visibleLight_t *vLight = backEnd.viewDef->lightList; vLight; vLight = vLight->next) {
		// A light with no lit surfaces in any of its three chains draws nothing, so it must not
		// darken the others.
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
	backEnd.pc.maxLightValue = maxValue;
	if (maxValue <= backEndLightLimit) {
		backEnd.lightScale = scale;
		backEnd.overBright = 1.0f;
	} else {
		backEnd.overBright = maxValue / backEndLightLimit;
		backEnd.lightScale = scale * backEndLightLimit / maxValue;
	}
}

namespace {

// currentSpace is updated only after the pass has run, so the pass can compare it with
// surf->entity to see that a new space has begun. Depth hacks are set and undone around each
// surface, even when the next one has the same entity.
void RunOnSurface(const drawSurface_t *surf, drawSurfPass_t pass) {
	if (surf->entity != backEnd.currentSpace) {
		glLoadMatrixf(surf->entity->modelViewMatrix);
	}
	const bool hacked = RB_BeginSpaceDepthHacks(surf->entity);
	RB_SetSurfaceScissor(surf);
	pass(surf);
	if (hacked) {
		RB_EndDepthHack();
	}
	backEnd.currentSpace = surf->entity;
}

}  // namespace

void RB_ForEachDrawSurf(drawSurface_t *const *surfs, int numSurfs, drawSurfPass_t pass) {
	// Null matches no entity, so the first surface loads its matrix whatever was drawn before.
	backEnd.currentSpace = nullptr;
	for (int i = 0; i < numSurfs; i++) {
		RunOnSurface(surfs[i], pass);
	}
}

void RB_ForEachDrawSurfInChain(const drawSurface_t *chain, drawSurfPass_t pass) {
	backEnd.currentSpace = nullptr;
	// Follows the nextOnLight links, so an empty chain draws nothing.
	for (const drawSurface_t *surf = chain; surf; surf = surf->nextOnLight) {
		RunOnSurface(surf, pass);
	}
}

namespace {

// r_lockSurfaces: the locked scene's surfaces seen from the real camera,
// which the scene entry keeps in the render system.
void TakeLockedCamera(viewDef_t *view) {
	// Only the camera side is replaced; the entity, light and surface lists remain those of the
	// locked scene.
	const viewDef_t &real = renderSystemLocal.lockedCameraView;
	view->renderView = real.renderView;
	std::copy(real.projection, real.projection + 16, view->projection);
	view->worldEntity = real.worldEntity;
	view->flowOrigin = real.flowOrigin;
	view->subview = real.subview;
	view->mirrored = real.mirrored;
	view->xraySubview = real.xraySubview;
	view->clipPlaneCount = real.clipPlaneCount;
	view->clipPlane = real.clipPlane;
	view->viewport = real.viewport;
	view->scissor = real.scissor;
	view->parentView = real.parentView;
	view->sourceSurface = real.sourceSurface;
	std::copy(real.frustumPlanes, real.frustumPlanes + 5, view->frustumPlanes);
	view->frustumVolume = real.frustumVolume;
	view->originArea = real.originArea;
	// The entities' model-view matrices still belong to the locked camera, so each is rebuilt from
	// its model matrix and the real camera's world matrix, which therefore has to be copied first.
	for (visibleEntity_t *vEntity = view->entityList; vEntity; vEntity = vEntity->next) {
		R_MatrixMultiply(vEntity->modelMatrix, view->worldEntity.modelViewMatrix, vEntity->modelViewMatrix);
	}
}

}  // namespace

void RB_DrawView(const drawViewCommand_t *cmd) {
	viewDef_t *view = cmd->view;
	// Only the primary view is moved; other views keep the camera they came with.
	if (r_lockSurfaces.GetBool() && view == renderSystemLocal.primaryView) {
		TakeLockedCamera(view);
	}
	backEnd.viewDef = view;
	backEnd.currentRenderCopied = false;
	if (r_showOverDraw.GetInteger() != 0) {
		RB_SubstituteOverdrawMaterial();
	}
	// The view is already set as backEnd.viewDef by now, so even an empty view becomes the current
	// one.
	if (view->drawSurfaceCount == 0) {
		return;
	}
	// An entity list is what marks a view as 3D. Views without one are still drawn under
	// r_skipRender and r_skipRenderContext.
	const bool is3D = view->entityList != nullptr;
	if (r_skipRender.GetBool() && is3D) {
		return;
	}
	if (r_skipRenderContext.GetBool() && is3D) {
		GLimp_DeactivateContext();
	}
	backEnd.pc.surfacesDrawn += view->drawSurfaceCount;
	// A cinematic reset while the view is drawn starts at the view's time.
	backEnd.hasCurrentView = true;
	backEnd.currentViewTime = view->timeSeconds;
	RB_DrawViewPasses();
	backEnd.hasCurrentView = false;
	if (r_skipRenderContext.GetBool() && is3D) {
		// GL calls made without a context change no GL state, so once the context is back the
		// state is reset to defaults rather than assumed to match what the passes recorded.
		GLimp_ActivateContext();
		GL_ResetDefaultState();
	}
}
