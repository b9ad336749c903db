// Render demos: what the session's render world and game sound world were
// asked to draw and play, recorded frame by frame and played back in place
// of the game, as fast as it goes for a time demo, or as one still frame.
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/CommonLocal.h"
#include "framework/Console.h"
#include "framework/DemoFile.h"
#include "framework/session/SessionCVars.h"
#include "framework/session/SessionLocal.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Exception.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/LangDict.h"
#include "platform/Threads.h"
#include "renderer/RenderWorld.h"
#include "framework/services/SoundSystem.h"

namespace {

// The version this session writes; a demo without the record is version 1.
constexpr int RENDERDEMO_SESSION_VERSION = 2;
// At most this many frames are skipped to catch up after a stall.
constexpr int MAX_DEMO_SKIP_FRAMES = 4;

// The loading GUI's "demo" text: the localised text of the key, or empty.
void SetLoadingDemoText(axUserInterface *loadingGui, const char *key) {
	if (loadingGui) {
		loadingGui->SetStateString("demo", key ? common->GetLanguageDict()->GetString(key) : "");
	}
}

} // namespace

axStr DemoPath(const char *name) {
	axStr path = "demos/";
	path += name;
	return path;
}

void axSessionLocal::StartRecordingRenderDemo(const char *demoName) {
	if (recordDemo) {
		StopRecordingRenderDemo();
		return;
	}
	if (!demoName || !demoName[0]) {
		common->Printf("axSessionLocal::StartRecordingRenderDemo: no name specified\n");
		return;
	}
	console->Close();
	recordDemo = new axDemoFile;
	if (!recordDemo->OpenForWriting(demoName)) {
		common->Printf("error opening %s\n", demoName);
		delete recordDemo;
		recordDemo = nullptr;
		return;
	}
	common->Printf("recording to %s\n", recordDemo->GetName());
	recordDemo->WriteInt(DS_VERSION);
	recordDemo->WriteInt(RENDERDEMO_SESSION_VERSION);
	soundWorld->StartWritingDemo(recordDemo);
	renderWorld->StartWritingDemo(recordDemo);
}

void axSessionLocal::StopRecordingRenderDemo() {
	if (!recordDemo) {
		common->Printf("axSessionLocal::StopRecordingRenderDemo: not recording\n");
		return;
	}
	soundWorld->StopWritingDemo();
	renderWorld->StopWritingDemo();
	const axStr name = recordDemo->GetName();
	recordDemo->Close();
	common->Printf("stopped recording %s.\n", name.Text());
	delete recordDemo;
	recordDemo = nullptr;
}

void axSessionLocal::StartPlayingRenderDemo(axStr demoName) {
	if (!demoName[0]) {
		common->Printf("axSessionLocal::StartPlayingRenderDemo: no name specified\n");
		return;
	}
	for (axSoundWorld *world : {soundWorld, menuSoundWorld}) {
		if (world) {
			world->StopAllSounds();
			world->PlayShaderDirectly("", 0);
		}
	}
	Stop();
	console->Close();
	loadingGui = uiManager->FindGui("guis/map/loading.gui", true, false, true);
	SetLoadingDemoText(loadingGui, "#str_02087");

	playbackDemo = new axDemoFile;
	demoName.DefaultFileExtension(".demo");
	if (!playbackDemo->OpenForReading(demoName.Text())) {
		common->Printf("couldn't open %s\n", demoName.Text());
		delete playbackDemo;
		playbackDemo = nullptr;
		Stop();
		StartMenu();
		soundSystem->SetMute(false);
		return;
	}
	// The demo's sounds are the game's, heard with no GUI in front.
	SetPlayingSoundWorld();
	loadingMap = true;
	UpdateScreen();
	loadingMap = false;
	SetLoadingDemoText(loadingGui, nullptr);

	renderDemoVersion = 1;
	restoreVersion = 16;
	// A demo that ends before its first frame ends here, whatever the last
	// demo played left in the count.
	demoFrameCount = 0;
	AdvanceRenderDemo(true);
	demoTicNumber = -1;
	demoFrameCount = 1;
	timeDemoStartMsec = static_cast<int>(Sys_Milliseconds());
}

void axSessionLocal::AdvanceRenderDemo(bool singleFrameOnly) {
	const int start = demoTicNumber == -1 ? frameTicNumber - 1 : demoTicNumber;
	int skipFrames = 0;
	// Fixed tics, like a capture or a time demo, step one frame a frame.
	if (!aviCapturing && !timeDemoMode && !singleFrameOnly && !com_fixedTic.GetInteger()) {
		const int elapsed = frameTicNumber - start;
		skipFrames = elapsed / USERCMD_PER_DEMO_FRAME - 1;
		if (skipFrames > MAX_DEMO_SKIP_FRAMES) {
			skipFrames = MAX_DEMO_SKIP_FRAMES;
		}
		demoTicNumber = frameTicNumber / USERCMD_PER_DEMO_FRAME * USERCMD_PER_DEMO_FRAME;
		if (elapsed < USERCMD_PER_DEMO_FRAME) {
			skipFrames = -1;
		}
	} else {
		demoTicNumber = frameTicNumber;
	}
	try {
		while (skipFrames >= 0 && playbackDemo) {
			int token = DS_FINISHED;
			playbackDemo->ReadInt(token);
			switch (token) {
			case DS_FINISHED:
				if (demoFrameCount == 0) {
					common->Printf("%s holds no frame to play\n", playbackDemo->GetName());
				}
				// A still frame stays on the screen until the user leaves it.
				if (demoFrameCount != 1) {
					Stop();
					StartMenu();
				}
				skipFrames = -1;
				break;
			case DS_RENDER:
				if (renderWorld->ProcessDemoCommand(playbackDemo, &demoRenderView, &demoTimeOffset)) {
					demoFrameCount++;
					skipFrames--;
				}
				break;
			case DS_SOUND:
				soundWorld->ProcessDemoCommand(playbackDemo);
				break;
			case DS_VERSION:
				playbackDemo->ReadInt(renderDemoVersion);
				common->Printf("reading a v%d render demo\n", renderDemoVersion);
				restoreVersion = 17;
				break;
			default:
				common->Error("Bad render demo token");
			}
		}
	} catch (axException &) {
		// The error stopped the session; the user is brought back to the menu.
		StartMenu();
		throw;
	}
	if (com_showDemo.GetBool()) {
		common->Printf("frame:%i DemoTic:%i latched:%i skip:%i\n", demoFrameCount, demoTicNumber, frameTicNumber,
			skipFrames);
	}
}

void axSessionLocal::StopPlayingRenderDemo() {
	if (!playbackDemo) {
		timeDemoMode = 0;
		return;
	}
	const int end = static_cast<int>(Sys_Milliseconds());
	if (aviCapturing) {
		EndAVICapture();
	}
	const axStr name = playbackDemo->GetName();
	playbackDemo->Close();
	soundWorld->StopAllSounds();
	soundSystem->SetPlayingSoundWorld(menuSoundWorld);
	common->Printf("stopped playing %s.\n", name.Text());
	delete playbackDemo;
	playbackDemo = nullptr;
	if (timeDemoMode) {
		const float seconds = static_cast<float>(end - timeDemoStartMsec) * 0.001f;
		axStr message;
		axStr::Format(message, "%i frames rendered in %3.1f seconds = %3.1f fps\n", demoFrameCount,
			static_cast<double>(seconds), static_cast<double>(static_cast<float>(demoFrameCount) / seconds));
		common->Printf("%s", message.Text());
		if (timeDemoMode == 2) {
			cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "quit\n");
		} else {
			soundSystem->SetMute(true);
			MessageBox(MSG_OK, message.Text(), "Time Demo Results", true);
			soundSystem->SetMute(false);
		}
		timeDemoMode = 0;
	}
}

void axSessionLocal::TimeRenderDemo(const char *demoName, bool twice) {
	soundSystem->SetMute(true);
	StartPlayingRenderDemo(demoName);
	if (twice && playbackDemo) {
		// The first pass runs untimed under the loading screen.
		SetLoadingDemoText(loadingGui, "#str_04852");
		if (loadingGui) {
			loadingGui->StateChanged(com_frameTime, false);
		}
		while (playbackDemo) {
			loadingMap = true;
			UpdateScreen();
			loadingMap = false;
			AdvanceRenderDemo(true);
		}
		SetLoadingDemoText(loadingGui, nullptr);
		StartPlayingRenderDemo(demoName);
	}
	if (playbackDemo) {
		timeDemoMode = 1;
	}
}

void Session_RecordDemo_f(const axCmdArgs &args) {
	axStr name;
	if (args.Argc() == 2) {
		axStr::Format(name, "demos/%s.demo", args.Argv(1));
	} else {
		name = sessLocal.FindUnusedFileName("demos/demo%03i.demo");
	}
	sessLocal.StartRecordingRenderDemo(name.Text());
}

void Session_StopRecordingDemo_f(const axCmdArgs &) {
	sessLocal.StopRecordingRenderDemo();
}

void Session_PlayDemo_f(const axCmdArgs &args) {
	if (args.Argc() >= 2) {
		sessLocal.StartPlayingRenderDemo(DemoPath(args.Argv(1)));
	}
}

void Session_TimeDemo_f(const axCmdArgs &args) {
	if (args.Argc() >= 2) {
		sessLocal.TimeRenderDemo(DemoPath(args.Argv(1)).Text(), args.Argc() > 2);
	}
}

void Session_TimeDemoQuit_f(const axCmdArgs &args) {
	sessLocal.TimeRenderDemo(DemoPath(args.Argv(1)).Text(), false);
	if (sessLocal.timeDemoMode == 1) {
		sessLocal.timeDemoMode = 2;
	}
}

void Session_DemoShot_f(const axCmdArgs &args) {
	axStr name;
	if (args.Argc() == 2) {
		axStr::Format(name, "demos/shot_%s.demo", args.Argv(1));
	} else {
		name = sessLocal.FindUnusedFileName("demos/shot%03i.demo");
	}
	sessLocal.StartRecordingRenderDemo(name.Text());
	sessLocal.UpdateScreen();
	sessLocal.StopRecordingRenderDemo();
}

void Session_CompleteDemoName(const axCmdArgs &args, argCompletionCallback_t callback) {
	cmdSystem->ArgCompletionFolderExtension(args, callback, "demos/", true, ".demo", nullptr);
}
