// The "gfxInfo" console command.
#ifndef VORN3_RENDERER_BACKEND_DEBUG_GFXINFO_H
#define VORN3_RENDERER_BACKEND_DEBUG_GFXINFO_H

class axCmdArgs;

// "gfxInfo": the GL configuration and the back end in use.
void R_GfxInfo_f(const axCmdArgs &args);

#endif
