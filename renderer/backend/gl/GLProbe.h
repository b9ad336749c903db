// The GL configuration probe and error report.
#ifndef VORN3_RENDERER_BACKEND_GL_GLPROBE_H
#define VORN3_RENDERER_BACKEND_GL_GLPROBE_H

#include "renderer/backend/BackEnd.h"

// Fills the GL configuration from the current context's strings, limits
// and extensions, logging each extension as used or not found.
void R_ProbeGLConfig();

#endif
