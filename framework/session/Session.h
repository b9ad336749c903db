// The session's interface, its message boxes and map spawn data.
#ifndef VORN3_FRAMEWORK_SESSION_SESSION_H
#define VORN3_FRAMEWORK_SESSION_SESSION_H

#include "framework/UsercmdGen.h"
#include "lib/core/Dict.h"

class axDemoFile;
class axRenderWorld;
class axSoundWorld;
class axUserInterface;
struct downloadJob_t;
struct sysEvent_t;

// Kinds of message box: which buttons it shows.
enum msgBoxType_t {
	MSG_OK = 0,
	MSG_ABORT = 1,
	MSG_OKCANCEL = 2,
	MSG_YESNO = 3,
	MSG_PROMPT = 4,
	MSG_DOWNLOAD_YESNO = 5,
	MSG_INFO = 6,
	MSG_WAIT = 7,
};

constexpr int MAX_ASYNC_CLIENTS_SPAWN = 32;

// What a map is spawned with: the server info, the network-synchronised
// settings last sent, the clients' user infos; the network reads and
// replaces them.
struct mapSpawnData_t {
	axDict serverInfo;
	axDict syncedVars;
	axDict userInfo[MAX_ASYNC_CLIENTS_SPAWN];
	axDict persistentInfo[MAX_ASYNC_CLIENTS_SPAWN];
	axUsercmd usercmds[MAX_ASYNC_CLIENTS_SPAWN];
};

// A handler of a GUI's commands: a text (empty or not) when it took the
// command, null when it did not.
typedef const char *(*HandleGuiCommand_t)(const char *command);

// The session: menus, map changes and the game loop.
class axSession {
public:
	virtual ~axSession() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	// Stops the running game, the demos and the network game, and drops every GUI.
	virtual void Stop() = 0;
	virtual void UpdateScreen(bool outOfSequence = true) = 0;
	// Redraws the loading screen during long operations.
	virtual void PacifierUpdate() = 0;
	// Runs the game tics that are due since the last frame.
	virtual void Frame() = 0;
	// True while the asynchronous network server or client is active.
	virtual bool IsMultiplayer() = 0;
	// True when the menu, the console or the game took the event.
	virtual bool ProcessEvent(const sysEvent_t *event) = 0;
	virtual void StartMenu(bool playIntro = false) = 0;
	// Brings the GUI to the front; its commands go to the handler when no
	// session GUI owns them. Null gives the screen to the game.
	virtual void SetGUI(axUserInterface *gui, HandleGuiCommand_t handle) = 0;
	virtual void RunGuiFrameEvents() = 0;
	// With wait: runs frames until answered and returns the answer command
	// of the pressed button (the typed text for a prompt), null when stopped.
	virtual const char *MessageBox(msgBoxType_t type, const char *message, const char *title = nullptr,
		bool wait = false, const char *fire_yes = nullptr, const char *fire_no = nullptr, bool network = false) = 0;
	virtual void StopMessageBox() = 0;
	// Returns once the job has completed; Cancel aborts it.
	virtual void DownloadProgressBox(downloadJob_t *job, const char *title, int progressStart = 0,
		int progressEnd = 100) = 0;
	virtual void SetPlayingSoundWorld() = 0;
	// Adds a stall (a sound loaded while it starts) to the game time to skip.
	virtual void TimeHitch(int msec) = 0;
	virtual const char *GetCurrentMapName() = 0;
	// The version of the save game being read.
	virtual int GetSaveGameVersion() = 0;
	// Draws a frame at once; with a buffer its pixels are read back into it.
	virtual void DrawFrameNow(unsigned char *buffer, bool outOfSequence) = 0;
	// Takes any GUI away and gives the screen and the sounds to the game.
	virtual void ExitMenu() = 0;
	// The sounds of the menus; null without one.
	virtual axSoundWorld *MenuSoundWorld() { return nullptr; }
	// The session's first sound world, the game's and the arcade windows';
	// null without one.
	virtual axSoundWorld *PrimarySoundWorld() { return nullptr; }
	// The render demo being recorded, null unless one is; the renderer
	// writes its records into it.
	virtual axDemoFile *RenderDemoBeingWritten() { return nullptr; }
	// The version of the render demo being played: its records carry more
	// fields from version 2 on.
	virtual int RenderDemoVersion() const { return 2; }
	// Loads the map the server info names; the network's map changes.
	virtual void ExecuteMapChange(bool noWipe = false) { (void)noWipe; }

	mapSpawnData_t spawnData;

	// The world the game is rendered into; null while none is loaded.
	axRenderWorld *rw = nullptr;
};

extern axSession *session;

#endif
