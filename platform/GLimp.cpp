#include "platform/GLimp.h"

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
