// The texture-coordinate generation, texture matrix and polygon offset of
// one material stage, and the space parameters of the vertex programs.
#include <GL/gl.h>
#include <GL/glext.h>

#include "lib/geometry/DrawVert.h"
#include "renderer/ARBPrograms.h"
#include "renderer/BackEndChoice.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/arb/ARB2Interaction.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawViewPasses.h"
#include "renderer/backend/passes/StageTextureGL.h"
#include "renderer/view/MatrixHelpers.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/backend/gl/GLExtensions.h"

namespace {

// Offsets into the 60-byte axDrawVert.
constexpr int DRAWVERT_ST = 12;
// Each offset is the one before it plus the bytes of its field: 12 + 2 floats of coordinates = 20,
// 20 + 3 floats of normal = 32, 32 + 3 floats of the first tangent = 44.
constexpr int DRAWVERT_NORMAL = 20;
constexpr int DRAWVERT_TANGENT0 = 32;
constexpr int DRAWVERT_TANGENT1 = 44;
// The vertex attributes the bumpy environment program reads the tangents from.
constexpr int ATTRIB_TANGENT0 = 9;
constexpr int ATTRIB_TANGENT1 = 10;

// The prepare and finish functions below each ask this again instead of remembering the path
// taken, so the answer has to stay the same between the two calls for one stage.
bool ProgramPath() {
	return (backEndChoice == BE_ARB2 && glConfig.hasVertexProgram) || backEndChoice == BE_GLSL;
}

// While a vertex program is enabled GL skips fixed-function coordinate generation and the texture
// matrices, so the bound pair has to do that work itself. FinishReflection switches both targets
// off again.
void BindPrograms(int vertexProgram, int fragmentProgram) {
	glExtensions.glBindProgramARB(GL_VERTEX_PROGRAM_ARB, vertexProgram);
	glExtensions.glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, fragmentProgram);
	glEnable(GL_VERTEX_PROGRAM_ARB);
	glEnable(GL_FRAGMENT_PROGRAM_ARB);
	RB_ARB2_SetGammaParm();
}

// Enables a fragment program alone and leaves vertices to the fixed pipeline, because unit 1 takes
// its coordinates from the generation that RB_SetupScreenTexgen sets up. That setup acts on the
// selected unit, hence the call while unit 1 is current. Unit 0 is selected again at the end,
// ready for the stage's own image.
void PrepareGlassWarp() {
	glExtensions.glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, FPROG_GLASSWARP);
	glEnable(GL_FRAGMENT_PROGRAM_ARB);
	RB_ARB2_SetGammaParm();
	GL_SelectTexture(2);
	imageManager->scratchImage->Bind();
	GL_SelectTexture(1);
	imageManager->scratchImage2->Bind();
	RB_SetupScreenTexgen();
	GL_SelectTexture(0);
}

void FinishGlassWarp() {
	GL_SelectTexture(2);
	GL_UnbindCurrentTexture();
	// Unit 1 keeps its identity texture matrix: the stage's is unit 0's.
	GL_SelectTexture(1);
	// Generation switches belong to the selected unit, so they have to go off while unit 1 is
	// current; after the switch back to unit 0 these calls would miss them.
	glDisable(GL_TEXTURE_GEN_S);
	glDisable(GL_TEXTURE_GEN_T);
	glDisable(GL_TEXTURE_GEN_Q);
	glDisable(GL_FRAGMENT_PROGRAM_ARB);
	GL_UnbindCurrentTexture();
	GL_SelectTexture(0);
}

// Without programs, GL's reflection mapping yields a vector in eye space and the texture matrix
// turns it into the world, where the cube map is oriented. With programs, the material's bump
// stage picks between the bumpy and the plain environment pair. FinishReflection has to be given
// the same surface, since it repeats both tests to know what to undo.
void PrepareReflection(const drawSurface_t *surf, const unsigned char *position) {
	if (!ProgramPath()) {
		glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
		glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
		glTexGenf(GL_R, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
		glEnable(GL_TEXTURE_GEN_S);
		glEnable(GL_TEXTURE_GEN_T);
		glEnable(GL_TEXTURE_GEN_R);
		// Reflection mapping computes its vector from the vertex normal, so the normal array has
		// to be fed here.
		glNormalPointer(GL_FLOAT, sizeof(axDrawVert), position + DRAWVERT_NORMAL);
		glEnableClientState(GL_NORMAL_ARRAY);
		// Eye directions back into the world: the transposed rotation of
		// the world-to-eye matrix.
		const float *eye = backEnd.viewDef->worldEntity.modelViewMatrix;
		float matrix[16] = {};
		for (int r = 0; r < 3; r++) {
			for (int c = 0; c < 3; c++) {
				// Swapping the indices transposes the rotation, which inverts it: for r = 0 and c
				// = 1, eye[1] lands in matrix[4]. The translation in eye[12] to eye[14] is left
				// out because a reflection vector is a direction.
				matrix[c * 4 + r] = eye[r * 4 + c];
			}
		}
		matrix[15] = 1.0f;
		glMatrixMode(GL_TEXTURE);
		glLoadMatrixf(matrix);
		glMatrixMode(GL_MODELVIEW);
		return;
	}
	const shaderStage_t *bump = surf->material->GetBumpStage();
	glNormalPointer(GL_FLOAT, sizeof(axDrawVert), position + DRAWVERT_NORMAL);
	glEnableClientState(GL_NORMAL_ARRAY);
	if (bump) {
		// The bump image goes on unit 1 because unit 0 is left for the stage's own cube map.
		GL_SelectTexture(1);
		bump->texture.image->Bind();
		GL_SelectTexture(0);
		glExtensions.glVertexAttribPointerARB(ATTRIB_TANGENT0, 3, GL_FLOAT, false, sizeof(axDrawVert), position + DRAWVERT_TANGENT0);
		glExtensions.glVertexAttribPointerARB(ATTRIB_TANGENT1, 3, GL_FLOAT, false, sizeof(axDrawVert), position + DRAWVERT_TANGENT1);
		glExtensions.glEnableVertexAttribArrayARB(ATTRIB_TANGENT0);
		glExtensions.glEnableVertexAttribArrayARB(ATTRIB_TANGENT1);
		BindPrograms(VPROG_BUMPY_ENVIRONMENT, FPROG_BUMPY_ENVIRONMENT);
	} else {
		BindPrograms(VPROG_ENVIRONMENT, FPROG_ENVIRONMENT);
	}
}

void FinishReflection(const drawSurface_t *surf) {
	if (!ProgramPath()) {
		glDisable(GL_TEXTURE_GEN_S);
		glDisable(GL_TEXTURE_GEN_T);
		glDisable(GL_TEXTURE_GEN_R);
		// RB_GenerateObjectPlanes sets planes but not the mode, so S and T left on reflection
		// mapping would spoil the next screen-space stage.
		glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
		glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
		glTexGenf(GL_R, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
		glDisableClientState(GL_NORMAL_ARRAY);
		glMatrixMode(GL_TEXTURE);
		glLoadIdentity();
		glMatrixMode(GL_MODELVIEW);
		return;
	}
	// Has to match the choice made in PrepareReflection: just the bumpy variant used unit 1 and
	// the two tangent arrays.
	if (surf->material->GetBumpStage()) {
		GL_SelectTexture(1);
		GL_UnbindCurrentTexture();
		GL_SelectTexture(0);
		glExtensions.glDisableVertexAttribArrayARB(ATTRIB_TANGENT0);
		glExtensions.glDisableVertexAttribArrayARB(ATTRIB_TANGENT1);
	}
	glDisableClientState(GL_NORMAL_ARRAY);
	glDisable(GL_VERTEX_PROGRAM_ARB);
	glDisable(GL_FRAGMENT_PROGRAM_ARB);
	glExtensions.glBindProgramARB(GL_VERTEX_PROGRAM_ARB, 0);
}

}  // namespace

// Takes the clip-space x, y and w rows of the combined matrix as the S, T and Q planes, so the
// divide by q during lookup gives a screen position: clip x 2 with w 4 reads at 0.5. The z row is
// not needed. backEnd.currentSpace must be set, and the unit that should receive the coordinates
// must be selected.
void RB_SetupScreenTexgen() {
	float mvp[16];
	R_MatrixMultiply(backEnd.currentSpace->modelViewMatrix, backEnd.viewDef->projection, mvp);
	const float s[4] = { mvp[0], mvp[4], mvp[8], mvp[12] };
	const float t[4] = { mvp[1], mvp[5], mvp[9], mvp[13] };
	const float q[4] = { mvp[3], mvp[7], mvp[11], mvp[15] };
	RB_GenerateObjectPlanes(s, t, q);
}

// With object-linear mode each coordinate is the dot product of the vertex position and its plane.
// That mode has to be in force on the selected unit already, and the caller has to disable S, T
// and Q after drawing.
void RB_GenerateObjectPlanes(const float s[4], const float t[4], const float q[4]) {
	glTexGenfv(GL_S, GL_OBJECT_PLANE, s);
	glTexGenfv(GL_T, GL_OBJECT_PLANE, t);
	glTexGenfv(GL_Q, GL_OBJECT_PLANE, q);
	glEnable(GL_TEXTURE_GEN_S);
	glEnable(GL_TEXTURE_GEN_T);
	glEnable(GL_TEXTURE_GEN_Q);
}

// Gives texture x (1 - vertex colour): a texel of 0.8 under a colour of 0.25 becomes 0.8 x 0.75 =
// 0.6. It changes the selected unit alone and sets up the RGB combiner, not the alpha one.
void RB_InverseModulateTexEnv() {
	GL_TexEnv(GL_COMBINE);
	glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
	glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
	glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
	glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
	glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_ONE_MINUS_SRC_COLOR);
	glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, 1);
}

// Loads environment parameter 5 with the view origin in the space's own coordinates and 6 to 8
// with the model matrix rows. Environment parameters are shared by all vertex programs, so the
// values hold across program changes but must be loaded again when backEnd.currentSpace changes.
void RB_SetVertexProgramSpace() {
	const visibleEntity_t *space = backEnd.currentSpace;
	axVec3 local;
	R_GlobalPointToLocal(space->modelMatrix, backEnd.viewDef->renderView.viewOrigin, local);
	const float origin[4] = { local.x, local.y, local.z, 1.0f };
	glExtensions.glProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, 5, origin);
	const float *m = space->modelMatrix;
	for (int column = 0; column < 3; column++) {
		// The matrix is stored column by column, so a row is gathered in steps of four: parameter
		// 6 gets m[0], m[4], m[8] and m[12], whose dot product with a local point gives world x.
		const float row[4] = { m[column], m[column + 4], m[column + 8], m[column + 12] };
		glExtensions.glProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, 6 + column, row);
	}
}

// Works in place on the first three planes and leaves planes[3] untouched.
void RB_ApplyTextureMatrixToProjection(axVec4 planes[4]) {
	// The generated (s, t, 0, q) goes through the texture matrix, so each
	// new plane is a row of that matrix applied to the S, T and Q planes.
	const float *m = backEnd.lightTextureMatrix;
	// Copies are needed because the loop overwrites planes[0] before the later rows have used it.
	const axVec4 s = planes[0];
	const axVec4 t = planes[1];
	const axVec4 q = planes[2];
	const int rows[3] = { 0, 1, 3 };
	for (int i = 0; i < 3; i++) {
		const int r = rows[i];
		// With m[0] = 2 and m[12] = 0.5 and the rest of that row zero, the new S plane is 2s +
		// 0.5q, which after the divide by q doubles the coordinate and shifts it by 0.5.
		planes[i] = s * m[0 * 4 + r] + t * m[1 * 4 + r] + q * m[3 * 4 + r];
	}
}

// Sets up what one stage needs before its draw; RB_FinishStageTexturing must follow with the same
// stage, surface and position, because it works out from them what to put back.
void RB_PrepareStageTexturing(const shaderStage_t *stage, const drawSurface_t *surf, const unsigned char *position) {
	if (stage->privatePolygonOffset != 0.0f) {
		glEnable(GL_POLYGON_OFFSET_FILL);
		// The stage's value scales the units but not the slope factor.
		glPolygonOffset(r_offsetfactor.GetFloat(), r_offsetunits.GetFloat() * stage->privatePolygonOffset);
	}
	if (stage->texture.hasMatrix) {
		RB_LoadStageTextureMatrix(surf->registers, stage->texture);
	}
	switch (stage->texture.texgen) {
	case TG_DIFFUSE_CUBE:
		// The normal itself serves as a three-component cube map direction, read from the
		// interleaved vertices.
		glTexCoordPointer(3, GL_FLOAT, sizeof(axDrawVert), position + DRAWVERT_NORMAL);
		break;
	case TG_SKYBOX_CUBE:
	case TG_WOBBLESKY_CUBE:
		// These directions come from the surface's own cache, packed three floats apiece, hence
		// the stride of 0.
		glTexCoordPointer(3, GL_FLOAT, 0, vertexCache.Position(surf->texCoordCache));
		break;
	case TG_SCREEN:
	case TG_SCREEN2:
		RB_SetupScreenTexgen();
		break;
	case TG_GLASSWARP:
		if (ProgramPath()) {
			PrepareGlassWarp();
		}
		break;
	case TG_REFLECT_CUBE:
		PrepareReflection(surf, position);
		break;
	case TG_EXPLICIT:
		break;
	}
}

void RB_FinishStageTexturing(const shaderStage_t *stage, const drawSurface_t *surf, const unsigned char *position) {
	// A material with its own polygon offset needs it for its other stages too, so the switch
	// stays on for it.
	if (stage->privatePolygonOffset != 0.0f && !surf->material->TestPolygonOffset()) {
		glDisable(GL_POLYGON_OFFSET_FILL);
	}
	switch (stage->texture.texgen) {
	case TG_DIFFUSE_CUBE:
	case TG_SKYBOX_CUBE:
	case TG_WOBBLESKY_CUBE:
		// Back to the two-component coordinates in the vertex, which later stages expect to find
		// already pointed at.
		glTexCoordPointer(2, GL_FLOAT, sizeof(axDrawVert), position + DRAWVERT_ST);
		break;
	case TG_SCREEN:
	case TG_SCREEN2:
		glDisable(GL_TEXTURE_GEN_S);
		glDisable(GL_TEXTURE_GEN_T);
		glDisable(GL_TEXTURE_GEN_Q);
		break;
	case TG_GLASSWARP:
		if (ProgramPath()) {
			FinishGlassWarp();
		}
		break;
	case TG_REFLECT_CUBE:
		FinishReflection(surf);
		break;
	case TG_EXPLICIT:
		break;
	}
	if (stage->texture.hasMatrix) {
		glMatrixMode(GL_TEXTURE);
		glLoadIdentity();
		glMatrixMode(GL_MODELVIEW);
	}
}
