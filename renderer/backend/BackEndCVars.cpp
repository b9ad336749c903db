// The back end's settings.
#include "renderer/backend/BackEndCVars.h"

#include "framework/CmdSystem.h"

// Defines the console variables that the back end and the materials read, each with its default,
// flags and help text. The command execution reads some of them at fixed points: around a
// framebuffer copy, at the swap and at the end of a list. Nothing is computed here, so a changed
// default alters behaviour wherever the variable is read.
axCVar r_noLight("r_noLight", "0", CVAR_RENDERER | CVAR_INTEGER, "lighting disable hack");
axCVar r_useConstantMaterials("r_useConstantMaterials", "1", CVAR_RENDERER | CVAR_INTEGER,
	"use pre-calculated material registers if possible");
// Carries neither the boolean nor the integer flag, because the value may also be a string of
// three numbers.
axCVar r_clear("r_clear", "2", CVAR_RENDERER | CVAR_STATIC,
	"force screen clear every frame, 1 = purple, 2 = black, 'r g b' = custom");
axCVar r_finish("r_finish", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "force a call to glFinish() every frame", axCmdSystem::CompleteBoolean);
// While set, RB_SwapBuffers leaves out the buffer swap.
axCVar r_frontBuffer("r_frontBuffer", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "draw to front buffer for debugging", axCmdSystem::CompleteBoolean);
axCVar r_skipBackEnd("r_skipBackEnd", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "don't draw anything", axCmdSystem::CompleteBoolean);
axCVar r_skipCopyTexture("r_skipCopyTexture", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"do all rendering, but don't actually copyTexSubImage2D", axCmdSystem::CompleteBoolean);
axCVar r_singleArea("r_singleArea", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"only draw the portal area the view is actually in", axCmdSystem::CompleteBoolean);
// The range 0 to 3 stands twice, as the value's bounds and in the completion template; change both
// together.
axCVar r_showOverDraw("r_showOverDraw", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC,
	"1 = geometry overdraw, 2 = light interaction overdraw, 3 = geometry and light interaction overdraw", 0, 3,
	axCmdSystem::CompleteIntegerRange<0, 3>);
// Compared with exactly 1, so a value of 2 prints nothing.
axCVar r_debugRenderToTexture("r_debugRenderToTexture", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC,
	"1 = print the counts of the commands of each frame");
axCVar r_useStateCaching("r_useStateCaching", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"avoid redundant state changes in GL_*() calls", axCmdSystem::CompleteBoolean);
axCVar r_useScissor("r_useScissor", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"scissor clip as portals and lights are processed", axCmdSystem::CompleteBoolean);
// RB_SwapBuffers draws the opaque quad for 1, asks glConfig.fillWindowAlpha for -1, and skips it
// for other values.
axCVar r_fillWindowAlphaChan("r_fillWindowAlphaChan", "-1", CVAR_SYSTEM | CVAR_NOCHEAT | CVAR_ARCHIVE | CVAR_STATIC,
	"Make sure alpha channel of windows default framebuffer is completely opaque at the end of each frame. Needed at "
	"least when using Wayland.\n 1: do this, 0: don't do it, -1: let palvex decide (default)");
