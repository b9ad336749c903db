#include "platform/GLimp.h"

#include <SDL.h>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "platform/Terminal.h"

static axCVar sys_videoRam("sys_videoRam", "0", CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_INTEGER,
	"Texture memory on the video card (in megabytes) - 0: autodetect", 0, 512);

bool glimpRenderThreadEnabled = false;

void GLimp_InitMultithread() {
	glimpRenderThreadEnabled = cvarSystem->GetCVarBool("r_multithread");
	Sys_Printf(glimpRenderThreadEnabled ? "Enable multi-threading rendering\n" : "Disable multi-threading rendering\n");
}

int Sys_GetVideoRam() {
	static int videoRam = 0;
	if (videoRam) {
		return videoRam;
	}
	if (sys_videoRam.GetInteger()) {
		videoRam = sys_videoRam.GetInteger();
		return videoRam;
	}
	common->Printf("guessing video ram ( use +set sys_videoRam to force ) ..\n");
	videoRam = 256;
	return videoRam;
}

void GLimp_GrabInput(int flags) {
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
