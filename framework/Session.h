#ifndef VORN3_FRAMEWORK_SESSION_H
#define VORN3_FRAMEWORK_SESSION_H

class axRenderWorld;
struct sysEvent_t;

// The session: menus, map changes and the game loop.
class axSession {
public:
	virtual ~axSession() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	virtual void StartMenu(bool playIntro) = 0;
	// Runs the game tics that are due since the last frame.
	virtual void Frame() = 0;
	virtual void RunGuiFrameEvents() = 0;
	virtual void UpdateScreen(bool outOfSequence) = 0;
	// Redraws the loading screen during long operations.
	virtual void PacifierUpdate() = 0;
	// Stops the running game.
	virtual void Stop() = 0;
	// True when the menu, the console or the game took the event.
	virtual bool ProcessEvent(const sysEvent_t *event) = 0;
	// True while the asynchronous network server or client is active.
	virtual bool IsMultiplayer() = 0;
	virtual const char *GetCurrentMapName() = 0;
	// Adds a stall (a sound loaded while it starts) to the frame's hitch time.
	virtual void TimeHitch(int msec) = 0;
	// The version of the save game being read.
	virtual int GetSaveGameVersion() = 0;

	// The world the game is rendered into; null while none is loaded.
	axRenderWorld *rw = nullptr;
};

extern axSession *session;

#endif
