// The GL configuration probe and error report.
#ifndef VORN3_RENDERER_BACKEND_GL_GLPROBE_H
#define VORN3_RENDERER_BACKEND_GL_GLPROBE_H

// Fills the GL configuration from the current context's strings, limits
// and extensions, logging each extension as used or not found.
void R_ProbeGLConfig();
// One poll of the GL error state, printed when set (after start-ups).
void R_ReportGLError();
// The stencil operations of shadow drawing: the wrapping ones when the
// driver has them.
extern int stencilIncrOp;
extern int stencilDecrOp;

#endif
