// Lit surfaces drawn with the interaction programs: per chain the programs,
// arrays and constant units; per interaction only parameters and images.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

#include "framework/CVarSystem.h"
#include "lib/geometry/DrawVert.h"
#include "renderer/ARBPrograms.h"
#include "renderer/DrawStateBits.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/arb/ARB2Interaction.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawInteraction.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/backend/gl/GammaRamp.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/backend/gl/GLExtensions.h"

namespace {

// Generic attributes the interaction programs read.
constexpr GLuint ATTRIB_ST = 8;
// The four indices must stay consecutive, 8 to 11: the loops that enable and disable the arrays
// run from ATTRIB_ST to ATTRIB_NORMAL.
constexpr GLuint ATTRIB_TANGENT0 = 9;
constexpr GLuint ATTRIB_TANGENT1 = 10;
constexpr GLuint ATTRIB_NORMAL = 11;

// Fragment parameter 4 while gamma is applied in shaders: brightness in
// x, y and z, 1 / gamma in w. Read once per chain; the settings cannot
// change while one is drawn.
bool gammaInShader;
// Meaningful only while gammaInShader is true; both are set together by ReadGammaSettings.
float gammaParm[4];

// Environment parameters belong to the program target, not to one program, so a value stays in
// force across program changes until it is overwritten.
void SetVertexParm(GLuint parm, const float value[4]) {
	glExtensions.glProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, parm, value);
}

void SetFragmentParm(GLuint parm, const float value[4]) {
	glExtensions.glProgramEnvParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, parm, value);
}

// Leaves the given unit selected; callers that need another one must select it themselves.
void BindOnUnit(int unit, axImage *image) {
	GL_SelectTexture(unit);
	image->Bind();
}

void ReadGammaSettings() {
	gammaInShader = R_ShaderGamma(gammaParm);
}

// Aims the arrays at one surface's interleaved vertices. The stride is a whole axDrawVert, and
// each offset picks one member, so the layout of that struct and these calls must agree.
void PointArraysAt(const unsigned char *base) {
	const GLsizei stride = sizeof(axDrawVert);
	glColorPointer(4, GL_UNSIGNED_BYTE, stride, base + offsetof(axDrawVert, color));
	glExtensions.glVertexAttribPointerARB(ATTRIB_NORMAL, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(axDrawVert, normal));
	// The second tangent directly follows the first, hence the extra offset of one axVec3.
	glExtensions.glVertexAttribPointerARB(ATTRIB_TANGENT1, 3, GL_FLOAT, GL_FALSE, stride,
		base + offsetof(axDrawVert, tangents) + sizeof(axVec3));
	glExtensions.glVertexAttribPointerARB(ATTRIB_TANGENT0, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(axDrawVert, tangents));
	glExtensions.glVertexAttribPointerARB(ATTRIB_ST, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(axDrawVert, st));
	glVertexPointer(3, GL_FLOAT, stride, base + offsetof(axDrawVert, xyz));
}

}  // namespace

// Passed as a callback to RB_BuildSurfaceInteractions. It relies on the programs, the arrays and
// units 0 and 6 already being set by RB_ARB2_CreateDrawInteractions, and uploads only what differs
// between interactions.
void RB_ARB2_DrawInteraction(const rbInteraction_t *din) {
	SetVertexParm(4, din->localLightOrigin.ToFloatPtr());
	SetVertexParm(5, din->localViewOrigin.ToFloatPtr());
	// Parameters 6 to 9: the S, T and Q planes of the light's projection, then the falloff plane.
	for (GLuint i = 0; i < 4; i++) {
		SetVertexParm(6 + i, din->lightProjection[i].ToFloatPtr());
	}
	// Two rows for each texture matrix: bump in 10 and 11, diffuse in 12 and 13, specular in 14
	// and 15.
	for (GLuint i = 0; i < 2; i++) {
		SetVertexParm(10 + i, din->bumpMatrix[i].ToFloatPtr());
		SetVertexParm(12 + i, din->diffuseMatrix[i].ToFloatPtr());
		SetVertexParm(14 + i, din->specularMatrix[i].ToFloatPtr());
	}
	if (r_testARBProgram.GetBool()) {
		SetFragmentParm(2, din->localLightOrigin.ToFloatPtr());
		SetFragmentParm(3, din->localViewOrigin.ToFloatPtr());
	}

	// colour = vertex colour x parm 16 + parm 17
	static const float zero[4] = { 0, 0, 0, 0 };
	static const float one[4] = { 1, 1, 1, 1 };
	static const float negOne[4] = { -1, -1, -1, -1 };
	// For a vertex colour of 0.25, ignoring gives 0.25 x 0 + 1 = 1, modulating gives 0.25 x 1 + 0
	// = 0.25, and the inverse gives 0.25 x -1 + 1 = 0.75.
	switch (din->vertexColor) {
	case SVC_IGNORE:
		SetVertexParm(16, zero);
		SetVertexParm(17, one);
		break;
	case SVC_MODULATE:
		SetVertexParm(16, one);
		SetVertexParm(17, zero);
		break;
	case SVC_INVERSE_MODULATE:
		SetVertexParm(16, negOne);
		SetVertexParm(17, one);
		break;
	default:
		break;
	}

	SetFragmentParm(0, din->diffuseColor.ToFloatPtr());
	SetFragmentParm(1, din->specularColor.ToFloatPtr());
	if (gammaInShader) {
		SetFragmentParm(4, gammaParm);
	}

	BindOnUnit(1, din->bumpImage);
	BindOnUnit(2, din->lightFalloffImage);
	BindOnUnit(3, din->lightImage);
	BindOnUnit(4, din->diffuseImage);
	BindOnUnit(5, din->specularImage);
	RB_DrawIndexedSurface(din->surf->surface);
}

// Reads the settings afresh, since no chain need have been drawn before the caller's program.
void RB_ARB2_SetGammaParm() {
	ReadGammaSettings();
	if (gammaInShader) {
		SetFragmentParm(4, gammaParm);
	}
}

// Expects backEnd.vLight and backEnd.depthFunc to be set by the light loop. State shared by the
// chain is set up first, each surface then issues its interactions, and the teardown puts back
// what later fixed-function drawing expects.
void RB_ARB2_CreateDrawInteractions(const drawSurface_t *chain) {
	ReadGammaSettings();
	// Adds each interaction to what is already in the buffer, with depth writes masked. The depth
	// function varies: the loop asks for equal on opaque chains and less-or-equal on translucent
	// ones.
	GL_State(GLS_SRCBLEND_ONE | GLS_DSTBLEND_ONE | GLS_DEPTHMASK | backEnd.depthFunc);
	const bool test = r_testARBProgram.GetBool();
	glExtensions.glBindProgramARB(GL_VERTEX_PROGRAM_ARB, test ? VPROG_TEST : VPROG_INTERACTION);
	glExtensions.glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, test ? FPROG_TEST : FPROG_INTERACTION);
	glEnable(GL_VERTEX_PROGRAM_ARB);
	glEnable(GL_FRAGMENT_PROGRAM_ARB);
	for (GLuint attrib = ATTRIB_ST; attrib <= ATTRIB_NORMAL; attrib++) {
		glExtensions.glEnableVertexAttribArrayARB(attrib);
	}
	glEnableClientState(GL_COLOR_ARRAY);

	// An ambient light replaces the normalising cube map with the ambient image, so the same
	// program serves both kinds.
	BindOnUnit(0, backEnd.vLight->material->IsAmbientLight() ? imageManager->ambientImage
															  : imageManager->normalCubeMapImage);
	// The table has to match the bound fragment program, so it is chosen by the same test flag.
	BindOnUnit(6, test ? imageManager->specular2DTableImage : imageManager->specularTableImage);

	for (const drawSurface_t *surf = chain; surf; surf = surf->nextOnLight) {
		const srfTriangles_t *tri = surf->surface;
		// The builder reports nothing for these either.
		if (!tri || !tri->ambientCache) {
			continue;
		}
		// Done once per surface, as all of its interactions draw from the same vertices.
		PointArraysAt(static_cast<const unsigned char *>(vertexCache.Position(tri->ambientCache)));
		RB_BuildSurfaceInteractions(surf, RB_ARB2_DrawInteraction);
	}

	for (GLuint attrib = ATTRIB_ST; attrib <= ATTRIB_NORMAL; attrib++) {
		glExtensions.glDisableVertexAttribArrayARB(attrib);
	}
	glDisableClientState(GL_COLOR_ARRAY);
	// Counts down so that unit 1 is handled last; unit 0 keeps its image.
	for (int unit = 6; unit >= 1; unit--) {
		GL_SelectTexture(unit);
		GL_UnbindCurrentTexture();
	}
	// Makes the cached unit invalid, so that the selection of unit 0 below cannot be skipped as
	// redundant.
	backEnd.glState.currentUnit = -1;
	GL_SelectTexture(0);
	glDisable(GL_VERTEX_PROGRAM_ARB);
	glDisable(GL_FRAGMENT_PROGRAM_ARB);
}
