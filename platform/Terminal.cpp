// The text terminal: printing around the typed line, the line editor with
// its history, plain line reads and Sys_Error's exit.
#include "platform/Terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "platform/GLimp.h"
#include "platform/KeyNum.h"
#include "platform/Memory.h"
#include "platform/Process.h"

// Input and output of the text terminal run in one of two modes, chosen by terminalEnabled. With
// it set, typed bytes go through the line editor, and each print hides the typed line and shows it
// again afterwards. Otherwise stdin is polled and cut into lines by axLineReader.
// Sys_InitConsoleInput saves the terminal's settings and switches the editor on;
// Sys_RestoreTerminal undoes the settings and must run before the process ends, which
// Sys_ExitProcess sees to.
static axCVar in_tty("in_tty", "0", CVAR_BOOL | CVAR_INIT | CVAR_SYSTEM, "terminal tab-completion and history");
static axCVar com_pid("com_pid", "0", CVAR_INTEGER | CVAR_INIT | CVAR_SYSTEM, "process identifier");

namespace {

class axStdTerminalIO : public axTerminalIO {
public:
	bool ReadByte(unsigned char &c) override { return read(STDIN_FILENO, &c, 1) == 1; }
	void Write(const char *text, int length) override {
		std::fwrite(text, 1, length, stdout);
		std::fflush(stdout);
	}
};

axStdTerminalIO stdTerminal;
axTerminalEditor editor(stdTerminal);
axLineReader stdinLines;
bool terminalEnabled = false;
// Holds real settings only after tcgetattr has succeeded, which comes before terminalEnabled is
// set.
termios savedTerminal;

// The text is formatted first, cut to 4095 characters, and put out with fputs, so a percent sign
// in the result is not read as a format again. Hide and Show must stay paired here, since they
// count their nesting.
void PrintToTerminal(const char *fmt, va_list args) {
	char text[4096];
	std::vsnprintf(text, sizeof(text), fmt, args);
	if (terminalEnabled) {
		editor.Hide();
	}
	std::fputs(text, stdout);
	std::fflush(stdout);
	if (terminalEnabled) {
		editor.Show();
	}
}

// The zero timeout makes select a poll that returns at once. End of file counts as readable too,
// which is how Sys_ConsoleInput comes to see it.
bool StdinReadable() {
	fd_set readable;
	FD_ZERO(&readable);
	FD_SET(STDIN_FILENO, &readable);
	timeval timeout = {0, 0};
	return select(STDIN_FILENO + 1, &readable, nullptr, nullptr, &timeout) > 0 && FD_ISSET(STDIN_FILENO, &readable);
}

}

void Sys_VPrintf(const char *fmt, va_list args) {
	PrintToTerminal(fmt, args);
}

void Sys_Printf(const char *fmt, ...) {
	va_list args;
	va_start(args, fmt);
	PrintToTerminal(fmt, args);
	va_end(args);
}

void Sys_DebugVPrintf(const char *fmt, va_list args) {
	PrintToTerminal(fmt, args);
}

void Sys_DebugPrintf(const char *fmt, ...) {
	va_list args;
	va_start(args, fmt);
	PrintToTerminal(fmt, args);
	va_end(args);
}

void Sys_Error(const char *fmt, ...) {
	Sys_Printf("Sys_Error: ");
	va_list args;
	va_start(args, fmt);
	PrintToTerminal(fmt, args);
	va_end(args);
	Sys_Printf("\n");
	Sys_ExitProcess(1);
}

void Sys_Init() {
	Sys_InitConsoleInput();
	com_pid.SetInteger(getpid());
	common->Printf("pid: %d\n", com_pid.GetInteger());
	common->Printf("%d MB System Memory\n", Sys_SystemRamMB());
	common->Printf("%d MB Video Memory\n", Sys_GetVideoRam());
}

// Each check that fails before the terminal is changed sets in_tty back to false and leaves the
// plain line reader in use. A failing tcsetattr only warns, and the editor is still switched on.
void Sys_InitConsoleInput() {
	common->ApplyStartupVariable("in_tty", false);
	if (!in_tty.GetBool()) {
		Sys_Printf("terminal support disabled\n");
		return;
	}
	if (!isatty(STDIN_FILENO)) {
		Sys_Printf("terminal support disabled: stdin is not a tty\n");
		in_tty.SetBool(false);
		return;
	}
	if (tcgetattr(STDIN_FILENO, &savedTerminal) == -1) {
		Sys_Printf("tcgetattr failed. disabling terminal support: %s\n", std::strerror(errno));
		in_tty.SetBool(false);
		return;
	}
	const int flags = fcntl(STDIN_FILENO, F_GETFL, 0);
	if (flags == -1 || fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK) == -1) {
		Sys_Printf("fcntl STDIN non blocking failed.  disabling terminal support: %s\n", std::strerror(errno));
		in_tty.SetBool(false);
		return;
	}
	termios raw = savedTerminal;
	// Without ICANON bytes arrive as they are typed instead of after Enter, and without ECHO only
	// the editor draws them. ISIG is left as it was, so the interrupt key keeps its setting.
	raw.c_lflag &= ~(ICANON | ECHO);
	raw.c_iflag &= ~(ISTRIP | INPCK);
	raw.c_cc[VMIN] = 1;
	raw.c_cc[VTIME] = 0;
	if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == -1) {
		Sys_Printf("tcsetattr failed: %s\n", std::strerror(errno));
		Sys_Printf("terminal support may not work correctly. Use +set in_tty 0 to disable it\n");
	}
	terminalEnabled = true;
	const char *term = std::getenv("TERM");
	if (term && std::strcmp(term, "linux") && std::strcmp(term, "xterm") && std::strcmp(term, "xterm-color") &&
		std::strcmp(term, "screen")) {
		Sys_Printf("WARNING: terminal type '%s' is unknown. terminal support may not work correctly\n", term);
	}
	Sys_Printf("terminal support enabled ( use +set in_tty 0 to disable )\n");
}

void Sys_RestoreTerminal() {
	if (!terminalEnabled) {
		return;
	}
	Sys_Printf("shutdown terminal support\n");
	// Cleared after the closing message, which still needs the typed line hidden, and before
	// tcsetattr, so that its error message leaves the editor alone. A second call then returns at
	// once.
	terminalEnabled = false;
	if (tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTerminal) == -1) {
		Sys_Printf("tcsetattr failed: %s\n", std::strerror(errno));
	}
}

const char *Sys_ConsoleInput() {
	if (terminalEnabled) {
		return editor.ReadInput();
	}
	// Lines left from an earlier read are handed out first, one per call, before stdin is touched.
	if (const char *line = stdinLines.NextLine()) {
		return line;
	}
	while (!stdinLines.AtEnd() && StdinReadable()) {
		char chunk[4096];
		const ssize_t count = read(STDIN_FILENO, chunk, sizeof(chunk));
		if (count < 0) {
			if (errno != EINTR && errno != EAGAIN) {
				Sys_Printf("read failed: %s\n", std::strerror(errno));
			}
			return nullptr;
		}
		// A count of 0 is the end of stdin; Feed records it, and NextLine can then give out a last
		// line that has no newline.
		stdinLines.Feed(chunk, static_cast<int>(count));
		if (const char *line = stdinLines.NextLine()) {
			return line;
		}
	}
	return nullptr;
}

void Sys_ShowConsole(int, bool) {}

void Sys_FreeTerminalHistory() {
	editor.ClearHistory();
}

// ---- axTerminalEditor

axTerminalEditor::axTerminalEditor(axTerminalIO &io)
	: io(io), historyCount(0), historyStart(0), historyPosition(0), hideDepth(0) {
	returnedLine[0] = '\0';
}

void axTerminalEditor::Write(const char *text) {
	io.Write(text, static_cast<int>(std::strlen(text)));
}

// Only the outermost call erases. A print made while ReadInput has the line hidden just raises the
// depth, and its Show lowers it again without drawing.
void axTerminalEditor::Hide() {
	if (hideDepth > 0) {
		hideDepth++;
		return;
	}
	const int length = static_cast<int>(std::strlen(line.GetBuffer()));
	// Erasing works backwards from the end of the text, so the cursor is first moved right over
	// what follows it. With 5 characters and the cursor at 2 that is 3 steps, then 5 erasures.
	for (int i = line.GetCursor(); i < length; i++) {
		Write("\033[C");
	}
	for (int i = 0; i < length; i++) {
		Write("\b \b");
	}
	hideDepth = 1;
}

void axTerminalEditor::Show() {
	if (--hideDepth > 0) {
		return;
	}
	hideDepth = 0;
	const char *text = line.GetBuffer();
	Write(text);
	const int length = static_cast<int>(std::strlen(text));
	for (int i = line.GetCursor(); i < length; i++) {
		Write("\b");
	}
}

// Also swallows whatever input is still waiting, listing each byte by number, so the tail of an
// unknown key is not typed into the line. Its Show ends the Hide made by ReadInput.
void axTerminalEditor::DropSequence(const char *seen) {
	axStr message = "dropping sequence: ";
	message += seen;
	unsigned char c;
	while (io.ReadByte(c)) {
		message += axStr::FormatRotating("'%d' ", c);
	}
	message += "\n";
	Write(message.Text());
	Show();
}

void axTerminalEditor::ClearHistory() {
	for (axStr &entry : history) {
		entry = axStr();
	}
	historyCount = 0;
	historyStart = 0;
	historyPosition = 0;
}

void axTerminalEditor::AddHistory(const char *text) {
	if (historyCount < HISTORY_LINES) {
		history[historyCount++] = text;
	} else {
		// The ring is full: the new line takes the oldest one's place and the start moves on to
		// the next oldest.
		history[historyStart] = text;
		historyStart = (historyStart + 1) % HISTORY_LINES;
	}
	historyPosition = 0;
}

// Position 0 is the line being typed, 1 the newest entry and historyCount the oldest. The typed
// line is saved on leaving position 0 and put back on return.
void axTerminalEditor::BrowseHistory(bool older) {
	if (historyPosition == 0) {
		savedLine = line;
	}
	const int n = historyCount;
	int position = historyPosition + (older ? 1 : -1);
	// Wraps at both ends: with 3 entries, older from 3 gives 4 % 4 = 0, and newer from 0 gives -1,
	// which becomes 3.
	position = position < 0 ? n : position % (n + 1);
	historyPosition = position;
	if (position == 0) {
		line = savedLine;
	} else {
		// Before the ring fills, the start is 0 and position 1 of 3 entries is index 2. Once full,
		// position 1 is the slot just before the start.
		line.SetBuffer(history[(n + historyStart - position) % HISTORY_LINES].Text());
	}
	Show();
}

// Takes bytes until none is waiting, and returns a line only at Enter. The first byte hides the
// line, and every way out afterwards must show it once, directly or through DropSequence or
// BrowseHistory. Bytes behind an Enter wait for the next call.
const char *axTerminalEditor::ReadInput() {
	unsigned char c;
	bool hidden = false;
	while (io.ReadByte(c)) {
		if (!hidden) {
			Hide();
			hidden = true;
		}
		switch (c) {
		case 1:
			line.SetCursor(0);
			continue;
		case 5:
			line.SetCursor(static_cast<int>(std::strlen(line.GetBuffer())));
			continue;
		case 8:
		case 127:
			line.CharEvent(127);
			continue;
		case 9:
			line.AutoComplete();
			continue;
		case 10:
			// Copied before the line is cleared. Show then redraws the whole line so that it stays
			// on screen above the newline. The returned text lasts until the next Enter.
			axStr::Copynz(returnedLine, line.GetBuffer(), sizeof(returnedLine));
			Show();
			Write("\n");
			line.Clear();
			AddHistory(returnedLine);
			return returnedLine;
		case 27: {
			unsigned char next;
			if (!io.ReadByte(next)) {
				DropSequence("'27' ");
				return nullptr;
			}
			if (next == 'O') {
				unsigned char third;
				if (!io.ReadByte(third)) {
					DropSequence("'27' '79' ");
					return nullptr;
				}
				if (third == 'H') {
					line.SetCursor(0);
				} else if (third == 'F') {
					line.SetCursor(static_cast<int>(std::strlen(line.GetBuffer())));
				} else {
					DropSequence(axStr::FormatRotating("'27' '79' '%d' ", third));
					return nullptr;
				}
				continue;
			}
			if (next != '[') {
				DropSequence(axStr::FormatRotating("'27' '%d' ", next));
				return nullptr;
			}
			unsigned char third;
			if (!io.ReadByte(third)) {
				DropSequence("'27' '91' ");
				return nullptr;
			}
			switch (third) {
			case 'A':
			case 'B':
				BrowseHistory(third == 'A');
				return nullptr;
			case 'C':
				line.KeyDownEvent(K_RIGHTARROW);
				continue;
			case 'D':
				line.KeyDownEvent(K_LEFTARROW);
				continue;
			// These keys send a digit and a closing tilde: 1 is Home, 2 Insert, 3 Delete and 4
			// End.
			case '1':
			case '2':
			case '3':
			case '4': {
				unsigned char fourth;
				const bool haveFourth = io.ReadByte(fourth);
				if (!haveFourth) {
					DropSequence(axStr::FormatRotating("'27' '91' '%d' ", third));
					return nullptr;
				}
				if (fourth != '~') {
					DropSequence(axStr::FormatRotating("'27' '91' '%d' '%d'%s", third, fourth, third == '3' ? "" : " "));
					return nullptr;
				}
				if (third == '1') {
					line.SetCursor(0);
				} else if (third == '4') {
					line.SetCursor(static_cast<int>(std::strlen(line.GetBuffer())));
				} else {
					line.KeyDownEvent(third == '2' ? K_INS : K_DEL);
				}
				continue;
			}
			default:
				DropSequence(axStr::FormatRotating("'27' '91' '%d' ", third));
				return nullptr;
			}
		}
		default:
			if (c < 32) {
				DropSequence(axStr::FormatRotating("'%d' ", c));
				return nullptr;
			}
			line.CharEvent(c);
			continue;
		}
	}
	if (hidden) {
		Show();
	}
	return nullptr;
}

// ---- axLineReader

void axLineReader::Feed(const char *bytes, int count) {
	if (count <= 0) {
		ended = true;
		return;
	}
	// Still inside an overlong line: everything up to its newline is skipped. Of the six bytes
	// xyz, newline, ab, the count falls by 4 and only ab is kept.
	if (dropping) {
		const char *end = static_cast<const char *>(std::memchr(bytes, '\n', static_cast<size_t>(count)));
		if (!end) {
			return;
		}
		dropping = false;
		count -= static_cast<int>(end + 1 - bytes);
		bytes = end + 1;
	}
	pending.append(bytes, static_cast<size_t>(count));
}

const char *axLineReader::NextLine() {
	while (true) {
		// The search resumes at scanned, so a line that arrives in many pieces is not searched
		// again from its start.
		size_t end = pending.find('\n', scanned);
		if (end == std::string::npos) {
			scanned = pending.size();
			if (pending.size() - consumed > static_cast<size_t>(MAX_LINE)) {
				// Kept no further: the rest of the line goes as it comes.
				DropLine();
				pending.clear();
				consumed = 0;
				scanned = 0;
				dropping = !ended;
				return nullptr;
			}
			// After the end of input an unfinished tail falls through and counts as a last line.
			// With nothing left over, the answer is null.
			if (!ended || consumed == pending.size()) {
				// Keep only the unfinished line so the buffer never grows with the input.
				pending.erase(0, consumed);
				scanned -= consumed;
				consumed = 0;
				return nullptr;
			}
			end = pending.size();
		}
		const size_t start = consumed;
		// Steps over the newline if there is one. For ab, newline, cd the first call returns ab
		// and leaves consumed at 3, where cd begins.
		consumed = end < pending.size() ? end + 1 : end;
		scanned = consumed;
		// Catches a long line whose newline was already in the buffer, so just that line is
		// skipped and the search goes on.
		if (end - start > static_cast<size_t>(MAX_LINE)) {
			DropLine();
			continue;
		}
		// A zero byte ends the line's text there; the lines after it are whole.
		current.assign(pending, start, end - start);
		return current.c_str();
	}
}

void axLineReader::DropLine() {
	Sys_Printf("read overflow: a line of more than %d bytes is dropped\n", MAX_LINE);
}
