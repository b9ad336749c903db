// The console's text and input: lines printed and wrapped, the command
// line and its history, paging, and the clear and dump commands.
#include "framework/ConsoleLocal.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/EventLoop.h"
#include "framework/KeyInput.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"
#include "platform/Input.h"

namespace {

// Colour given to text at the start of each Print call and by "^0". It is stored in the high byte
// of a cell, with the character in the low byte.
constexpr int COLOR_DEFAULT = 5;

void Clear_f(const axCmdArgs &) {
	consoleLocal.ClearText();
}

void ConDump_f(const axCmdArgs &args) {
	if (args.Argc() != 2) {
		common->Printf("usage: conDump <filename>\n");
		return;
	}
	axStr fileName = args.Argv(1);
	fileName.DefaultFileExtension(".txt");
	if (!consoleLocal.DumpText(fileName.Text())) {
		common->Printf("couldn't open %s\n", fileName.Text());
		return;
	}
	common->Printf("Dumped console text to %s.\n", fileName.Text());
}

// Accepts a control letter in either case, since the key may be reported as 'l' or 'L'.
bool IsLetter(int key, char lower) {
	return key == lower || key == lower - 'a' + 'A';
}

}

axConsoleLocal::axConsoleLocal()
	: charSetMaterial(nullptr), graphicsLoaded(false), keyCatching(false), currentLine(0), column(0),
	  displayLine(0), scrollKeyTime(-1), shownFraction(0.0f), targetFraction(0.0f), fractionTime(0),
	  visibleHeight(0), lineTimes(), historyCount(0), historyCursor(0), whiteMaterial(nullptr),
	  consoleMaterial(nullptr) {
	// The cells must hold blanks from the start, because drawing codes and DumpText read rows that
	// were never printed to.
	for (int16_t &cell : text) {
		cell = BLANK_CELL;
	}
}

// Registers commands, so it needs the command system. Clearing all history slots matters to
// SaveHistory, which recognises unused ones by their empty text.
void axConsoleLocal::Init() {
	keyCatching = false;
	scrollKeyTime = -1;
	inputField.Clear();
	inputField.SetVisibleWidth(LINE_WIDTH);
	for (axEditField &line : historyLines) {
		line.Clear();
		line.SetVisibleWidth(LINE_WIDTH);
	}
	cmdSystem->AddCommand("clear", Clear_f, CMD_FL_SYSTEM, "clears the console");
	cmdSystem->AddCommand("conDump", ConDump_f, CMD_FL_SYSTEM, "dumps the console text to a file");
}

void axConsoleLocal::Shutdown() {
	cmdSystem->RemoveCommand("clear");
	cmdSystem->RemoveCommand("conDump");
}

void axConsoleLocal::LoadGraphics() {
	charSetMaterial = declManager->FindMaterial("textures/bigchars");
	whiteMaterial = declManager->FindMaterial("_white");
	consoleMaterial = declManager->FindMaterial("console");
	graphicsLoaded = true;
}

void axConsoleLocal::ClearNotifyLines() {
	for (int32_t &time : lineTimes) {
		time = 0;
	}
}

// Both fractions go to zero together, so the console vanishes at once and does not slide shut.
void axConsoleLocal::Close() {
	keyCatching = false;
	shownFraction = 0.0f;
	targetFraction = 0.0f;
	fractionTime = com_frameTime;
	ClearNotifyLines();
}

// Only cells are blanked. The line number and column stay, so printing carries on from the same
// place, and the view returns to the bottom.
void axConsoleLocal::ClearText() {
	for (int16_t &cell : text) {
		cell = BLANK_CELL;
	}
	displayLine = currentLine;
}

// Starts a new row and returns it; callers must replace their row pointer with the result.
// currentLine keeps counting up, and the remainder by TOTAL_LINES picks the row, so the oldest
// text is overwritten once the buffer is full.
int16_t *axConsoleLocal::LineFeed() {
	if (currentLine >= 0) {
		lineTimes[currentLine & (NUM_NOTIFY_TIMES - 1)] = com_frameTime;
	}
	column = 0;
	// The view follows new output only when it was at the bottom; a reader who has scrolled back
	// keeps the same line.
	if (displayLine == currentLine) {
		displayLine++;
	}
	currentLine++;
	int16_t *line = text + (currentLine % TOTAL_LINES) * LINE_WIDTH;
	for (int i = 0; i < LINE_WIDTH; i++) {
		line[i] = BLANK_CELL;
	}
	return line;
}

void axConsoleLocal::Print(const char *txt) {
	int color = COLOR_DEFAULT;
	int16_t *line = text + (currentLine % TOTAL_LINES) * LINE_WIDTH;
	while (const int c = static_cast<unsigned char>(*txt)) {
		// Masking with 0xDF gives zero for the terminator and for a space. A '^' before either is
		// printed as it is, and the pointer never skips past the end of the string. Otherwise the
		// low four bits choose the colour: "^1" gives 1.
		if (c == '^' && (txt[1] & 0xDF) != 0) {
			color = txt[1] == '0' ? COLOR_DEFAULT : txt[1] & 15;
			txt += 2;
			continue;
		}
		// A word that does not fit the rest of the line starts the next one.
		if (c > ' ' && (column == 0 || (line[column - 1] & 0xFF) <= ' ')) {
			int length = 0;
			while (length < LINE_WIDTH && static_cast<unsigned char>(txt[length]) > ' ') {
				length++;
			}
			// With 78 columns, a word of 7 letters at column 70 stays (77) and one of 8 moves down
			// (78). Words of 78 or more are not moved, since they would not fit on a fresh line
			// either; they are split where the row ends. Colour codes inside a word count towards
			// its length.
			if (length < LINE_WIDTH && column + length > LINE_WIDTH - 1) {
				line = LineFeed();
			}
		}
		txt++;
		switch (c) {
		case '\n':
			line = LineFeed();
			break;
		case '\r':
			column = 0;
			break;
		case '\t':
			if (column >= LINE_WIDTH) {
				line = LineFeed();
			}
			// Writes at least one blank, then continues to the next multiple of 4: column 5 goes
			// to 8, and so does column 4. Reaching the end of the row starts a new one and drops
			// the rest of the tab.
			do {
				line[column++] = static_cast<int16_t>(color << 8 | ' ');
				if (column >= LINE_WIDTH) {
					line = LineFeed();
					break;
				}
			} while (column & 3);
			break;
		default:
			// A full line feeds when the next character comes, so a line of
			// exactly 78 characters and its "\n" make one line.
			if (column >= LINE_WIDTH) {
				line = LineFeed();
			}
			line[column++] = static_cast<int16_t>(color << 8 | c);
			break;
		}
	}
	// LineFeed stamps only the rows it finishes, so the row still being written gets its time
	// here.
	if (currentLine >= 0) {
		lineTimes[currentLine & (NUM_NOTIFY_TIMES - 1)] = com_frameTime;
	}
}

bool axConsoleLocal::DumpText(const char *fileName) {
	axFile *file = fileSystem->OpenFileWrite(fileName);
	if (!file) {
		common->Warning("couldn't open %s", fileName);
		return false;
	}
	int line = currentLine - (TOTAL_LINES - 1);
	if (line < 0) {
		line = 0;
	}
	// Leading lines of blanks are left out.
	for (; line <= currentLine; line++) {
		int i = 0;
		while (i < LINE_WIDTH && (Cell(line, i) & 0xFF) == ' ') {
			i++;
		}
		if (i != LINE_WIDTH) {
			break;
		}
	}
	// Room for a full row plus "\r\n". Trailing blanks are cut by remembering the last character
	// that is not a space, and a blank line between others becomes just the line ending.
	char buffer[LINE_WIDTH + 3];
	for (; line <= currentLine; line++) {
		int length = 0;
		for (int i = 0; i < LINE_WIDTH; i++) {
			buffer[i] = static_cast<char>(Cell(line, i) & 0xFF);
			if (buffer[i] != ' ') {
				length = i + 1;
			}
		}
		buffer[length] = '\r';
		buffer[length + 1] = '\n';
		file->Write(buffer, length + 2);
	}
	return fileSystem->CloseFile(file);
}

// Returns true when the event is used up. With forceAccept the toggle key is not treated specially
// and input is taken even while the console is closed.
bool axConsoleLocal::ProcessEvent(const sysEvent_t *event, bool forceAccept) {
	const bool shift = axKeyInput::IsDown(K_SHIFT);
	if (event->type == SE_KEY && event->value &&
		(event->value == Sys_GetConsoleKey(false) || event->value == Sys_GetConsoleKey(true)) && !forceAccept) {
		// The release of the toggle key is swallowed, so only the press opens or closes.
		if (!event->value2) {
			return true;
		}
		inputField.DropCompletion();
		if (keyCatching) {
			Close();
			Sys_GrabMouseCursor(true);
			cvarSystem->SetCVarBool("ui_chat", false);
		} else {
			inputField.Clear();
			keyCatching = true;
			targetFraction = shift && event->value != K_ESCAPE ? 0.2f : 0.5f;
			fractionTime = com_frameTime;
			cvarSystem->SetCVarBool("ui_chat", true);
		}
		return true;
	}
	if (!forceAccept && !keyCatching) {
		return false;
	}
	if (event->type == SE_CHAR) {
		// The toggle key also yields a character, which must not land in the input line.
		if (event->value && event->value == Sys_GetConsoleKey(shift)) {
			return true;
		}
		inputField.CharEvent(event->value);
		return true;
	}
	if (event->type == SE_KEY) {
		if (event->value2) {
			HandleKeyDown(event->value);
		}
		return true;
	}
	return false;
}

void axConsoleLocal::PageUp(int lines) {
	displayLine -= lines;
	// Stops at the oldest row the buffer still holds, TOTAL_LINES - 1 above the current one.
	if (currentLine - displayLine >= TOTAL_LINES) {
		displayLine = currentLine - TOTAL_LINES + 1;
	}
}

void axConsoleLocal::PageDown(int lines) {
	displayLine += lines;
	if (displayLine > currentLine) {
		displayLine = currentLine;
	}
}

// The text is only queued here and runs when the command buffer is next executed. The line points
// into the input field, so it has to be queued, compared and stored before Clear. Repeating the
// latest command adds no entry.
void axConsoleLocal::EnterLine() {
	const char *line = inputField.GetBuffer();
	common->Printf("]%s\n", line);
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, line);
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "\n");
	// All 64 entries hold commands: the slot being typed into is not one of them.
	if (historyCount == 0 ||
		std::strcmp(line, historyLines[(historyCount - 1) % COMMAND_HISTORY].GetBuffer()) != 0) {
		historyLines[historyCount % COMMAND_HISTORY] = inputField;
		historyCount++;
	}
	historyCursor = historyCount;
	inputField.Clear();
	if (session) {
		session->UpdateScreen(true);
	}
}

void axConsoleLocal::BrowseHistory(bool older) {
	if (older) {
		// After 70 commands the cursor can go back to entry 6, as entries 0 to 5 have been
		// overwritten by 64 to 69. A cursor equal to historyCount stands for the line being typed.
		if (historyCount - historyCursor < COMMAND_HISTORY && historyCursor > 0) {
			historyCursor--;
		}
		if (historyCursor == historyCount) {
			return;
		}
	} else {
		if (historyCursor == historyCount) {
			return;
		}
		historyCursor++;
		// Past the newest entry the line is empty again.
		if (historyCursor == historyCount) {
			inputField.Clear();
			return;
		}
	}
	inputField = historyLines[historyCursor % COMMAND_HISTORY];
}

// The first match wins; keys not claimed here, including l, p and n without Ctrl, go to the input
// field.
void axConsoleLocal::HandleKeyDown(int key) {
	const bool ctrl = axKeyInput::IsDown(K_CTRL);
	if (key >= K_F1 && key <= K_F12) {
		axKeyInput::ExecuteBinding(key);
	} else if (ctrl && IsLetter(key, 'l')) {
		ClearText();
	} else if (key == K_ENTER || key == K_KP_ENTER) {
		EnterLine();
	} else if (key == K_TAB) {
		inputField.AutoComplete();
	} else if (key == K_UPARROW || (ctrl && IsLetter(key, 'p'))) {
		BrowseHistory(true);
	} else if (key == K_DOWNARROW || (ctrl && IsLetter(key, 'n'))) {
		BrowseHistory(false);
	} else if (key == K_PGUP) {
		PageUp(2);
		scrollKeyTime = eventLoop->Milliseconds();
	} else if (key == K_PGDN) {
		PageDown(2);
		scrollKeyTime = eventLoop->Milliseconds();
	} else if (key == K_MWHEELUP) {
		PageUp(2);
	} else if (key == K_MWHEELDOWN) {
		PageDown(2);
	} else if (ctrl && key == K_HOME) {
		displayLine = 0;
	} else if (ctrl && key == K_END) {
		displayLine = currentLine;
	} else {
		inputField.KeyDownEvent(key);
	}
}

void axConsoleLocal::SaveHistory() {
	axFile *file = fileSystem->OpenFileWrite("consolehistory.dat");
	if (!file) {
		return;
	}
	for (int i = 0; i < COMMAND_HISTORY; i++) {
		// Starts at the slot to be overwritten next, which holds the oldest entry once the history
		// is full: slot 6 after 70 commands. Before that, the unused slots come first and are
		// skipped as empty, so the file always runs from oldest to newest.
		const char *line = historyLines[(historyCount + i) % COMMAND_HISTORY].GetBuffer();
		if (line[0]) {
			file->WriteString(line);
		}
	}
	fileSystem->CloseFile(file);
}

void axConsoleLocal::LoadHistory() {
	axFile *file = fileSystem->OpenFileRead("consolehistory.dat", false);
	if (!file) {
		return;
	}
	historyCursor = 0;
	axStr line;
	while (historyCursor < COMMAND_HISTORY && file->Tell() < file->Length() && file->ReadString(line)) {
		historyLines[historyCursor++].SetBuffer(line.Text());
	}
	// Both values end at the number of lines read, so the next command follows the loaded ones and
	// browsing starts from the newest.
	historyCount = historyCursor;
	fileSystem->CloseFile(file);
}

axConsoleLocal consoleLocal;
