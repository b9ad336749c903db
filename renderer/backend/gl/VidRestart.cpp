// "vid_restart": the context, frame memory and view stamps made anew.
#include "renderer/backend/gl/VidRestart.h"

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/CommonLocal.h"
#include "framework/services/ModelManager.h"
#include "framework/services/SoundSystem.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"
#include "platform/GLimp.h"
#include "platform/Input.h"
#include "platform/RenderThread.h"
#include "renderer/FrameData.h"
#include "renderer/Framebuffer.h"
#include "renderer/GLConfig.h"
#include "renderer/RenderInit.h"
#include "renderer/RenderWorldDerived.h"
#include "renderer/VertexCache.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/image/ImageManager.h"
#include "renderer/world/WorldCommands.h"

void R_RestartVideo(const axCmdArgs &args) {
	if (!glConfig.isInitialized) {
		return;
	}
	// Another module (an editor) may want to know first.
	if (com_reloadImagesCallback) {
		com_reloadImagesCallback(com_reloadImagesArg, args);
	}
	bool full = true;
	bool forceWindow = false;
	for (int i = 1; i < args.Argc(); i++) {
		if (axStr::CompareNoCase(args.Argv(i), "partial") == 0) {
			full = false;
		} else if (axStr::CompareNoCase(args.Argv(i), "windowed") == 0) {
			forceWindow = true;
		}
	}
	Sys_GrabMouseCursor(false);
	R_StopRenderThread();
	// Nothing derived from the old context or its buffers survives: the
	// interactions, shadows and cached vertexes are made again.
	renderModelManager->FreeModelVertexCaches();
	R_FreeDerivedData();
	R_ToggleFrameDataUnlessLocked();
	R_ToggleFrameDataUnlessLocked();
	vertexCache.PurgeAll();
	if (full) {
		// The frame memory goes with the context and comes back with it.
		imageManager->PurgeAllImages();
		R_ShutdownOpenGL();
		const bool fullscreen = cvarSystem->GetCVarBool("r_fullscreen");
		if (forceWindow) {
			cvarSystem->SetCVarBool("r_fullscreen", false);
		}
		R_InitOpenGL();
		cvarSystem->SetCVarBool("r_fullscreen", fullscreen);
		imageManager->ReloadAllImages();
		Framebuffer::Init();
	} else {
		R_ChangeScreen(forceWindow);
	}
	// Stamps of the old views must not match the new ones.
	renderSystemLocal.viewNumber++;
	renderSystemLocal.currentView = nullptr;
	R_RegenerateWorld_f(axCmdArgs());
	R_ReportGLError();
	soundSystem->SetMute(false);
}
