// Command demos: the data a map was spawned with and the user commands of
// every tic since, each with the consistency hash the game returned for it.
// Played back, the same map is spawned and fed the same commands; a hash
// that differs shows that the game no longer plays as it did. The file's
// form is CmdDemoFile's.
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/SessionLocal.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Heap.h"
#include "lib/text/CmdArgs.h"
#include "platform/Threads.h"

namespace {

constexpr int TICS_PER_MINUTE = 60 * 60;

} // namespace

void axSessionLocal::WriteCmdDemo(const char *demoName) {
	if (!demoName || !demoName[0]) {
		common->Printf("axSessionLocal::WriteCmdDemo: no name specified\n");
		return;
	}
	common->Printf("writing save data to %s\n", demoName);
	axFile *file = fileSystem->OpenFileWrite(demoName, "fs_savepath");
	if (!file) {
		common->Printf("Couldn't open for writing %s\n", demoName);
		return;
	}
	SaveCmdDemoToFile(file);
	fileSystem->CloseFile(file);
}

void axSessionLocal::SaveCmdDemoToFile(axFile *file) {
	if (clientCount <= 0) {
		clientCount = 1;
	}
	// The log holds the tics of the local game only: beyond it nothing is written.
	const int64_t wanted = static_cast<int64_t>(clientCount) * logIndex;
	CmdDemo_Write(file, spawnData, usercmdLog,
		static_cast<int>(wanted < MAX_LOGGED_USERCMDS ? wanted : MAX_LOGGED_USERCMDS));
}

void axSessionLocal::LoadCmdDemoFromFile(axFile *file) {
	CmdDemo_ReadSpawnData(file, spawnData);
}

bool axSessionLocal::ReadCmdDemoEntry(logCmd_t &entry) {
	return CmdDemo_ReadEntry(commandDemoFile, entry);
}

bool axSessionLocal::CheckCmdDemo(const char *fullName) {
	void *image = nullptr;
	const int length = fileSystem->ReadFile(fullName, &image);
	if (length < 0) {
		common->Printf("Couldn't open %s\n", fullName);
		return false;
	}
	const char *fault = CmdDemo_CheckImage(static_cast<const uint8_t *>(image), length);
	fileSystem->FreeFile(image);
	if (fault) {
		common->Printf("%s is no command demo: %s\n", fullName, fault);
		return false;
	}
	return true;
}

void axSessionLocal::StartPlayingCmdDemo(const char *demoName) {
	Stop();
	axStr fullName = "demos/";
	fullName += demoName;
	fullName.DefaultFileExtension(".cdemo");
	// The whole file is checked first: a damaged one spawns no map.
	if (!CheckCmdDemo(fullName.Text())) {
		return;
	}
	commandDemoFile = fileSystem->OpenFileRead(fullName.Text());
	if (!commandDemoFile) {
		common->Printf("Couldn't open %s\n", fullName.Text());
		return;
	}
	loadingGui = uiManager->FindGui("guis/map/loading.gui", true, false, true);
	LoadCmdDemoFromFile(commandDemoFile);
	ExecuteMapChange();
	// The map change closed the demo with the map before it; it is read
	// again up to its first logged tic.
	commandDemoFile = fileSystem->OpenFileRead(fullName.Text());
	if (!commandDemoFile) {
		common->Printf("Couldn't open %s\n", fullName.Text());
		return;
	}
	LoadCmdDemoFromFile(commandDemoFile);
	RunOneTic();
}

void axSessionLocal::TimeCmdDemo(const char *demoName) {
	StartPlayingCmdDemo(demoName);
	wipeHeld = false;
	wipeEndTic = 0;
	wipeBeginTic = 1;
	UpdateScreen();
	const uint32_t start = Sys_Milliseconds();
	uint32_t minuteStart = start;
	int count = 0;
	while (commandDemoFile) {
		RunOneTic();
		count++;
		if (count % TICS_PER_MINUTE == 0) {
			const uint32_t now = Sys_Milliseconds();
			common->Printf("minute %i took %3.1f seconds\n", count / TICS_PER_MINUTE,
				static_cast<double>(static_cast<float>(now - minuteStart) * 0.001f));
			UpdateScreen();
			minuteStart = now;
		}
	}
	common->Printf("%i seconds of game, replayed in %5.1f seconds\n", count / 60,
		static_cast<double>(static_cast<float>(Sys_Milliseconds() - start) * 0.001f));
}

void Session_WriteCmdDemo_f(const axCmdArgs &args) {
	if (args.Argc() == 1) {
		sessLocal.WriteCmdDemo(sessLocal.FindUnusedFileName("demos/cmdDemo%03i.cdemo").Text());
	} else if (args.Argc() == 2) {
		axStr name;
		axStr::Format(name, "demos/%s.cdemo", args.Argv(1));
		sessLocal.WriteCmdDemo(name.Text());
	} else {
		common->Printf("usage: writeCmdDemo [demoName]\n");
	}
}

void Session_PlayCmdDemo_f(const axCmdArgs &args) {
	sessLocal.StartPlayingCmdDemo(args.Argv(1));
}

void Session_TimeCmdDemo_f(const axCmdArgs &args) {
	sessLocal.TimeCmdDemo(args.Argv(1));
}

void Session_ExitCmdDemo_f(const axCmdArgs &) {
	if (!sessLocal.commandDemoFile) {
		common->Printf("not reading from a cmdDemo\n");
		return;
	}
	fileSystem->CloseFile(sessLocal.commandDemoFile);
	common->Printf("Command demo exited at logIndex %i\n", sessLocal.logIndex);
	sessLocal.commandDemoFile = nullptr;
}
