#ifndef VORN3_FRAMEWORK_SESSIONLOCAL_H
#define VORN3_FRAMEWORK_SESSIONLOCAL_H

#include <cstdint>

#include "framework/Session.h"
#include "framework/UsercmdGen.h"
#include "lib/core/Dict.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "renderer/RenderWorld.h"

class axCmdArgs;
class axDemoFile;
class axFile;
class axMaterial;
class axSoundWorld;

// An hour of tics, and a sample of the player every 30th of them.
constexpr int MAX_LOGGED_USERCMDS = 60 * 60 * 60;
constexpr int MAX_LOGGED_STATS = 60 * 120;
// At most this many tics are made up after a stall.
constexpr int MAX_CATCHUP_TICS = 10;
constexpr int USERCMD_PER_DEMO_FRAME = 2;

// The save games this session writes, and the oldest it reads.
constexpr int SESSION_SAVEGAME_VERSION = 17;
constexpr int SESSION_SAVEGAME_VERSION_OLDEST = 16;
extern const char *const SESSION_GAME_VERSION;

struct logCmd_t {
	axUsercmd cmd;
	int32_t consistencyHash;
};

// Command demos hold these as the machine's memory images.
static_assert(sizeof(logCmd_t) == 36, "a logged command is 36 bytes");

struct logStats_t {
	int16_t health;
	int16_t heartRate;
	int16_t stamina;
	int16_t combat;
};

// The session: the game's tics and the screen each frame, map changes, the
// session GUIs and message boxes, save and load of games.
class axSessionLocal : public axSession {
public:
	axSessionLocal();
	~axSessionLocal() override;

	void Init() override;
	void Shutdown() override;
	void Stop() override;
	void UpdateScreen(bool outOfSequence = true) override;
	void PacifierUpdate() override;
	void Frame() override;
	bool IsMultiplayer() override;
	bool ProcessEvent(const sysEvent_t *event) override;
	void StartMenu(bool playIntro = false) override;
	void SetGUI(axUserInterface *gui, HandleGuiCommand_t handle) override;
	void RunGuiFrameEvents() override;
	const char *MessageBox(msgBoxType_t type, const char *message, const char *title = nullptr, bool wait = false,
		const char *fire_yes = nullptr, const char *fire_no = nullptr, bool network = false) override;
	void StopMessageBox() override;
	void DownloadProgressBox(downloadJob_t *job, const char *title, int progressStart = 0,
		int progressEnd = 100) override;
	void SetPlayingSoundWorld() override;
	void TimeHitch(int msec) override { hitchMsec += msec; }
	const char *GetCurrentMapName() override { return loadedMapPath.Text(); }
	// The version of the save being restored; otherwise the version written,
	// which the save's writers (the sound worlds) ask for too.
	int GetSaveGameVersion() override { return restoringSave ? restoreVersion : SESSION_SAVEGAME_VERSION; }
	void DrawFrameNow(unsigned char *buffer, bool outOfSequence) override;
	void ExitMenu() override;
	axSoundWorld *MenuSoundWorld() override { return menuSoundWorld; }
	axSoundWorld *PrimarySoundWorld() override { return soundWorld; }

	// Back to the start values of the fields that a run changes.
	void Clear();
	// Ends the running map, its demos and its command demo.
	void UnloadMap();
	// The format with the first number from 0 to 998 whose file does not exist; 998 when all do.
	axStr FindUnusedFileName(const char *format);
	void DrawCommandGraph();
	void ApplySkipHitEffect(bool on);

	void RunOneTic();

	void DrawScreen();
	void DrawWipe();
	// The client whose view is drawn; -1 for none.
	int ViewClientNum() const;

	// Loads the map "si_map" of the spawn data names.
	void ExecuteMapChange(bool noWipe = false) override;
	void GoToMap(const char *mapName);
	void BeginNewGame(const char *mapName, bool devmap);
	void SelectLoadingGui(const char *mapName);
	int ReadMapLoadSize(const char *mapName);
	void StoreMapLoadSize(const char *mapName, int bytes);
	void BeginWipe(const char *materialName, bool hold);
	void FinishWipe();
	void SpinLoadingGui();

	void HandleMenuEvent(const sysEvent_t *event);
	void DispatchCommand(axUserInterface *gui, const char *menuCommand, bool doInGame = true);
	void HandleIntroMenuCommands(const char *menuCommand);
	void HandleInGameCommands(const char *menuCommand);
	void HandleMsgCommands(const char *menuCommand);
	void HandleMainMenuCommands(const char *menuCommand);
	void HandleRestartMenuCommands(const char *menuCommand);
	void HandleNoteCommands(const char *menuCommand);
	void SetSaveGameGuiVars();
	void SetMainMenuGuiVars();
	void SetModsMenuGuiVars();
	void SetMainMenuSkin();
	bool MessageBoxSanityCheck();

	bool SaveGame(const char *saveName, bool autosave = false);
	bool LoadGame(const char *saveName);
	static void CleanSaveName(axStr &name);
	// The map's display name: its mapDef's "name", translated, else the map name.
	static axStr MapDisplayName(const char *mapName);

	axDemoFile *RenderDemoBeingWritten() override { return recordDemo; }
	void StopPlayingRenderDemo();
	void StopRecordingRenderDemo();
	void AdvanceRenderDemo(bool singleFrameOnly);

	axRenderWorld *renderWorld;
	axSoundWorld *soundWorld;
	axDemoFile *playbackDemo;
	axDemoFile *recordDemo;
	int renderDemoVersion;
	int hitchMsec;
	axSoundWorld *menuSoundWorld;
	bool loadingMap;
	int loadSizeBytes;
	int lastPacifierMsec;
	axStr loadedMapPath;
	bool mapRunning;
	int clientCount;
	int logIndex;
	logCmd_t usercmdLog[MAX_LOGGED_USERCMDS];
	int statsLogCount;
	logStats_t statsLog[MAX_LOGGED_STATS];
	bool drawingScreen;
	bool restoringSave;
	axFile *restoreFile;
	int restoreVersion;
	axFile *commandDemoFile;
	int frameTicNumber;
	int gameTicNumber;
	int demoTicNumber;
	bool runOneTicNext;
	bool aviCapturing;
	axStr aviName;
	int timeDemoMode;
	int demoFrameCount;
	renderView_t demoRenderView;
	axUserInterface *activeGui;
	HandleGuiCommand_t activeGuiHandler;
	axUserInterface *inGameGui;
	axUserInterface *mainMenuGui;
	axUserInterface *restartMenuGui;
	axUserInterface *loadingGui;
	axUserInterface *introGui;
	axUserInterface *gameOverGui;
	axUserInterface *testGui;
	axUserInterface *takeNotesGui;
	axUserInterface *msgBoxGui;
	axUserInterface *msgBoxRestoreGui;
	axStr msgBoxCommands[2];
	bool msgBoxRunning;
	int msgBoxResult;
	bool msgBoxIgnoreButtons;
	const axMaterial *whiteMaterial;
	const axMaterial *wipeMat;
	int wipeBeginTic;
	int wipeEndTic;
	bool wipeHeld;
	axStrList saveGameList;
	axStrList modList;
	bool demoMainMenu;

private:
	// The three files of one save, written under temporary names first.
	bool WriteSaveFiles(const char *saveName, bool autosave, const axStr &savePath, const axStr &previewPath,
		const axStr &descriptionPath);
	// Reads and checks the header; false, with nothing changed, when it is damaged.
	bool ReadSaveHeader(axFile *file, const char *fileName, int &version, axStr &mapName,
		axDict persistentInfo[MAX_ASYNC_CLIENTS_SPAWN]);
	// LoadGame once the save is open: its header checked, its level started.
	bool RestoreSave(const char *fileName);
	// The map change from the level load to the first frames; see ExecuteMapChange.
	void LoadMapLevel(const axStr &mapName, const axStr &mapPath, bool reload);
};

extern axSessionLocal sessLocal;

#endif
