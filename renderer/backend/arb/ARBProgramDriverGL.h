// The ARB program driver over the current GL context.
#ifndef VORN3_RENDERER_BACKEND_ARB_ARBPROGRAMDRIVERGL_H
#define VORN3_RENDERER_BACKEND_ARB_ARBPROGRAMDRIVERGL_H

#include "renderer/ARBPrograms.h"

// The GL's number for the renderer's program target.
uint32_t GL_ProgramTarget(programTarget_t target);

// ARB programs handed to the current GL context.
class axARBProgramDriverGL : public axARBProgramDriver {
public:
	void LoadProgram(programTarget_t target, int ident, const char *text, int length, bool &refused,
		int &errorPosition, axStr &errorString) override;
};
extern axARBProgramDriverGL arbProgramDriverGL;

#endif
