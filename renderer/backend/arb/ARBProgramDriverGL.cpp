// Loading one ARB program on the current GL context.
#define GL_GLEXT_PROTOTYPES
#include "renderer/backend/arb/ARBProgramDriverGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

axARBProgramDriverGL arbProgramDriverGL;

void axARBProgramDriverGL::LoadProgram(int target, int ident, const char *text, int length, int &error,
	int &errorPosition, axStr &errorString) {
	glBindProgramARB(target, ident);
	// Only the error of this program counts.
	glGetError();
	glProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, length, text);
	error = static_cast<int>(glGetError());
	GLint position = -1;
	glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
	errorPosition = position;
	const GLubyte *driverText = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
	errorString = driverText ? reinterpret_cast<const char *>(driverText) : "";
}
