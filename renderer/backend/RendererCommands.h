// The renderer's console commands.
#ifndef VORN3_RENDERER_BACKEND_RENDERERCOMMANDS_H
#define VORN3_RENDERER_BACKEND_RENDERERCOMMANDS_H

class axCmdArgs;

// The renderer's console commands, registered by Init in their table order
// and removed by Shutdown.
void R_InitCommands();
void R_ShutdownCommands();

// sizeUp and sizeDown: r_screenFraction in steps of 10, between 10 and 100.
void R_SizeUp_f(const axCmdArgs &args);
void R_SizeDown_f(const axCmdArgs &args);

// reloadSurface: the material seen from the primary view and its images.
void R_ReloadSurface_f(const axCmdArgs &args);
// Framebuffers are not made on this GL: says so.
void R_ListFramebuffers_f(const axCmdArgs &args);

#endif
