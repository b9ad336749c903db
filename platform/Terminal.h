// axTerminalIO, axTerminalEditor and axLineReader: the text terminal's
// printing, line editor and input.
#ifndef VORN3_PLATFORM_TERMINAL_H
#define VORN3_PLATFORM_TERMINAL_H

#include <cstdarg>
#include <string>

#include "framework/EditField.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"

// The text terminal on standard output and input: printing that keeps the
// half-typed input line intact, the line editor with history when in_tty is
// on, and plain line reads when it is off.

void Sys_Printf(const char *fmt, ...) AX_PRINTF_LIKE(1, 2);
void Sys_VPrintf(const char *fmt, va_list args);
void Sys_DebugPrintf(const char *fmt, ...) AX_PRINTF_LIKE(1, 2);
void Sys_DebugVPrintf(const char *fmt, va_list args);
// Prints the message and ends the process with exit code 1.
[[noreturn]] void Sys_Error(const char *fmt, ...) AX_PRINTF_LIKE(1, 2);

// Sets up the console input, com_pid, and prints the process and memory report.
void Sys_Init();
void Sys_InitConsoleInput();
// The next finished console line, or null; polled once a frame.
const char *Sys_ConsoleInput();
void Sys_ShowConsole(int visLevel, bool quitOnClose);
// Gives the terminal back its saved settings when line editing was on.
void Sys_RestoreTerminal();
// Empties the line editor's history.
void Sys_FreeTerminalHistory();

// Where the terminal reads its bytes and writes its text; tests replace it.
class axTerminalIO {
public:
	virtual ~axTerminalIO() = default;
	// Reads one byte if one is waiting, without blocking.
	virtual bool ReadByte(unsigned char &c) = 0;
	virtual void Write(const char *text, int length) = 0;
};

// The line editor of an interactive terminal: raw bytes in, finished lines
// out, with a history ring of 64 lines.
class axTerminalEditor {
public:
	static constexpr int HISTORY_LINES = 64;

	explicit axTerminalEditor(axTerminalIO &io);

	// Handles every waiting byte; returns a finished line, or null.
	const char *ReadInput();

	// Hide and Show nest: only the outermost pair erases and redraws the line.
	void Hide();
	void Show();

	const axEditField &Line() const { return line; }
	void ClearHistory();

private:
	void Write(const char *text);
	void DropSequence(const char *seen);
	void BrowseHistory(bool older);
	void AddHistory(const char *text);

	axTerminalIO &io;
	axEditField line;
	axEditField savedLine;
	axStr history[HISTORY_LINES];
	int historyCount;
	int historyStart;
	int historyPosition;
	int hideDepth;
	char returnedLine[256];
};

// Assembles the lines of a non-interactive standard input from reads of
// any size: no byte is dropped, a line split across reads comes out whole,
// and a last line without a line end comes out at the end of the input.
// A line longer than the command buffer takes is dropped with a message,
// without being kept, and the lines after it follow at once.
class axLineReader {
public:
	static constexpr int MAX_LINE = 0x10000 - 2;

	// Appends what one read returned; a count of 0 marks the end of input.
	void Feed(const char *bytes, int count);
	// The next whole line without its line end, or null when none is ready.
	const char *NextLine();
	bool AtEnd() const { return ended; }

private:
	void DropLine();

	// The bytes from consumed on are waiting; up to scanned they hold no line end.
	std::string pending;
	size_t consumed = 0;
	size_t scanned = 0;
	std::string current;
	// Inside a line too long to keep, up to its end.
	bool dropping = false;
	bool ended = false;
};

#endif
