// The console's one implementation and its ring of text lines.
#ifndef VORN3_FRAMEWORK_CONSOLELOCAL_H
#define VORN3_FRAMEWORK_CONSOLELOCAL_H

#include <cstdint>

#include "framework/Console.h"
#include "framework/EditField.h"

class axMaterial;

// The console's text is cells of colour index x 256 + character, in a ring
// of lines; line n lives at row n mod TOTAL_LINES.
class axConsoleLocal : public axConsole {
public:
	static constexpr int LINE_WIDTH = 78;
	static constexpr int TOTAL_LINES = 2520;
	static constexpr int TEXT_CELLS = 0x30000;
	static constexpr int NUM_NOTIFY_TIMES = 4;
	static constexpr int COMMAND_HISTORY = 64;
	static constexpr int16_t BLANK_CELL = 0x0520;
	static_assert(LINE_WIDTH * TOTAL_LINES <= TEXT_CELLS, "the lines fit the text buffer");

	axConsoleLocal();

	void Init() override;
	void Shutdown() override;
	void LoadGraphics() override;
	bool ProcessEvent(const sysEvent_t *event, bool forceAccept) override;
	bool Active() override { return keyCatching; }
	void ClearNotifyLines() override;
	void Close() override;
	void Draw(bool forceFullScreen) override;
	void Print(const char *text) override;
	void SaveHistory() override;
	void LoadHistory() override;

	void ClearText();
	// Writes the scroll-back below the save path, lines in CR LF; false when
	// the file does not open.
	bool DumpText(const char *fileName);

	// For the drawing and the tests.
	int16_t Cell(int line, int column) const { return text[(line % TOTAL_LINES) * LINE_WIDTH + column]; }
	int CurrentLine() const { return currentLine; }
	int Column() const { return column; }
	int DisplayLine() const { return displayLine; }
	float ShownFraction() const { return shownFraction; }
	const axEditField &InputField() const { return inputField; }

private:
	// Starts the next line and returns its cells.
	int16_t *LineFeed();
	void HandleKeyDown(int key);
	void PageUp(int lines);
	void PageDown(int lines);
	void BrowseHistory(bool older);
	void EnterLine();

	// Drawing (ConsoleDraw.cpp).
	void AutoRepeatPaging();
	void Slide();
	void DrawSolidConsole(float fraction);
	void DrawNotify();
	void DrawInput();
	// Draws the line's non-blank cells at y, switching colour as it changes.
	void DrawLine(int line, int y, int &currentColor);
	int DrawFPS(int y);
	int DrawMemoryUsage(int y);
	int DrawAsyncStats(int y);
	int DrawSoundDecoders(int y);

	const axMaterial *charSetMaterial;
	bool graphicsLoaded;
	bool keyCatching;
	int16_t text[TEXT_CELLS];
	int32_t currentLine;
	int32_t column;
	int32_t displayLine;
	int32_t scrollKeyTime;
	float shownFraction;
	float targetFraction;
	int32_t fractionTime;
	int32_t visibleHeight;
	int32_t lineTimes[NUM_NOTIFY_TIMES];
	axEditField historyLines[COMMAND_HISTORY];
	int32_t historyCount;
	int32_t historyCursor;
	axEditField inputField;
	const axMaterial *whiteMaterial;
	const axMaterial *consoleMaterial;
};

extern axConsoleLocal consoleLocal;

#endif
