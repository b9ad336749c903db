#include "renderer/GLConfig.h"

// Apart from the GL start-up, so that the code that only reads it (the
// program table, materials, images) links without a window.
axGLConfig glConfig;
