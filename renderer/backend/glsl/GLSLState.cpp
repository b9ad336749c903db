// The GLSL program cache and the guarded uniform and attribute calls of the
// GLSL path, and the model-view-projection its programs position with.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "framework/Common.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/glsl/GLSLPrograms.h"
#include "renderer/view/MatrixHelpers.h"

namespace {

// The location the current program keeps in the slot; without a current
// program the message and the end of the program.
int32_t CurrentLocation(int slot, const char *caller) {
	const glslProgram_t *program = backEnd.glState.currentProgram;
	if (!program) {
		axLib::common->FatalError("%s: no current program object", caller);
	}
	// The slot must be an index into the program's locations. A negative value is handed back as
	// it is: CurrentAttribute stops on it, while the uniform calls pass it on, since glUniform*
	// ignores a location of -1.
	return program->locations[slot];
}

// Attributes need the stricter check because the location is cast to GLuint afterwards: -1 would
// become 4294967295, which names no vertex attribute.
int32_t CurrentAttribute(int slot, const char *caller) {
	const int32_t location = CurrentLocation(slot, caller);
	if (location < 0) {
		axLib::common->FatalError("%s: unbound attribute index", caller);
	}
	return location;
}

}  // namespace

// A repeated bind is skipped by comparing with the program recorded in backEnd.glState, so the
// record stays true only while programs are bound through here. Null binds program 0, after which
// the guarded uniform and attribute calls end in FatalError.
void GL_UseProgramObject(const glslProgram_t *program) {
	if (backEnd.glState.currentProgram == program) {
		return;
	}
	glUseProgram(program ? static_cast<GLuint>(program->program) : 0);
	backEnd.glState.currentProgram = program;
	GL_CheckErrors();
}

void GL_Uniform1f(int slot, float value) {
	glUniform1f(CurrentLocation(slot, "GL_Uniform1f"), value);
	GL_CheckErrors();
}

void GL_Uniform1fv(int slot, const float *value) {
	glUniform1fv(CurrentLocation(slot, "GL_Uniform1fv"), 1, value);
	GL_CheckErrors();
}

void GL_Uniform4fv(int slot, const float *value) {
	glUniform4fv(CurrentLocation(slot, "GL_Uniform4fv"), 1, value);
	GL_CheckErrors();
}

void GL_UniformMatrix4fv(int slot, const float *value) {
	glUniformMatrix4fv(CurrentLocation(slot, "GL_Uniform4fv"), 1, GL_FALSE, value);
	GL_CheckErrors();
}

void GL_EnableVertexAttribArray(int slot) {
	glEnableVertexAttribArray(static_cast<GLuint>(CurrentAttribute(slot, "GL_EnableVertexAttribArray")));
	GL_CheckErrors();
}

void GL_DisableVertexAttribArray(int slot) {
	glDisableVertexAttribArray(static_cast<GLuint>(CurrentAttribute(slot, "GL_DisableVertexAttribArray")));
	GL_CheckErrors();
}

void GL_VertexAttribPointer(int slot, int size, uint32_t type, bool normalized, int stride, const void *pointer) {
	glVertexAttribPointer(static_cast<GLuint>(CurrentAttribute(slot, "GL_VertexAttribPointer")), size, type,
		normalized ? GL_TRUE : GL_FALSE, stride, pointer);
	GL_CheckErrors();
}

// Changes a copy, so the view's projection stays intact for other spaces. Only the matrix is
// adjusted here; the depth range is not touched.
void RB_DepthHackedMVP(const visibleEntity_t *space, float out[16]) {
	float projection[16];
	const float *viewProjection = backEnd.viewDef->projection;
	std::copy(viewProjection, viewProjection + 16, projection);
	if (space->weaponDepth) {
		projection[14] *= 0.25f;
	}
	// Starts again from the view's value, so an offset replaces the weapon scaling instead of
	// adding to it. With element 14 at -8, weaponDepth alone gives -2, and an offset of 1 gives -9
	// with or without weaponDepth.
	if (space->depthOffset != 0.0f) {
		projection[14] = viewProjection[14] - space->depthOffset;
	}
	R_MatrixMultiply(space->modelViewMatrix, projection, out);
}
