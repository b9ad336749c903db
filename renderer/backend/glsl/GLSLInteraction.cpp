// Lit surfaces drawn with the GLSL interaction programs: per chain the
// program, its attribute arrays and the specular table; per interaction the
// uniforms, the maps and the surface's model-view-projection.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

#include "lib/geometry/DrawVert.h"
#include "renderer/DrawStateBits.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/passes/DrawInteraction.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/backend/glsl/GLSLInteraction.h"
#include "renderer/backend/glsl/GLSLPrograms.h"
#include "renderer/backend/gl/GammaRamp.h"
#include "renderer/backend/passes/ShadowMapPass.h"
#include "renderer/trisurf/TriSurf.h"

// Draws a light's chain of lit surfaces, adding each interaction to what is already in the frame.
// RB_GLSL_CreateDrawInteractions sets the blend state, program and arrays, points the arrays at
// each surface in turn and lets RB_BuildSurfaceInteractions call RB_GLSL_DrawInteraction back;
// RB_GLSL_FinishChain then undoes the setup. The current program in backEnd.glState decides which
// attributes exist, so it must be set before arrays are touched and stay set until they are
// disabled. The flag defined here tells the draw whether the chain's program also needs shadow map
// uniforms.
bool glslChainUsesShadowMap = false;

namespace {

constexpr int ARRAY_SLOTS[] = {GLSL_ATTR_TEXCOORD, GLSL_ATTR_TANGENT, GLSL_ATTR_BITANGENT, GLSL_ATTR_NORMAL,
	GLSL_ATTR_VERTEX, GLSL_ATTR_COLOR};

const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The unit has to be selected first, since a bind goes to the active unit, which stays selected
// afterwards.
void BindOnUnit(int unit, axImage *image) {
	GL_SelectTexture(unit);
	image->Bind();
}

}  // namespace

// An external program may leave an attribute out.
bool HasAttribute(int slot) {
	// A negative location marks an attribute the current program lacks; a program must be current
	// here.
	return backEnd.glState.currentProgram->locations[slot] >= 0;
}

void PointAttribute(int slot, int size, uint32_t type, int stride, const unsigned char *pointer) {
	if (HasAttribute(slot)) {
		// The false turns normalizing off, so colour bytes reach the shader as 0 to 255 and not as
		// 0 to 1.
		GL_VertexAttribPointer(slot, size, type, false, stride, pointer);
	}
}

// Enabling and disabling must run under the same program, or the skipped slots differ and an array
// could stay enabled.
void RB_GLSL_EnableArrays(bool enable) {
	for (int slot : ARRAY_SLOTS) {
		if (!HasAttribute(slot)) {
			continue;
		}
		if (enable) {
			GL_EnableVertexAttribArray(slot);
		} else {
			GL_DisableVertexAttribArray(slot);
		}
	}
}

bool RB_GLSL_PointArrays(const drawSurface_t *surf) {
	const srfTriangles_t *tri = surf->surface;
	// Leaves before any pointer changes, so the arrays still point at the previous surface and the
	// caller must not draw this one.
	if (!tri || !tri->ambientCache) {
		return false;
	}
	const auto *base = static_cast<const unsigned char *>(vertexCache.Position(tri->ambientCache));
	const int stride = sizeof(axDrawVert);
	PointAttribute(GLSL_ATTR_NORMAL, 3, GL_FLOAT, stride, base + offsetof(axDrawVert, normal));
	// The bitangent is the second vector of tangents, hence one axVec3 past the tangent.
	PointAttribute(GLSL_ATTR_BITANGENT, 3, GL_FLOAT, stride, base + offsetof(axDrawVert, tangents) + sizeof(axVec3));
	PointAttribute(GLSL_ATTR_TANGENT, 3, GL_FLOAT, stride, base + offsetof(axDrawVert, tangents));
	PointAttribute(GLSL_ATTR_TEXCOORD, 2, GL_FLOAT, stride, base + offsetof(axDrawVert, st));
	PointAttribute(GLSL_ATTR_VERTEX, 3, GL_FLOAT, stride, base + offsetof(axDrawVert, xyz));
	PointAttribute(GLSL_ATTR_COLOR, 4, GL_UNSIGNED_BYTE, stride, base + offsetof(axDrawVert, color));
	// The fixed-function array the GL wants enabled for drawing stays on the
	// same vertices.
	glVertexPointer(3, GL_FLOAT, stride, base + offsetof(axDrawVert, xyz));
	return true;
}

void RB_GLSL_FinishChain(int highestUnit) {
	backEnd.currentSpace = nullptr;
	// Must precede the program reset at the end, because the attribute test reads the current
	// program.
	RB_GLSL_EnableArrays(false);
	// With 5 this clears units 5, 4, 3, 2 and 1; unit 0 keeps its texture and is only made active.
	for (int unit = highestUnit; unit >= 1; unit--) {
		GL_SelectTexture(unit);
		GL_UnbindCurrentTexture();
	}
	// No unit is numbered -1, so the recorded unit cannot pass for unit 0 in the select that
	// follows.
	backEnd.glState.currentUnit = -1;
	GL_SelectTexture(0);
	GL_UseProgramObject(nullptr);
}

void RB_GLSL_CreateDrawInteractions(const drawSurface_t *chain) {
	// Source and destination both count in full, so lights sum up. The depth function comes from
	// the light loop, which switches to less-or-equal for translucent surfaces and back to equal
	// after them.
	GL_State(GLS_SRCBLEND_ONE | GLS_DSTBLEND_ONE | GLS_DEPTHMASK | static_cast<uint32_t>(backEnd.depthFunc));
	GL_UseProgramObject(lightModelState.usePhong ? &interactionShader : &interactionBlinnPhongShader);
	RB_GLSL_EnableArrays(true);
	// The specular table serves the whole chain; the single draws rebind only units 0 to 4.
	BindOnUnit(5, imageManager->specularTableImage);
	backEnd.currentSpace = nullptr;
	// Cleared before the first surface, as the draw callback reads it and this chain's programs
	// take no shadow map.
	glslChainUsesShadowMap = false;
	for (const drawSurface_t *surf = chain; surf; surf = surf->nextOnLight) {
		if (RB_GLSL_PointArrays(surf)) {
			RB_BuildSurfaceInteractions(surf, RB_GLSL_DrawInteraction);
		}
	}
	RB_GLSL_FinishChain(5);
}

void RB_GLSL_DrawInteraction(const rbInteraction_t *din) {
	// Identity, because the bump, diffuse and specular maps each get their own S and T rows below.
	GL_UniformMatrix4fv(GLSL_U_TEXTUREMATRIX, IDENTITY);
	float mvp[16];
	RB_DepthHackedMVP(din->surf->entity, mvp);
	GL_UniformMatrix4fv(GLSL_U_MODELVIEWPROJECTIONMATRIX, mvp);
	GL_Uniform4fv(GLSL_U_LIGHTORIGIN, din->localLightOrigin.ToFloatPtr());
	GL_Uniform4fv(GLSL_U_VIEWORIGIN, din->localViewOrigin.ToFloatPtr());
	// The four planes go in fixed order: S, T, Q, then falloff.
	GL_Uniform4fv(GLSL_U_LIGHTPROJECTIONS, din->lightProjection[0].ToFloatPtr());
	GL_Uniform4fv(GLSL_U_LIGHTPROJECTIONT, din->lightProjection[1].ToFloatPtr());
	GL_Uniform4fv(GLSL_U_LIGHTPROJECTIONQ, din->lightProjection[2].ToFloatPtr());
	GL_Uniform4fv(GLSL_U_LIGHTFALLOFF, din->lightProjection[3].ToFloatPtr());
	GL_Uniform4fv(GLSL_U_BUMPMATRIXS, din->bumpMatrix[0].ToFloatPtr());
	GL_Uniform4fv(GLSL_U_BUMPMATRIXT, din->bumpMatrix[1].ToFloatPtr());
	GL_Uniform4fv(GLSL_U_DIFFUSEMATRIXS, din->diffuseMatrix[0].ToFloatPtr());
	GL_Uniform4fv(GLSL_U_DIFFUSEMATRIXT, din->diffuseMatrix[1].ToFloatPtr());
	GL_Uniform4fv(GLSL_U_SPECULARMATRIXS, din->specularMatrix[0].ToFloatPtr());
	GL_Uniform4fv(GLSL_U_SPECULARMATRIXT, din->specularMatrix[1].ToFloatPtr());

	// colour = vertex colour / 255 x modulate + add
	static const float zero[4] = {0, 0, 0, 0};
	static const float one[4] = {1, 1, 1, 1};
	static const float negOne[4] = {-1, -1, -1, -1};
	// For a vertex colour byte of 51, which is 0.2 of 255, ignoring gives 0.2 x 0 + 1 = 1,
	// modulating 0.2 x 1 + 0 = 0.2, and inverse modulating 0.2 x -1 + 1 = 0.8.
	switch (din->vertexColor) {
	case SVC_IGNORE:
		GL_Uniform4fv(GLSL_U_COLORMODULATE, zero);
		GL_Uniform4fv(GLSL_U_COLORADD, one);
		break;
	case SVC_MODULATE:
		GL_Uniform4fv(GLSL_U_COLORMODULATE, one);
		GL_Uniform4fv(GLSL_U_COLORADD, zero);
		break;
	case SVC_INVERSE_MODULATE:
		GL_Uniform4fv(GLSL_U_COLORMODULATE, negOne);
		GL_Uniform4fv(GLSL_U_COLORADD, one);
		break;
	default:
		break;
	}
	GL_Uniform4fv(GLSL_U_DIFFUSECOLOR, din->diffuseColor.ToFloatPtr());
	GL_Uniform4fv(GLSL_U_SPECULARCOLOR, din->specularColor.ToFloatPtr());
	GL_Uniform1f(GLSL_U_SPECULAREXPONENT, lightModelState.specularExponent);
	float gamma[4];
	R_ShaderGamma(gamma);
	GL_Uniform4fv(GLSL_U_GAMMABRIGHTNESS, gamma);

	// These unit numbers must agree with the samplers of the programs; unit 5 still holds the
	// specular table.
	BindOnUnit(0, din->bumpImage);
	BindOnUnit(1, din->lightFalloffImage);
	BindOnUnit(2, din->lightImage);
	BindOnUnit(3, din->diffuseImage);
	BindOnUnit(4, din->specularImage);
	if (glslChainUsesShadowMap) {
		RB_GLSL_SetShadowUniforms(din);
	}
	GL_SelectTexture(0);
	// Comes last, since the draw uses the uniforms, textures and array pointers as they stand at
	// this moment.
	RB_DrawIndexedSurface(din->surf->surface);
}
