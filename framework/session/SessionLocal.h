// The session's one implementation.
#ifndef VORN3_FRAMEWORK_SESSION_SESSIONLOCAL_H
#define VORN3_FRAMEWORK_SESSION_SESSIONLOCAL_H

#include <cstdint>

#include "framework/CmdDemoFile.h"
#include "framework/UsercmdGen.h"
#include "framework/session/Session.h"
#include "lib/core/Dict.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "renderer/RenderWorld.h"

class axCmdArgs;
class axDemoFile;
class axListGUI;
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

// "demos/" and the name.
axStr DemoPath(const char *name);

// A listed save game and its file's time stamp, for the newest-first order.
struct fileTime_t {
	int index;
	int32_t timeStamp;
};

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
	// One word of the main menu with the arguments after it; false when the
	// word ends the command list.
	bool HandleMainMenuWord(const char *word, const axCmdArgs &args, int &index);
	// The map list of the maps whose declaration allows the game type.
	void ScanMaps();
	// The main menu's level shot of si_map.
	void UpdateLevelShot();
	// Hosts a game; false when a question box was answered no.
	bool StartMultiplayer();
	void SoundSettings(const char *what);
	void VideoSettings(const char *what);
	// "exec" of the main menu: a "cvar_restart" keeps the language.
	void ExecuteMenuCommand(const char *command);
	void HandleRestartMenuCommands(const char *menuCommand);
	void HandleNoteCommands(const char *menuCommand);
	// The save games of the game directory, each with its time stamp in
	// newest-first order.
	void ListSaveGames(axStrList &names, axList<fileTime_t> &times);
	void SetSaveGameGuiVars();
	// The four save-game words of the main menu and the restart menu; false
	// for any other word. The word is the argument before the index, which
	// moves over the word's own argument.
	bool HandleSaveGameMenuCommand(const axCmdArgs &args, int &index);
	void SetMainMenuGuiVars();
	void SetModsMenuGuiVars();
	void SetMainMenuSkin();
	bool MessageBoxSanityCheck();
	// A box that waits with no window to show it in: the answer of its one
	// button, or of the button that declines.
	const char *AnswerUnseen(msgBoxType_t type, const char *fire_yes, const char *fire_no);

	bool SaveGame(const char *saveName, bool autosave = false);
	// At start-up: finishes a save whose program stopped after it was made
	// and removes every other temporary file of the save folder, each said.
	void SweepSaveTemporaries();
	bool LoadGame(const char *saveName);
	static void CleanSaveName(axStr &name);
	// The save name the level's autosave is written under.
	static axStr AutosaveName(const char *mapName);
	// "savegames/" and the scrubbed name with ".save"; false, with a printed
	// refusal, for a path that would leave the save folder.
	static bool SaveGameFileName(const char *saveName, axStr &fileName);
	// The map's display name: its mapDef's "name", translated, else the map name.
	static axStr MapDisplayName(const char *mapName);

	// Render demos (SessionRenderDemo.cpp).
	axDemoFile *RenderDemoBeingWritten() override { return recordDemo; }
	int RenderDemoVersion() const override { return renderDemoVersion; }
	// Starts a recording, or stops the one that runs.
	void StartRecordingRenderDemo(const char *demoName);
	void StopRecordingRenderDemo();
	void StartPlayingRenderDemo(axStr demoName);
	// Reads the frames that are due.
	void AdvanceRenderDemo(bool singleFrameOnly);
	// Ends playback; a time demo reports its frame rate.
	void StopPlayingRenderDemo();
	void TimeRenderDemo(const char *demoName, bool twice);

	// Command demos (SessionCmdDemo.cpp).
	void WriteCmdDemo(const char *demoName);
	void SaveCmdDemoToFile(axFile *file);
	// The spawn data, leaving the file at the first logged tic.
	void LoadCmdDemoFromFile(axFile *file);
	// The next logged tic of the command demo played; false at its end.
	bool ReadCmdDemoEntry(logCmd_t &entry);
	// False, with the reason printed, when the file is no whole command demo.
	bool CheckCmdDemo(const char *fullName);
	void StartPlayingCmdDemo(const char *demoName);
	// Plays the demo to its end within the call and reports the time.
	void TimeCmdDemo(const char *demoName);

	// Video capture and demo compression (SessionCapture.cpp).
	void BeginAVICapture(const char *name);
	// Ends the capture and writes its parameter file.
	void EndAVICapture();
	// The pictures of the frame the capture clock has reached.
	void CaptureAVIFrames();
	void AVIGame(const char *name);
	void AVIRenderDemo(const char *demoName);
	void CompressDemo(const char *fileName, const char *scheme);

	// Note taking (SessionNotes.cpp).
	void TakeViewNotes(const char *noteFile, bool extended);
	// The folders a note goes to, and the severity folder of an extended
	// note; false when a name the GUI or the map gives is no folder name.
	bool NoteTargets(axStrList &targets, axStr &severity);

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
	float aviFrameClock;
	int aviFrameNumber;
	int timeDemoMode;
	int timeDemoStartMsec;
	int demoFrameCount;
	int demoTimeOffset;
	renderView_t demoRenderView;
	axUserInterface *activeGui;
	HandleGuiCommand_t activeGuiHandler;
	axUserInterface *inGameGui;
	axUserInterface *mainMenuGui;
	axListGUI *mapListGui;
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
