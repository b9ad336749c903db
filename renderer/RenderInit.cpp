// The renderer's window and GL context opened at start-up and closed at
// shutdown, with the window-size settings.
#include "renderer/RenderInit.h"

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "platform/GLimp.h"
#include "platform/Input.h"
#include "platform/RenderThread.h"
#include "renderer/ARBPrograms.h"
#include "renderer/FrameData.h"
#include "renderer/Framebuffer.h"
#include "renderer/backend/glsl/GLSLPrograms.h"
#include "renderer/GLConfig.h"
#include "renderer/RenderCVars.h"
#include "renderer/backend/gl/TextureUploadGL.h"
#include "renderer/VertexCache.h"
#include "renderer/backend/arb/ARBProgramDriverGL.h"
#include "renderer/backend/gl/FramebufferCallsGL.h"
#include "renderer/backend/glsl/GLSLCallsGL.h"
#include "renderer/backend/gl/VertexBufferGL.h"
#include "renderer/backend/gl/GLProbe.h"
#include "renderer/backend/gl/GammaRamp.h"
#include "renderer/backend/gl/VidModes.h"
#include "renderer/backend/debug/OptimizerViewGL.h"
#include "renderer/frontend/BackEndSelect.h"
#include "framework/services/SoundSystem.h"


static axCVar r_fullscreen("r_fullscreen", "0", CVAR_RENDERER | CVAR_ARCHIVE | CVAR_BOOL | CVAR_STATIC,
	"0 = windowed, 1 = full screen", axCmdSystem::CompleteBoolean);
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
	"run the renderer's back end on a thread of its own", axCmdSystem::CompleteBoolean);

namespace {

// Any other r_mode keeps the size of the previous start.
void ChooseWindowSize() {
	const int mode = r_mode.GetInteger();
	if (mode >= 0 && mode < NUM_VID_MODES) {
		glConfig.windowWidth = r_vidModes[mode].width;
		glConfig.windowHeight = r_vidModes[mode].height;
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
		r_displayRefresh.SetInteger(0);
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
	arbProgramDriver = &arbProgramDriverGL;
	cmdSystem->AddCommand("reloadARBprograms", [](const axCmdArgs &) { R_ReloadARBPrograms(); }, CMD_FL_RENDERER,
		"reloads ARB programs");
	R_ReloadARBPrograms();
	R_GLSL_Init();
	glslCalls = &glslCallsGL;
	cmdSystem->AddCommand("reloadGLSLprograms", [](const axCmdArgs &) { R_ReloadGLSLPrograms(); }, CMD_FL_RENDERER,
		"reloads GLSL programs");
	R_ReloadGLSLPrograms();
	framebufferCalls = &framebufferCallsGL;
	textureUpload = &textureUploadGL;
	vertexBufferCalls = &vertexBufferGL;
	// The map compiler draws from the main thread: only while it holds the context.
	if (!glimpRenderThreadEnabled) {
		optimizerView = &optimizerViewGL;
	}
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

void R_StopRenderThread() {
	if (glimpRenderThreadEnabled) {
		Sys_StopRenderThread();
		common->SetRefreshOnPrint(false);
	}
}

void R_ChangeScreen(bool forceWindow) {
	const glimpParms_t parms = {glConfig.windowWidth, glConfig.windowHeight, !forceWindow && r_fullscreen.GetBool(),
		false, r_multiSamples.GetInteger()};
	// The window keeps its size and mode whatever the answer: nothing to undo.
	GLimp_SetScreenParms(parms);
}

void R_ShutdownOpenGL() {
	Sys_StopRenderThread();
	if (!glConfig.isInitialized) {
		return;
	}
	cmdSystem->RemoveCommand("reloadARBprograms");
	cmdSystem->RemoveCommand("reloadGLSLprograms");
	arbProgramDriver = nullptr;
	// The programs and framebuffers went with the context.
	R_GLSL_ForgetPrograms();
	glslCalls = nullptr;
	Framebuffer::Shutdown();
	framebufferCalls = nullptr;
	optimizerView = nullptr;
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
