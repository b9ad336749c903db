// Shader programs from source files.
#ifndef VORN3_PORT_VITREO_SHADERFILES_H
#define VORN3_PORT_VITREO_SHADERFILES_H

#include "port/system/Gles2.h"

// Shader programs from source files, with their logs printed under their
// names on standard error.

namespace vitreo {

// The whole file and a terminating NUL in a block the caller frees with
// FreeVec; null when the file cannot be opened, sized or read whole.
char *readShaderFile(const char *path);
void printShaderInfoLog(aos::glUint_t shader, const char *name);
void printProgramInfoLog(aos::glUint_t program, const char *vertexName, const char *fragmentName);
// Compiles, links and uses the program whatever the logs say.
aos::glUint_t buildShaderProgram(const char *vertexSource, const char *fragmentSource, const char *vertexName,
	const char *fragmentName);
// 0 when a file cannot be read.
aos::glUint_t loadShaderProgramFiles(const char *vertexPath, const char *fragmentPath);

}

#endif
