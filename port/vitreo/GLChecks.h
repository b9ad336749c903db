// The GL checks and small helpers of the library's programs.
#ifndef VORN3_PORT_VITREO_GLCHECKS_H
#define VORN3_PORT_VITREO_GLCHECKS_H

#include "port/system/Gles2.h"

// The driver's strings, its pending errors, a vertex buffer and the switch
// of the frame-rate display.

namespace vitreo {

extern aos::glEnum_t lastGLError;
extern char lastGLErrorSite[1024];

void printGLStrings();
// Prints each pending error once for its site (a site name is cut to 1023
// characters); at most 16 are read.
void checkGLError(const char *site);
aos::glUint_t createVertexBuffer(aos::glSizeiPtr_t size, const void *data, aos::glEnum_t usage);
// The display is on exactly for 1.
void setShowFps(int32_t value);

}

#endif
