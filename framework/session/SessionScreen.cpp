// What the session puts on the screen: the loading screen, a GUI, the game's
// view or the console, with the fade, the command graph and the console over it.
#include "framework/CVarSystem.h"
#include "framework/CommonLocal.h"
#include "framework/Console.h"
#include "framework/services/NetworkFront.h"
#include "framework/session/SessionCVars.h"
#include "framework/session/SessionLocal.h"
#include "framework/services/Game.h"
#include "framework/services/UserInterface.h"
#include "platform/Input.h"
#include "platform/Threads.h"
#include "framework/services/RenderSystem.h"

void axSessionLocal::UpdateScreen(bool outOfSequence) {
	DrawFrameNow(nullptr, outOfSequence);
}

void axSessionLocal::DrawFrameNow(unsigned char *buffer, bool outOfSequence) {
	// A loader's refresh from inside a draw draws nothing.
	if (drawingScreen) {
		return;
	}
	// Held until EndFrame has returned, so a nested call leaves at the check above instead of
	// beginning a second frame inside this one.
	drawingScreen = true;
	if (outOfSequence) {
		Sys_GrabMouseCursor(false);
	}
	renderSystem->BeginFrame(renderSystem->GetScreenWidth(), renderSystem->GetScreenHeight());
	DrawScreen();
	if (com_speeds.GetBool()) {
		renderSystem->EndFrame(&com_timeFrontEnd, &com_timeBackEnd);
	} else if (buffer) {
		renderSystem->EndFrameReadback(buffer, nullptr, nullptr);
	} else {
		renderSystem->EndFrame(nullptr, nullptr);
	}
	drawingScreen = false;
}

// Gives the client whose view is drawn, or -1 when a dedicated server's chosen client is not in
// the game; DrawScreen then leaves the map's view black. Outside a network client or dedicated
// server it is client 0.
int axSessionLocal::ViewClientNum() const {
	if (networkFront->IsClientActive()) {
		return networkFront->GetLocalClientNum();
	}
	if (networkFront->IsServerActive() && cvarSystem->GetCVarInteger("net_serverDedicated")) {
		const int drawClient = cvarSystem->GetCVarInteger("net_serverDrawClient");
		return networkFront->IsClientInGame(drawClient) ? drawClient : -1;
	}
	return 0;
}

namespace {

void FillBlack(const axMaterial *white) {
	renderSystem->SetColor4(0, 0, 0, 1);
	renderSystem->DrawStretchPic(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 1, 1, white);
}

}

// The first state that matches owns the screen, so the order of the branches is their priority: a
// map being loaded hides even the test GUI, and a menu hides a demo or the running map. A GUI
// whose "gameDraw" is set is passed over here and leaves the frame to the branches below.
void axSessionLocal::DrawScreen() {
	if (loadingMap) {
		if (loadingGui) {
			loadingGui->Redraw(com_frameTime);
		}
		// During a load only the message box may cover the loading screen; another active GUI
		// stays undrawn.
		if (activeGui && activeGui == msgBoxGui) {
			activeGui->Redraw(com_frameTime);
		}
	} else if (testGui) {
		FillBlack(whiteMaterial);
		testGui->Redraw(com_frameTime);
	} else if (activeGui && !activeGui->State().GetInt("gameDraw")) {
		// A menu draws in its 4:3 area of a wider screen: the bars beside it
		// would keep what the last frames left there.
		FillBlack(whiteMaterial);
		// The GUI the box was opened over is drawn first, so that the box lies on top of it.
		if (activeGui == msgBoxGui && msgBoxRestoreGui) {
			msgBoxRestoreGui->Redraw(com_frameTime);
		}
		if (activeGui == takeNotesGui && !com_skipGameDraw.GetBool() && game) {
			game->Draw(ViewClientNum());
		}
		activeGui->Redraw(com_frameTime);
	} else if (playbackDemo) {
		if (renderWorld) {
			renderWorld->RenderScene(&demoRenderView);
		}
		renderSystem->DrawDemoPics();
	} else if (mapRunning) {
		// Stays false when drawing is skipped, there is no client or game, or the game reports
		// that it drew nothing; each case ends in a black screen.
		bool drew = false;
		if (!com_skipGameDraw.GetBool()) {
			const int client = ViewClientNum();
			if (client >= 0 && game) {
				const uint32_t start = Sys_Milliseconds();
				drew = game->Draw(client);
				com_timeGameDraw += static_cast<int32_t>(Sys_Milliseconds() - start);
			}
		}
		if (!drew) {
			FillBlack(whiteMaterial);
		}
		if (recordDemo) {
			renderSystem->WriteDemoPics();
		}
	} else {
		console->Draw(true);
		DrawWipe();
		if (com_showAngles.GetBool()) {
			DrawCommandGraph();
		}
		// The console has already been drawn as the whole screen, so this leaves before the
		// overlay draw at the end.
		return;
	}
	DrawWipe();
	if (com_showAngles.GetBool()) {
		DrawCommandGraph();
	}
	console->Draw(false);
}

void axSessionLocal::DrawWipe() {
	// An empty span means no wipe, and leaving here also keeps the division below from dividing by
	// zero.
	if (wipeBeginTic >= wipeEndTic) {
		return;
	}
	if (!wipeHeld && com_ticNumber >= wipeEndTic) {
		return;
	}
	// From tic 100 to 160, tic 130 gives 30 / 60, an alpha of 0.5.
	const float fade = static_cast<float>(com_ticNumber - wipeBeginTic) / static_cast<float>(wipeEndTic - wipeBeginTic);
	renderSystem->SetColor4(1, 1, 1, fade);
	renderSystem->DrawStretchPic(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 1, 1, wipeMat);
}
