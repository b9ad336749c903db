// One side of a light's shadow map at its level of detail, and the lit
// surfaces that look it up. The map's red channel holds the depth the
// depth programs compute; the depth attachment only orders the casters.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "framework/Common.h"
#include "lib/math/Math.h"
#include "renderer/DrawStateBits.h"
#include "renderer/Framebuffer.h"
#include "renderer/GLConfig.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawInteraction.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/backend/glsl/GLSLInteraction.h"
#include "renderer/backend/glsl/GLSLPrograms.h"
#include "renderer/backend/passes/ShadowMapPass.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/MatrixHelpers.h"
#include "renderer/view/ViewTransforms.h"

// Each row computes 2x - w, so the mapping holds after the divide by w: 0.75 with w = 1 becomes
// 0.5.
const float textureToClipMatrix[16] = {2, 0, 0, -1, 0, 2, 0, -1, 0, 0, 2, -1, 0, 0, 0, 1};
const char *const shadowMapSideNames[6] = {"+X", "-X", "+Y", "-Y", "+Z", "-Z"};
// Indexed by the light's level of detail and used when morw_r_shadowMapSampleSize is negative.
const float shadowMapSampleSizes[5] = {1.0f, 0.5f, 0.2f, 0.2f, 0.1f};

namespace {

const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Where in the image manager's shadow maps each level's kinds begin.
constexpr int CUBE_MAPS = 5;
// The one image array holds 2-D maps from 0, cube maps from 5 and depth images from 10, so level 2
// uses entries 2, 7 and 12.
constexpr int DEPTH_IMAGES = 10;
// Lookup sample spreads of cube and 2-D maps.
constexpr float CUBE_SAMPLE_FACTOR = 1.0f;
constexpr float MAP_SAMPLE_FACTOR = 0.01f;
// The debug filter's bits by light type.
constexpr int PARALLEL_BIT = 1;
// The bits add up: a filter of 5 is 1 + 4 and lets parallel and spot lights cast while point
// lights are skipped.
constexpr int POINT_BIT = 2;
constexpr int SPOT_BIT = 4;

enum shadowLightType_t { LIGHT_PARALLEL, LIGHT_POINT, LIGHT_SPOT };

// The parallel flag is tested first, so a light with both flags set counts as parallel.
shadowLightType_t LightType(const visibleLight_t *vLight) {
	if (vLight->isParallel) {
		return LIGHT_PARALLEL;
	}
	return vLight->isPoint ? LIGHT_POINT : LIGHT_SPOT;
}

// Eye coordinates of each cube face of the vector d from the light: row i
// of the face gives eye component i, so that the face's view looks down -z.
const float cubeFaceAxes[6][3][3] = {
	{{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}},
	{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
	{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
	{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
	{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
	{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

// The last column moves the light to the eye's origin. For side 0 and a light at x = 10, row 2 is
// (-1, 0, 0, 10), so a point at x = 15 gets eye z -5, five units ahead. The side must be 0 to 5,
// as it indexes the face table.
void CubeFaceViewMatrix(int side, const axVec3 &lightOrigin, float out[16]) {
	std::memset(out, 0, sizeof(float) * 16);
	for (int r = 0; r < 3; r++) {
		const float *axis = cubeFaceAxes[side][r];
		out[4 * r + 0] = axis[0];
		out[4 * r + 1] = axis[1];
		out[4 * r + 2] = axis[2];
		out[4 * r + 3] = -(axis[0] * lightOrigin.x + axis[1] * lightOrigin.y + axis[2] * lightOrigin.z);
	}
	out[15] = 1.0f;
}

// An infinite far plane and a near distance of 4 over the side's field of view.
void CubeFaceProjection(float out[16]) {
	// Dividing by 360 rather than 180 turns the full angle in degrees into half of it in radians.
	// At 90 degrees the tangent is 1, so f is 1 and neighbouring faces just meet.
	const float f = 1.0f / std::tan(axMath::PI * r_shadowMapFrustumFOV.GetFloat() / 360.0f);
	std::memset(out, 0, sizeof(float) * 16);
	out[0] = f;
	out[5] = f;
	// At distance d clip z is 0.999d - 8 and w is d, so depth is 0.999 - 8/d: about -1 at 4 and
	// 0.989 at 800. It stays below 1 at any distance, so no caster is cut off at the far side.
	out[10] = -0.999f;
	out[11] = -8.0f;
	out[14] = -1.0f;
}

// A parallel light's world turned about the middle of its box so that the
// box's depth runs along the light: the box's projection then holds the
// light's volume, and depth grows away from the light as the depth test
// needs.
void ParallelViewMatrix(const visibleLight_t *vLight, float out[16]) {
	// The light's centre vector serves as its direction. A zero vector has none, so straight up
	// stands in for it.
	axVec3 towardLight = vLight->center;
	if (towardLight.Normalize() == 0.0f) {
		towardLight.Set(0.0f, 0.0f, 1.0f);
	}
	float fromBox[16];
	axVec3 middle(0.0f, 0.0f, 0.0f);
	// When the matrix has no inverse the middle stays at the world origin and the turn happens
	// about that point.
	if (R_MatrixInverse(vLight->shadowMatrix, fromBox)) {
		for (int r = 0; r < 3; r++) {
			// Sends the box's middle (0.5, 0.5, 0.5) back into the world: a row of (100, 0, 0,
			// -50) gives 0.5 x 100 - 50 = 0. There is no divide by w, so the shadow matrix is
			// taken to be affine.
			middle[r] = 0.5f * (fromBox[r * 4] + fromBox[r * 4 + 1] + fromBox[r * 4 + 2]) + fromBox[r * 4 + 3];
		}
	}
	float turn[16];
	R_AxisToViewMatrix(middle, towardLight.ToMat3(), turn);
	float back[16];
	R_AxisOriginToMatrix(middle, axMat3::identity, back);
	R_MatrixMultiply(back, turn, out);
}

// View and projection of one side, stored in the side's pair.
void SideMatrices(const visibleLight_t *vLight, int side) {
	// A side of -1 shares pair 0, the pair that RB_GLSL_SetShadowUniforms reads for its lookups.
	const int pair = side >= 0 ? side : 0;
	float *view = backEnd.shadowViewMatrices[pair];
	float *projection = backEnd.shadowProjectionMatrices[pair];
	const shadowLightType_t type = LightType(vLight);
	if (type == LIGHT_PARALLEL && side >= 0) {
		ParallelViewMatrix(vLight, view);
		std::memcpy(projection, vLight->shadowMatrix, sizeof(float) * 16);
	} else if (type == LIGHT_POINT && side >= 0) {
		CubeFaceViewMatrix(side, vLight->lightOrigin, view);
		CubeFaceProjection(projection);
	} else {
		// The light's own matrix already leads from the world to its texture box, so the view has
		// nothing to add. Point and parallel lights drawn with side -1 come here too.
		std::memcpy(view, IDENTITY, sizeof(IDENTITY));
		std::memcpy(projection, vLight->shadowMatrix, sizeof(float) * 16);
	}
}

// Projection x view x the space's model matrix, row by row; spot and
// parallel lights draw their texture-space box into clip space, and their
// lookups read it through the same matrix.
void SpaceShadowMatrix(const visibleEntity_t *space, int pair, bool toClip, float out[16]) {
	float viewProjection[16];
	// With matrices held row by row the right-hand factor applies first: view, then projection.
	R_MatrixMultiply(backEnd.shadowProjectionMatrices[pair], backEnd.shadowViewMatrices[pair], viewProjection);
	float model[16];
	// The entity stores its matrix column by column, so it is transposed to fit the row-by-row
	// products.
	R_MatrixTranspose(space->modelMatrix, model);
	if (!toClip) {
		R_MatrixMultiply(viewProjection, model, out);
		return;
	}
	float textureSpace[16];
	R_MatrixMultiply(viewProjection, model, textureSpace);
	R_MatrixMultiply(textureToClipMatrix, textureSpace, out);
}

// Splits by type and side just as SideMatrices does. The two must change together, or a program
// would be fed matrices made for another kind of projection.
const glslProgram_t *DepthProgram(shadowLightType_t type, int side) {
	if (type == LIGHT_PARALLEL && side >= 0) {
		return &depthParallelShader;
	}
	if (type == LIGHT_POINT && side >= 0) {
		return &depthPointLightShader;
	}
	return &depthShader;
}

char shadowMapPassKind = 'G';

// Has to run while the map's framebuffer is still bound, because RB_SaveColorBuffer reads whatever
// is current. The light's address in the name keeps the lights of a frame apart, and a side
// outside 0 to 5 gets an empty side name.
void SaveSide(const visibleLight_t *vLight, int side) {
	static const char *const typeNames[] = {"parallel", "point", "spot"};
	char name[256];
	axStr::snPrintf(name, sizeof(name), "sm/shadow_map_%p_SHADOWS(%c)_TYPE(%s)_SIDE(%d %s)_LOD(%d).tga",
		static_cast<const void *>(vLight), shadowMapPassKind, typeNames[LightType(vLight)], side,
		side >= 0 && side < 6 ? shadowMapSideNames[side] : "", vLight->shadowLod);
	RB_SaveColorBuffer(name);
}

// Fits just the exits taken before RB_ShadowMapPass changes program, culling or polygon offset;
// later exits have to go through the full restore at its end.
void EndPassEarly() {
	Framebuffer::BindNull();
	RB_RestoreViewViewport();
}

}  // namespace

void RB_SetShadowMapPassKind(char kind) {
	shadowMapPassKind = kind;
}

void RB_RestoreViewViewport() {
	const viewDef_t *view = backEnd.viewDef;
	const int *shift = renderSystemLocal.viewportShift;
	const axScreenRect &viewport = view->viewport;
	const axScreenRect &scissor = view->scissor;
	// The rectangles include their last pixel, hence the + 1: x1 = 0 and x2 = 639 make a width of
	// 640.
	glViewport(shift[0] + viewport.x1, shift[1] + viewport.y1, viewport.x2 + 1 - viewport.x1,
		viewport.y2 + 1 - viewport.y1);
	// The scissor is stored relative to the viewport, so the viewport's corner is added to it.
	glScissor(shift[0] + viewport.x1 + scissor.x1, shift[1] + viewport.y1 + scissor.y1, scissor.x2 + 1 - scissor.x1,
		scissor.y2 + 1 - scissor.y1);
	// Keeps the remembered scissor in step with what GL now holds.
	backEnd.currentScissor = scissor;
}

void RB_SaveColorBuffer(const char *fileName) {
	const Framebuffer *fb = backEnd.currentFramebuffer;
	// With no framebuffer bound the image is the window, so its size comes from the window
	// instead.
	const int width = fb ? fb->GetWidth() : glConfig.windowWidth;
	const int height = fb ? fb->GetHeight() : glConfig.windowHeight;
	// The cast makes the whole product a size_t, so a large buffer does not overflow int; 640 x
	// 480 needs 1,228,800 bytes.
	std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
	glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	R_WriteTGA(fileName, pixels.data(), width, height);
}

// Binds and attaches the level's images, clears on request, then draws the chain from the light
// with the matrices SideMatrices stores. backEnd.vLight must be set, and its shadowLod picks the
// size, framebuffer and images together. Without clear the casters are added to what the map
// already holds. On each way out the framebuffer is unbound and the view's viewport and scissor
// are back in place.
void RB_ShadowMapPass(const drawSurface_t *chain, int side, bool clear) {
	const visibleLight_t *vLight = backEnd.vLight;
	const int level = vLight->shadowLod;
	const int size = shadowMapResolutions[level];
	const shadowLightType_t type = LightType(vLight);
	// Twelve times per point light and frame: for developers only.
	axLib::common->DevPrintf("---------- RB_ShadowMapPass( side = %i ) ----------\n", side);

	Framebuffer *fb = shadowMapFrameBuffers[level];
	fb->Bind();
	fb->AddShadowMapBuffers();
	axImage *const *maps = imageManager->shadowMapImages;
	fb->AttachImageDepth(maps[DEPTH_IMAGES + level]);
	// A point light's sides go to the faces of one cube map, while its side -1 and the other light
	// types use the level's 2-D map.
	if (type == LIGHT_POINT && side >= 0) {
		fb->AttachImageColorSide(maps[CUBE_MAPS + level], side);
	} else {
		fb->AttachImageColor(maps[level]);
	}
	glViewport(0, 0, size, size);
	// Comes before the clear because glClear is confined to the scissor rectangle, and the view's
	// would cover the wrong part of the map.
	glScissor(0, 0, size, size);
	if (clear) {
		// Every kind clears to the farthest depth, so that what nothing
		// covers is lit.
		GLfloat saved[4];
		// The clear colour is global GL state, so the value found here is put back for later
		// clears.
		glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
		glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		glClearColor(saved[0], saved[1], saved[2], saved[3]);
	}
	// Tested after the clear, so a light without casters still gets a fresh map in which nothing
	// is shadowed.
	if (!chain) {
		EndPassEarly();
		return;
	}
	const int filter = morw_r_shadowMapLightType.GetInteger();
	const int bit = type == LIGHT_PARALLEL ? PARALLEL_BIT : type == LIGHT_POINT ? POINT_BIT : SPOT_BIT;
	// A filter of 0 or less lets all types through. A light that is filtered out keeps its cleared
	// map and so casts no shadow.
	if (filter > 0 && !(filter & bit)) {
		EndPassEarly();
		return;
	}

	const glslProgram_t *program = DepthProgram(type, side);
	GL_UseProgramObject(program);
	GL_Uniform1f(GLSL_U_NEAR, morw_r_shadowMapFrustumNear.GetFloat());
	GL_Uniform1f(GLSL_U_FAR, morw_r_shadowMapFrustumFar.GetFloat());
	GL_EnableVertexAttribArray(GLSL_ATTR_VERTEX);

	// Taken before the first change below, as the end of the pass restores from these two values.
	const uint32_t savedBits = backEnd.glState.stateBits;
	const int savedCulling = backEnd.glState.faceCulling;
	const float factor = r_shadowMapPolygonFactor.GetFloat();
	const float units = r_shadowMapPolygonOffset.GetFloat();
	// A positive offset pushes depth away from the light and a negative one pulls it closer, so
	// the sign flips when back faces are the casters.
	switch (r_shadowMapOccluderFacing.GetInteger()) {
	case 0:
		GL_SetCullMode(CT_FRONT_SIDED);
		glPolygonOffset(factor, units);
		break;
	case 1:
		GL_SetCullMode(CT_BACK_SIDED);
		glPolygonOffset(-factor, -units);
		break;
	default:
		GL_SetCullMode(CT_TWO_SIDED);
		glPolygonOffset(factor, units);
		break;
	}
	glEnable(GL_POLYGON_OFFSET_FILL);

	// Must precede the loop, where SpaceShadowMatrix reads the pair stored here.
	SideMatrices(vLight, side);
	const int pair = side >= 0 ? side : 0;
	// The light's own matrix ends in a 0 to 1 box that still has to be stretched to clip space; a
	// cube face projection already ends there.
	const bool toClip = type != LIGHT_POINT || side < 0;
	// The red channel has to hold one caster's depth as computed, and blending would mix it with
	// the value underneath.
	glDisable(GL_BLEND);
	GL_State(0);
	// Matches no entity, so the first surface drawn uploads the matrices.
	backEnd.currentSpace = nullptr;
	const float globalOrigin[4] = {vLight->lightOrigin.x, vLight->lightOrigin.y, vLight->lightOrigin.z, 1.0f};
	for (const drawSurface_t *surf = chain; surf; surf = surf->nextOnLight) {
		const srfTriangles_t *tri = surf->surface;
		// Surfaces with no triangles, no indexes or no shadow vertices in the cache have nothing
		// to draw and are passed over.
		if (!tri || tri->numIndexes < 1 || !tri->shadowCache) {
			continue;
		}
		const visibleEntity_t *space = surf->entity;
		// Neighbouring surfaces of one entity share these uniforms, so they are sent again just
		// when the entity changes.
		if (space != backEnd.currentSpace) {
			float mvp[16];
			SpaceShadowMatrix(space, pair, toClip, mvp);
			GL_UniformMatrix4fv(GLSL_U_MODELVIEWPROJECTIONMATRIX, mvp);
			GL_UniformMatrix4fv(GLSL_U_MODELMATRIX, space->modelMatrix);
			GL_Uniform4fv(GLSL_U_GLOBALLIGHTORIGIN, globalOrigin);
			axVec3 local;
			R_GlobalPointToLocal(space->modelMatrix, vLight->lightOrigin, local);
			const float localOrigin[4] = {local.x, local.y, local.z, 0.0f};
			GL_Uniform4fv(GLSL_U_LIGHTORIGIN, localOrigin);
			backEnd.currentSpace = space;
		}
		GL_UseProgramObject(program);
		const void *position = vertexCache.Position(tri->shadowCache);
		GL_VertexAttribPointer(GLSL_ATTR_VERTEX, 4, GL_FLOAT, false, sizeof(shadowCache_t), position);
		glVertexPointer(4, GL_FLOAT, sizeof(shadowCache_t), position);
		RB_DrawIndexedSurface(tri);
	}
	// Other passes keep different uniforms per space, so the next one must not take this entity as
	// already loaded.
	backEnd.currentSpace = nullptr;
	if (SaveColorBuffer.GetBool()) {
		SaveSide(vLight, side);
	}

	GL_DisableVertexAttribArray(GLSL_ATTR_VERTEX);
	GL_UseProgramObject(nullptr);
	Framebuffer::BindNull();
	glDisable(GL_POLYGON_OFFSET_FILL);
	GL_State(savedBits);
	GL_SetCullMode(savedCulling);
	// Blending was turned off by a direct GL call above, so it is turned on again by one.
	glEnable(GL_BLEND);
	RB_RestoreViewViewport();
}

// Adds the light to a chain of surfaces, one interaction at a time through
// RB_GLSL_DrawInteraction. An empty chain returns before any state is touched.
void RB_GLSL_CreateShadowMapInteractions(const drawSurface_t *chain) {
	if (!chain) {
		return;
	}
	const visibleLight_t *vLight = backEnd.vLight;
	const bool phong = lightModelState.usePhong;
	const glslProgram_t *program;
	switch (LightType(vLight)) {
	case LIGHT_PARALLEL:
		program = phong ? &interactionParallelShadowMappingShader : &interactionBlinnPhongParallelShadowMappingShader;
		break;
	case LIGHT_POINT:
		program = phong ? &interactionPointLightShadowMappingShader
						: &interactionBlinnPhongPointLightShadowMappingShader;
		break;
	default:
		program = phong ? &interactionShadowMappingShader : &interactionBlinnPhongShadowMappingShader;
		break;
	}
	GL_UseProgramObject(program);
	// Near and far come from the same variables as in RB_ShadowMapPass, so the stored depths and
	// the ones compared with them share a scale.
	GL_Uniform1f(GLSL_U_NEAR, morw_r_shadowMapFrustumNear.GetFloat());
	GL_Uniform1f(GLSL_U_FAR, morw_r_shadowMapFrustumFar.GetFloat());
	// One plus one blending sums the lights: 0.3 already in the buffer and 0.4 from this light
	// give 0.7.
	GL_State(GLS_SRCBLEND_ONE | GLS_DSTBLEND_ONE | GLS_DEPTHMASK | static_cast<uint32_t>(backEnd.depthFunc));
	RB_GLSL_EnableArrays(true);
	GL_Uniform1f(GLSL_U_BIAS, morw_r_shadowMapBias.GetFloat());
	GL_Uniform1f(GLSL_U_ALPHA, morw_r_shadowMapAlpha.GetFloat());
	GL_SelectTexture(5);
	imageManager->specularTableImage->Bind();
	backEnd.currentSpace = nullptr;
	// Raised for this chain alone and lowered again before RB_GLSL_FinishChain, so that it does
	// not carry over into chains drawn without a shadow map.
	glslChainUsesShadowMap = true;
	const float globalOrigin[4] = {vLight->lightOrigin.x, vLight->lightOrigin.y, vLight->lightOrigin.z, 1.0f};
	for (const drawSurface_t *surf = chain; surf; surf = surf->nextOnLight) {
		// A surface whose arrays cannot be pointed at is skipped and the rest of the chain goes
		// on.
		if (!RB_GLSL_PointArrays(surf)) {
			continue;
		}
		GL_UniformMatrix4fv(GLSL_U_MODELMATRIX, surf->entity->modelMatrix);
		GL_Uniform4fv(GLSL_U_GLOBALLIGHTORIGIN, globalOrigin);
		RB_BuildSurfaceInteractions(surf, RB_GLSL_DrawInteraction);
	}
	glslChainUsesShadowMap = false;
	RB_GLSL_FinishChain(6);
}

// Rebuilds the matrix from pair 0 as SideMatrices last stored it, so the light's map has to be
// drawn before its surfaces are lit. The level picks the same image that pass drew into.
void RB_GLSL_SetShadowUniforms(const rbInteraction_t *din) {
	const visibleLight_t *vLight = backEnd.vLight;
	const shadowLightType_t type = LightType(vLight);
	const int level = vLight->shadowLod;
	float shadowMVP[16];
	SpaceShadowMatrix(din->surf->entity, 0, type != LIGHT_POINT, shadowMVP);
	GL_UniformMatrix4fv(GLSL_U_SHADOWMVPMATRIX, shadowMVP);
	GL_SelectTexture(6);
	axImage *const *maps = imageManager->shadowMapImages;
	float factor;
	if (type == LIGHT_POINT) {
		maps[CUBE_MAPS + level]->Bind();
		factor = CUBE_SAMPLE_FACTOR;
	} else {
		maps[level]->Bind();
		factor = MAP_SAMPLE_FACTOR;
	}
	const float spread = morw_r_shadowMapSampleSize.GetFloat();
	// A spread of 0 or more overrides the table. With a negative one, level 1 gives 0.01 x 0.5 =
	// 0.005 for a 2-D map and 1 x 0.5 = 0.5 for a cube map.
	GL_Uniform1f(GLSL_U_SAMPLESIZE, factor * (spread >= 0.0f ? spread : shadowMapSampleSizes[level]));
}
