// The session's share of a frame: the wait for the tics that are due and
// the game tics run for them.
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/CommonLocal.h"
#include "framework/services/NetworkFront.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/SessionCVars.h"
#include "framework/session/SessionLocal.h"
#include "framework/services/Game.h"
#include "lib/text/CmdArgs.h"
#include "platform/Threads.h"
#include "framework/services/SoundSystem.h"

// Paces the game by the tic counter: Frame works out the tic to wait for, waits until
// com_ticNumber gets there, then calls RunOneTic for the tics by which gameTicNumber trails
// frameTicNumber. RunOneTic takes one user command, from the command demo while one is open and
// otherwise from live input, runs the game on it, logs it with the returned hash and carries out
// the session command the game hands back. Both share gameTicNumber: Frame moves it to choose how
// many tics run, and RunOneTic advances it for live commands only.
void axSessionLocal::Frame() {
	if (com_asyncSound.GetInteger() == 0) {
		soundSystem->AsyncUpdateWrite(static_cast<int>(Sys_Milliseconds()));
	}
	if (com_toolActive && (com_toolFlags & (EDITOR_RADIANT | EDITOR_GUI))) {
		return;
	}
	if (aviCapturing) {
		CaptureAVIFrames();
	}

	if (frameTicNumber > com_ticNumber) {
		frameTicNumber = com_ticNumber;
	}
	// Normally one new tic is enough. A com_minTics of 3 counts from the last tic the game ran
	// instead: with gameTicNumber at 100 the wait lasts until tic 103.
	int minTic = com_minTics.GetInteger() > 1 ? gameTicNumber + com_minTics.GetInteger() : frameTicNumber + 1;
	if (playbackDemo) {
		minTic = !timeDemoMode && demoFrameCount != 1 ? demoTicNumber + USERCMD_PER_DEMO_FRAME : frameTicNumber;
	} else if (recordDemo) {
		minTic = gameTicNumber + USERCMD_PER_DEMO_FRAME;
	}
	// Any nonzero value, -1 included, drops the wait, because the target is a tic already reached.
	if (com_fixedTic.GetInteger()) {
		minTic = frameTicNumber;
	}
	// The tic event is remembered while nobody waits, so no tic is lost
	// between the read and the wait. Until the common object is up no tic
	// timer runs: nothing is waited for.
	frameTicNumber = com_ticNumber;
	while (frameTicNumber < minTic && common->IsInitialized()) {
		Sys_WaitForEvent(TRIGGER_EVENT_TIC);
		frameTicNumber = com_ticNumber;
	}

	RunGuiFrameEvents();

	if (playbackDemo) {
		AdvanceRenderDemo(false);
		return;
	}
	// No tic runs below without a map or under a GUI, so without asynchronous input the command is
	// built here and its result dropped.
	if ((!mapRunning || activeGui) && !com_asyncInput.GetBool()) {
		usercmdGen->BuildDirectUsercmd();
	}
	if (!mapRunning) {
		return;
	}
	if (activeGui) {
		// Time spent in a GUI counts as played, so closing it leaves no backlog of tics to catch
		// up.
		gameTicNumber = frameTicNumber;
		return;
	}
	if (networkFront->IsActive()) {
		return;
	}

	if (cvarSystem->GetModifiedFlags() & CVAR_USERINFO) {
		spawnData.userInfo[0] = *cvarSystem->MoveCVarsToDict(CVAR_USERINFO);
		game->SetUserInfo(0, spawnData.userInfo[0], false, false);
		cvarSystem->ClearModifiedFlags(CVAR_USERINFO);
	}

	int numCmdsToRun = frameTicNumber - gameTicNumber;
	if (hitchMsec) {
		// The whole tics of a reported hitch are skipped, not run: with 5 due and a hitch of 3
		// tics, 2 remain. A remainder shorter than a tic is dropped.
		const int skip = hitchMsec / COM_TIC_MSEC;
		gameTicNumber += skip;
		numCmdsToRun -= skip;
		hitchMsec = 0;
	}
	if (numCmdsToRun > MAX_CATCHUP_TICS) {
		// With the frame at tic 500 and the game at 450, the game jumps to 490 and runs ten tics;
		// the other 40 are lost.
		gameTicNumber = frameTicNumber - MAX_CATCHUP_TICS;
	}
	// Fixed tics pace a recording too: each frame is one demo frame of them.
	if (recordDemo && !com_fixedTic.GetInteger()) {
		if (numCmdsToRun < USERCMD_PER_DEMO_FRAME) {
			common->Error("axSessionLocal::Frame: numCmdsToRun < fixedTic");
		}
		gameTicNumber = frameTicNumber - USERCMD_PER_DEMO_FRAME;
	} else if (com_fixedTic.GetInteger() > 0) {
		// This can move gameTicNumber back: with one tic due and com_fixedTic at 3, three tics
		// run.
		gameTicNumber = frameTicNumber - com_fixedTic.GetInteger();
	} else if (aviCapturing) {
		gameTicNumber = frameTicNumber - com_aviDemoTics.GetInteger();
	}
	if (runOneTicNext) {
		gameTicNumber = frameTicNumber - 1;
		runOneTicNext = false;
	}
	if (com_showTics.GetBool()) {
		common->Printf("%i ", frameTicNumber - gameTicNumber);
	}
	// Counted before the loop, because RunOneTic moves gameTicNumber itself.
	const int tics = frameTicNumber - gameTicNumber;
	for (int i = 0; i < tics; i++) {
		RunOneTic();
		if (!mapRunning || runOneTicNext) {
			break;
		}
	}
}

void axSessionLocal::RunOneTic() {
	axUsercmd cmd = {};
	int expectedHash = 0;
	bool fromDemo = false;
	if (commandDemoFile) {
		logCmd_t logged;
		if (!ReadCmdDemoEntry(logged)) {
			common->Printf("Command demo completed at logIndex %i\n", logIndex);
			fileSystem->CloseFile(commandDemoFile);
			commandDemoFile = nullptr;
			// A captured command demo ends the session with its capture.
			if (aviCapturing) {
				EndAVICapture();
				Shutdown();
				return;
			}
		} else {
			cmd = logged.cmd;
			expectedHash = logged.consistencyHash;
			fromDemo = true;
		}
	}
	// Also reached when the demo has just ended: that tic still runs, on live input.
	if (!fromDemo) {
		cmd = com_asyncInput.GetBool() ? usercmdGen->TicCmd(gameTicNumber) : usercmdGen->BuildDirectUsercmd();
		gameTicNumber++;
	}

	axUsercmd cmds[MAX_ASYNC_CLIENTS_SPAWN] = {};
	cmds[0] = cmd;
	const uint32_t start = Sys_Milliseconds();
	const axGameFrameResult ret = game->RunFrame(cmds);
	com_timeGameFrame += static_cast<int32_t>(Sys_Milliseconds() - start);

	if (fromDemo && ret.consistencyHash != expectedHash) {
		common->Printf("Consistency failure on logIndex %i\n", logIndex);
		// Stop closes the demo as well, and the return keeps the differing tic out of the log.
		Stop();
		return;
	}
	if (logIndex < MAX_LOGGED_USERCMDS) {
		usercmdLog[logIndex].cmd = cmd;
		usercmdLog[logIndex].consistencyHash = ret.consistencyHash;
		// Both logs fill together: 216000 tics with a sample every 30th make 7200 samples, which
		// is MAX_LOGGED_STATS.
		if (logIndex % 30 == 0 && statsLogCount < MAX_LOGGED_STATS) {
			statsLog[statsLogCount].health = static_cast<int16_t>(ret.health);
			statsLog[statsLogCount].heartRate = static_cast<int16_t>(ret.heartRate);
			statsLog[statsLogCount].stamina = static_cast<int16_t>(ret.stamina);
			statsLog[statsLogCount].combat = static_cast<int16_t>(ret.combat);
			statsLogCount++;
		}
		logIndex++;
	}
	runOneTicNext = ret.runAgain;

	if (!ret.sessionCommand[0]) {
		return;
	}
	axCmdArgs args;
	char command[sizeof(ret.sessionCommand) + 1];
	axStr::Copynz(command, ret.sessionCommand, sizeof(command));
	args.TokenizeString(command, false);
	const char *verb = args.Argv(0);
	if (!axStr::CompareNoCase(verb, "map")) {
		for (int i = 0; i < clientCount && i < MAX_ASYNC_CLIENTS_SPAWN; i++) {
			spawnData.persistentInfo[i] = game->GetPersistentPlayerInfo(i);
		}
		spawnData.serverInfo.Delete("devmap");
		GoToMap(args.Argv(1));
	} else if (!axStr::CompareNoCase(verb, "devmap")) {
		spawnData.serverInfo.Set("devmap", "1");
		GoToMap(args.Argv(1));
	} else if (!axStr::CompareNoCase(verb, "died")) {
		UnloadMap();
		SetGUI(restartMenuGui, nullptr);
	} else if (!axStr::CompareNoCase(verb, "disconnect")) {
		cmdSystem->BufferCommandText(CMD_EXEC_INSERT, "stoprecording ; disconnect");
	} else if (!axStr::CompareNoCase(verb, "endOfDemo")) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "endOfDemo");
	}
}
