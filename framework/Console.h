// The drop-down console's interface.
#ifndef VORN3_FRAMEWORK_CONSOLE_H
#define VORN3_FRAMEWORK_CONSOLE_H

struct sysEvent_t;

// The drop-down console: the scroll-back of everything printed, the notify
// lines over the game, the command line with its history kept across runs
// in "consolehistory.dat", and the diagnostic overlays.
class axConsole {
public:
	virtual ~axConsole() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	virtual void LoadGraphics() = 0;
	// True when the console took the event; with forceAccept it takes input
	// while closed and the console key does not toggle it.
	virtual bool ProcessEvent(const sysEvent_t *event, bool forceAccept) = 0;
	// Open and taking input.
	virtual bool Active() = 0;
	virtual void ClearNotifyLines() = 0;
	// Closes at once.
	virtual void Close() = 0;
	// Once a frame; forced it covers the whole screen.
	virtual void Draw(bool forceFullScreen) = 0;
	// Takes one printed message, colour codes included.
	virtual void Print(const char *text) = 0;
	virtual void SaveHistory() = 0;
	virtual void LoadHistory() = 0;
};

extern axConsole *console;

#endif
