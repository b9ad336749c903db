#include "renderer/RenderInit.h"

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "platform/GLimp.h"
#include "platform/Input.h"
#include "platform/RenderThread.h"
#include "renderer/FrameData.h"
#include "renderer/GLConfig.h"
#include "renderer/TextureUploadGL.h"
#include "renderer/VertexCache.h"
#include "renderer/backend/VertexBufferGL.h"
#include "renderer/backend/GLProbe.h"
#include "renderer/backend/GammaRamp.h"
#include "renderer/frontend/BackEndSelect.h"
#include "sound/SoundSystem.h"

axGLConfig glConfig;

static axCVar r_fullscreen("r_fullscreen", "0", CVAR_RENDERER | CVAR_ARCHIVE | CVAR_BOOL | CVAR_STATIC,
	"0 = windowed, 1 = full screen");
static axCVar r_mode("r_mode", "3", CVAR_RENDERER | CVAR_ARCHIVE | CVAR_INTEGER | CVAR_STATIC, "video mode number");
static axCVar r_customWidth("r_customWidth", "720", CVAR_RENDERER | CVAR_ARCHIVE | CVAR_INTEGER | CVAR_STATIC,
	"custom screen width. set r_mode to -1 to activate");
static axCVar r_customHeight("r_customHeight", "486", CVAR_RENDERER | CVAR_ARCHIVE | CVAR_INTEGER | CVAR_STATIC,
	"custom screen height. set r_mode to -1 to activate");
static axCVar r_multiSamples("r_multiSamples", "2", CVAR_RENDERER | CVAR_ARCHIVE | CVAR_INTEGER | CVAR_STATIC,
	"number of antialiasing samples");
static axCVar r_swapInterval("r_swapInterval", "1", CVAR_RENDERER | CVAR_ARCHIVE | CVAR_INTEGER | CVAR_STATIC,
	"changes the GL swap interval");
// Read once at start-up (GLimp_InitMultithread); later changes wait for a restart.
static axCVar r_multithread("r_multithread", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"run the renderer's back end on a thread of its own");

namespace {

struct vidMode_t {
	int width;
	int height;
};

// Indexed by r_mode.
constexpr vidMode_t vidModes[] = {
	{320, 240}, {400, 300}, {512, 384}, {640, 480}, {720, 405}, {720, 480}, {720, 576}, {800, 600},
	{960, 540}, {960, 600}, {960, 720}, {1024, 576}, {1024, 640}, {1024, 768}, {1152, 864}, {1280, 720},
	{1280, 768}, {1280, 960}, {1280, 1024}, {1366, 768}, {1440, 810}, {1440, 900}, {1400, 1050}, {1440, 1080},
	{1600, 900}, {1600, 1000}, {1680, 1050}, {1600, 1200}, {1920, 1080}, {1920, 1200}, {1920, 1440}, {2048, 1152},
	{2560, 1600}, {3200, 2400}, {3840, 2160}, {4096, 2304}, {2880, 1800}, {2560, 1440},
};
constexpr int NUM_VID_MODES = sizeof(vidModes) / sizeof(vidModes[0]);
static_assert(NUM_VID_MODES == 38, "r_mode 0 to 37");

// Any other r_mode keeps the size of the previous start.
void ChooseWindowSize() {
	const int mode = r_mode.GetInteger();
	if (mode >= 0 && mode < NUM_VID_MODES) {
		glConfig.windowWidth = vidModes[mode].width;
		glConfig.windowHeight = vidModes[mode].height;
	} else if (mode == -1) {
		glConfig.windowWidth = r_customWidth.GetInteger();
		glConfig.windowHeight = r_customHeight.GetInteger();
	}
}

bool OpenWindow() {
	ChooseWindowSize();
	const glimpParms_t parms = {glConfig.windowWidth, glConfig.windowHeight, r_fullscreen.GetBool(), false,
		r_multiSamples.GetInteger()};
	glimpConfig_t opened = {};
	if (!GLimp_Init(parms, opened)) {
		return false;
	}
	glConfig.windowWidth = opened.width;
	glConfig.windowHeight = opened.height;
	glConfig.isFullscreen = opened.fullScreen;
	glConfig.colorBits = opened.colorBits;
	glConfig.depthBits = opened.depthBits;
	glConfig.stencilBits = opened.stencilBits;
	glConfig.refreshRate = opened.displayFrequency;
	return true;
}

}

void R_InitOpenGL() {
	common->Printf("----- Initializing OpenGL -----\n");
	if (glConfig.isInitialized) {
		common->FatalError("R_InitOpenGL called while active");
	}
	if (!OpenWindow()) {
		// Once more in the plainest window before giving up.
		r_mode.SetInteger(3);
		r_fullscreen.SetBool(false);
		r_multiSamples.SetInteger(0);
		if (!OpenWindow()) {
			common->FatalError("Unable to initialize OpenGL");
		}
	}
	Sys_InitInput();
	// Mixing starts once there is a window to play for.
	soundSystem->InitHW();
	R_ProbeGLConfig();
	R_ARB2_Init();
	textureUpload = &textureUploadGL;
	vertexBufferCalls = &vertexBufferGL;
	vertexCache.Init();
	r_renderer.SetModified();
	SetbackEndRenderer();
	R_InitFrameData();
	if (glimpRenderThreadEnabled) {
		// The render thread's first frame finds the other set ready.
		const int other = vertexCache.OtherTempIndex();
		vertexCache.UploadFrameBuffer(other);
		vertexCache.ReleaseFrameBuffers(other);
		vertexCache.EndFrame();
	}
	R_StartGammaSettings();
}

void R_ShutdownOpenGL() {
	Sys_StopRenderThread();
	if (!glConfig.isInitialized) {
		return;
	}
	soundSystem->ShutdownHW();
	R_ShutdownFrameData();
	Sys_ShutdownInput();
	GLimp_Shutdown();
	glConfig.isInitialized = false;
	// The strings belonged to the context.
	glConfig.vendorText = glConfig.rendererText = glConfig.versionText = glConfig.extensionText = nullptr;
	textureUpload = &textureRecorder;
	vertexBufferCalls = nullptr;
}
