// The ARB program driver over the current GL context.
#ifndef VORN3_RENDERER_BACKEND_ARB_ARBPROGRAMDRIVERGL_H
#define VORN3_RENDERER_BACKEND_ARB_ARBPROGRAMDRIVERGL_H

#include "renderer/ARBPrograms.h"

// ARB programs handed to the current GL context.
class axARBProgramDriverGL : public axARBProgramDriver {
public:
	void LoadProgram(int target, int ident, const char *text, int length, int &error, int &errorPosition,
		axStr &errorString) override;
};
extern axARBProgramDriverGL arbProgramDriverGL;

#endif
