// Loading one ARB program on the current GL context.
#include "renderer/backend/arb/ARBProgramDriverGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "renderer/backend/gl/GLExtensions.h"

// Hands one program text to the GL and reports whether and where the GL refused it.
// GL_ProgramTarget gives the GL's number for the target, and LoadProgram binds, uploads and then
// reads the error state, in that order.
axARBProgramDriverGL arbProgramDriverGL;

uint32_t GL_ProgramTarget(programTarget_t target) {
	switch (target) {
	case PT_VERTEX:
		return GL_VERTEX_PROGRAM_ARB;
	case PT_FRAGMENT:
		return GL_FRAGMENT_PROGRAM_ARB;
	default:
		return GL_NONE;
	}
}

void axARBProgramDriverGL::LoadProgram(programTarget_t target, int ident, const char *text, int length,
	bool &refused, int &errorPosition, axStr &errorString) {
	const GLenum glTarget = GL_ProgramTarget(target);
	glExtensions.glBindProgramARB(glTarget, ident);
	// Only the error of this program counts.
	glGetError();
	// The text goes to whichever program is bound to the target, so the bind has to come first.
	glExtensions.glProgramStringARB(glTarget, GL_PROGRAM_FORMAT_ASCII_ARB, length, text);
	refused = glGetError() == GL_INVALID_OPERATION;
	GLint position = -1;
	glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
	errorPosition = position;
	const GLubyte *driverText = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
	// A null string from the GL becomes an empty one.
	errorString = driverText ? reinterpret_cast<const char *>(driverText) : "";
}
