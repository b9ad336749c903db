#ifndef VORN3_FRAMEWORK_CONSOLE_H
#define VORN3_FRAMEWORK_CONSOLE_H

// The drop-down console: where every print ends up, and the command
// history kept across runs.
class axConsole {
public:
	virtual ~axConsole() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	virtual void LoadGraphics() = 0;
	// Takes one printed message, colour codes included.
	virtual void Print(const char *text) = 0;
	virtual void ClearNotifyLines() = 0;
	// "consolehistory.dat" below the save path.
	virtual void LoadHistory() = 0;
	virtual void SaveHistory() = 0;
};

extern axConsole *console;

#endif
