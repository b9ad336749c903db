// Shader objects and programs from source texts.
#ifndef VORN3_PORT_VITREO_SHADERS_H
#define VORN3_PORT_VITREO_SHADERS_H

#include "port/system/Gles2.h"

// Shader objects and programs from source texts, the driver's logs printed
// when they fail.

namespace vitreo {

// The shader, or 0.
aos::glUint_t loadShader(aos::glEnum_t type, const char *source);
// The linked program, or 0.
aos::glUint_t loadProgram(const char *vertexSource, const char *fragmentSource);

}

#endif
