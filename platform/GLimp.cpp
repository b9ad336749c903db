// The window and its GL context through the media library: the mode
// attempts, screen changes, swaps, entry points and the context hand-over.
#include "platform/GLimp.h"

#include <GL/glx.h>
#include <SDL.h>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "platform/GLLayer.h"
#include "platform/Terminal.h"

// Opens an SDL window with a GL context by trying a fixed sequence of pixel formats until one is
// accepted, then serves the renderer from that window. A successful GLimp_Init keeps the GLX
// context, which the activate and deactivate calls later move between threads, and the full-screen
// state the window really got. Swaps, entry points and input grabs go straight to SDL, while the
// video memory figure is settled once and cached.
static axCVar sys_videoRam("sys_videoRam", "0", CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_INTEGER | CVAR_STATIC,
	"Texture memory on the video card (in megabytes) - 0: autodetect", 0, 512);

bool glimpRenderThreadEnabled = false;

namespace {

constexpr const char *WINDOW_TITLE = "Vorn3 - Vitreo - AmigaOS4";

// The context SDL made current on the main thread, kept so that it can be
// handed to the render thread and back.
struct glxContext_t {
	Display *display;
	GLXDrawable drawable;
	GLXContext context;
};
// The context stays null until GLimp_Init succeeds, so both hand-over calls do nothing before
// that.
glxContext_t glxContext;

// Kept from the last window opened: the full-screen toggle flips it.
bool glimpFullScreen = false;

int ReducedDepth(int depth) {
	return depth == 24 ? 16 : depth == 16 ? 8 : depth;
}

}

// Each group of four attempts shares a base, and attempt % 4 lowers one part of it. Attempt 0
// gives 24 colour, 24 depth and 8 stencil bits, attempt 1 drops the stencil, attempt 2 takes depth
// 16, and attempt 6, whose base depth is already 16, takes depth 8.
glimpModeAttempt_t GLimp_ModeAttempt(int attempt) {
	int colorBase = 24;
	int depthBase = 24;
	if (attempt >= 4) {
		depthBase = ReducedDepth(depthBase);
	}
	if (attempt >= 8) {
		colorBase = 16;
	}
	glimpModeAttempt_t mode = {colorBase, 0, depthBase, 8, colorBase};
	switch (attempt % 4) {
	case 1:
		mode.stencilBits = 0;
		break;
	case 2:
		mode.depthBits = ReducedDepth(depthBase);
		break;
	case 3:
		// bitsPerPixel keeps the base value, so attempt 3 still asks SDL for a 24-bit mode, but
		// with 4-bit channels.
		mode.colorBits = 16;
		break;
	}
	mode.channelBits = mode.colorBits == 24 ? 8 : 4;
	return mode;
}

bool GLimp_Init(const glimpParms_t &parms, glimpConfig_t &config) {
	common->Printf("Initializing Brask3 OpenGL subsystem\n");
	GLLayer_Start(cvarSystem->GetCVarString("fs_configpath"));
	Uint32 flags = SDL_OPENGL;
	if (parms.fullScreen) {
		flags |= SDL_FULLSCREEN;
	}
	for (int i = 0; i < GLIMP_MODE_ATTEMPTS; i++) {
		const glimpModeAttempt_t mode = GLimp_ModeAttempt(i);
		// SDL applies these attributes when it creates the context, so they must be set before
		// SDL_SetVideoMode.
		SDL_GL_SetAttribute(SDL_GL_RED_SIZE, mode.channelBits);
		SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, mode.channelBits);
		SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, mode.channelBits);
		SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
		SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, mode.depthBits);
		SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, mode.stencilBits);
		SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, mode.channelBits);
		SDL_GL_SetAttribute(SDL_GL_STEREO, parms.stereo ? 1 : 0);
		SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, parms.multiSamples ? 1 : 0);
		SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, parms.multiSamples);
		SDL_WM_SetCaption(WINDOW_TITLE, WINDOW_TITLE);
		if (SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, cvarSystem->GetCVarInteger("r_swapInterval")) < 0) {
			common->Warning("SDL_GL_SWAP_CONTROL not supported");
		}
		SDL_Surface *surface = SDL_SetVideoMode(parms.width, parms.height, mode.bitsPerPixel, flags);
		if (!surface) {
			common->DevPrintf("Couldn't set GL mode %d/%d/%d: %s\n", mode.channelBits, mode.depthBits, mode.stencilBits,
				SDL_GetError());
			continue;
		}
		// SDL leaves the new context current on the calling thread, which is what lets GLX report
		// its handles here.
		glxContext = {glXGetCurrentDisplay(), glXGetCurrentDrawable(), glXGetCurrentContext()};
		// Size and full-screen state come from the surface, but the bit counts below are the
		// requested ones, not values read back from GL.
		config.width = surface->w;
		config.height = surface->h;
		config.fullScreen = (surface->flags & SDL_FULLSCREEN) != 0;
		glimpFullScreen = config.fullScreen;
		config.colorBits = mode.colorBits;
		config.depthBits = mode.depthBits;
		config.stencilBits = mode.stencilBits;
		config.displayFrequency = 0;
		common->Printf("Using %d color bits, %d depth, %d stencil display\n", mode.channelBits, mode.depthBits,
			mode.stencilBits);
		return true;
	}
	common->Warning("No usable GL mode found: %s", SDL_GetError());
	return false;
}

bool GLimp_SetScreenParms(const glimpParms_t &) {
	return true;
}

void GLimp_Shutdown() {
	common->Printf("Shutting down OpenGL subsystem\n");
}

void GLimp_SwapBuffers() {
	SDL_GL_SwapBuffers();
}

bool GLimp_IsFullScreen() {
	return glimpFullScreen;
}

void *GLimp_ExtensionPointer(const char *name) {
	return SDL_GL_GetProcAddress(name);
}

void GLimp_ActivateContext() {
	common->DevPrintf("GLimp_ActivateContext\n");
	if (glxContext.context) {
		// GLX refuses a context that is still current on another thread, so that thread must have
		// called GLimp_DeactivateContext first.
		glXMakeCurrent(glxContext.display, glxContext.drawable, glxContext.context);
	}
}

void GLimp_DeactivateContext() {
	common->DevPrintf("GLimp_DeactivateContext\n");
	if (glxContext.context) {
		glXMakeCurrent(glxContext.display, None, nullptr);
	}
}

void GLimp_InitMultithread() {
	glimpRenderThreadEnabled = cvarSystem->GetCVarBool("r_multithread");
	Sys_Printf(glimpRenderThreadEnabled ? "Enable multi-threading rendering\n" : "Disable multi-threading rendering\n");
}

int Sys_GetVideoRam() {
	// Zero means not settled yet; once a figure is stored, later changes to sys_videoRam have no
	// effect.
	static int videoRam = 0;
	if (videoRam) {
		return videoRam;
	}
	// Asked at start-up, before the command line's settings are applied.
	common->ApplyStartupVariable("sys_videoRam", false);
	if (sys_videoRam.GetInteger()) {
		videoRam = sys_videoRam.GetInteger();
		return videoRam;
	}
	common->Printf("guessing video ram ( use +set sys_videoRam to force ) ..\n");
	videoRam = 256;
	return videoRam;
}

void GLimp_GrabInput(int flags) {
	// Flags 1 + 4 + 8 grab the mouse and hide the cursor; 8 alone releases it and shows the
	// cursor. in_nograb overrides only the grab, so the cursor can still be hidden.
	bool grab = (flags & GRAB_ENABLE) && !(flags & GRAB_REENABLE);
	if (cvarSystem->GetCVarBool("in_nograb")) {
		grab = false;
	}
	if (!SDL_GetVideoSurface()) {
		common->Warning("GLimp_GrabInput called without window");
		return;
	}
	SDL_ShowCursor((flags & GRAB_HIDECURSOR) ? SDL_DISABLE : SDL_ENABLE);
	SDL_WM_GrabInput(grab ? SDL_GRAB_ON : SDL_GRAB_OFF);
}
