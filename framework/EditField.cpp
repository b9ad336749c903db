// The one-line text editor: cursor moves, cut and paste, and the TAB
// completion of commands, variables and arguments.
#include "framework/EditField.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/KeyInput.h"
#include "lib/core/Color.h"
#include "lib/core/Heap.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"
#include "platform/Clipboard.h"
#include "framework/services/RenderSystem.h"

namespace {

// The working copy that the completion callbacks fill; one completion runs at a time.
axCompletionState globalCompletion;

bool BeginsWith(const char *name, const char *prefix) {
	// Compares only the prefix's length, ignoring case, so an empty prefix matches every name.
	return axStr::CompareNoCaseN(name, prefix, static_cast<int>(std::strlen(prefix))) == 0;
}

// Counts the names that begin with the completed word and keeps the prefix
// they share, in the letters of the first.
void FindMatches(const char *name) {
	axCompletionState &c = globalCompletion;
	if (!BeginsWith(name, c.completedWord)) {
		return;
	}
	// The first match is kept whole and later ones only shorten it: com_showFPS followed by
	// com_showMemoryUsage leaves com_show.
	if (c.matchTotal++ == 0) {
		axStr::Copynz(c.matchText, name, sizeof(c.matchText));
		return;
	}
	int shared = 0;
	while (c.matchText[shared] && name[shared] && axStr::CompareNoCaseN(c.matchText + shared, name + shared, 1) == 0) {
		shared++;
	}
	c.matchText[shared] = '\0';
}

// Picks the shown match among the names that begin with the completed word.
void FindIndexMatch(const char *name) {
	axCompletionState &c = globalCompletion;
	if (!BeginsWith(name, c.completedWord)) {
		return;
	}
	// Matches are numbered in the order SearchAll visits them, so the caller must zero searchIndex
	// before the search.
	if (c.searchIndex++ == c.shownMatch) {
		axStr::Copynz(c.matchText, name, sizeof(c.matchText));
	}
}

void PrintMatches(const char *name) {
	// Tests against the shared prefix that FindMatches left, not against the typed word.
	if (BeginsWith(name, globalCompletion.matchText)) {
		common->Printf("    %s\n", name);
	}
}

void PrintCVarMatches(const char *name) {
	if (BeginsWith(name, globalCompletion.matchText)) {
		common->Printf("    %s^7 = \"%s\"\n", name, cvarSystem->GetCVarString(name));
	}
}

// The command names, the argument completions of the word, and the same of
// the variables, in the order that the cycling counts them.
void SearchAll(argCompletionCallback_t commands, argCompletionCallback_t cvars) {
	cmdSystem->CommandCompletion(commands);
	cmdSystem->ArgCompletion(globalCompletion.completedWord, commands);
	cvarSystem->CommandCompletion(cvars);
	// These are argument values rather than variable names, so they go to the plain callback; the
	// one for variables would look each up as a variable.
	cvarSystem->ArgCompletion(globalCompletion.completedWord, commands);
}

bool IsBlank(char c) {
	// Only the space separates words; a tab counts as part of one.
	return c == ' ';
}

}

void axEditField::Clear() {
	buffer[0] = '\0';
	cursor = 0;
	firstShown = 0;
	ClearCompletion();
}

void axEditField::ClearCompletion() {
	completion.cycling = false;
	completion.prefixLength = 0;
	completion.completedWord[0] = '\0';
	completion.matchText[0] = '\0';
	completion.matchTotal = 0;
	completion.shownMatch = 0;
	completion.searchIndex = 0;
}

int axEditField::Length() const {
	return static_cast<int>(std::strlen(buffer));
}

void axEditField::SetBuffer(const char *text) {
	Clear();
	axStr::Copynz(buffer, text, sizeof(buffer));
	cursor = Length();
}

void axEditField::SetCursor(int position) {
	// Positions outside the text are moved to its nearest end. Only the left edge of the view
	// follows; ScrollToCursor handles the right.
	cursor = position < 0 ? 0 : position > Length() ? Length() : position;
	if (cursor < firstShown) {
		firstShown = cursor;
	}
}

void axEditField::DropCompletion() {
	// Everything past the prefix was suggested, not typed, and is cut off: com_showFPS with prefix
	// 8 goes back to com_show.
	if (completion.prefixLength > 0 && completion.prefixLength <= Length()) {
		buffer[completion.prefixLength] = '\0';
		if (cursor > completion.prefixLength) {
			cursor = completion.prefixLength;
		}
	}
	completion.prefixLength = 0;
	completion.cycling = false;
}

void axEditField::ScrollToCursor() {
	// With a width of 40, a cursor at 40 sets firstShown to 1, putting it in the last visible
	// column.
	if (cursor >= firstShown + visibleWidth) {
		firstShown = cursor - visibleWidth + 1;
	}
}

// Skips the rest of the word and then the blanks, ending on the next word: in "set name" from 0 to
// 4.
int axEditField::WordEndRight(int position) const {
	const int length = Length();
	while (position < length && !IsBlank(buffer[position])) {
		position++;
	}
	while (position < length && IsBlank(buffer[position])) {
		position++;
	}
	return position;
}

// Blanks first, then the word, so from the start of a word it reaches the start of the one before.
int axEditField::WordStartLeft(int position) const {
	while (position > 0 && IsBlank(buffer[position - 1])) {
		position--;
	}
	while (position > 0 && !IsBlank(buffer[position - 1])) {
		position--;
	}
	return position;
}

void axEditField::Cut(int from, int to) {
	// An empty range leaves the clipboard and any completion alone.
	if (to <= from) {
		return;
	}
	char text[MAX_EDIT_LINE];
	// The size passed includes the terminator, hence the + 1; the move below takes the terminator
	// along for the same reason. The cursor is left to the caller.
	axStr::Copynz(text, buffer + from, to - from + 1);
	Sys_SetClipboardData(text);
	std::memmove(buffer + from, buffer + to, Length() - to + 1);
	ClearCompletion();
}

void axEditField::PasteClipboard() {
	char *text = Sys_GetClipboardData();
	if (!text) {
		return;
	}
	for (const char *c = text; *c; c++) {
		// Going through CharEvent applies the length limit and drops line breaks. The cast keeps
		// characters above 127 positive, or they would be rejected as control codes.
		CharEvent(static_cast<unsigned char>(*c));
	}
	Mem_Free(text);
}

void axEditField::CharEvent(int ch) {
	const int length = Length();
	// Control characters arrive by their ASCII codes: 22 is Ctrl+V, 3 Ctrl+C, 8 Ctrl+H or
	// backspace, 1 Ctrl+A and 5 Ctrl+E.
	if (ch == 22) {
		PasteClipboard();
		return;
	}
	if (ch == 3) {
		Clear();
		return;
	}
	if (ch == 8 || ch == 127) {
		if (cursor > 0) {
			std::memmove(buffer + cursor - 1, buffer + cursor, length - cursor + 1);
			cursor--;
			if (cursor < firstShown) {
				firstShown = cursor;
			}
		}
		return;
	}
	if (ch == 1) {
		cursor = 0;
		firstShown = 0;
		return;
	}
	if (ch == 5) {
		cursor = length;
		firstShown = length > visibleWidth ? length - visibleWidth : 0;
		return;
	}
	if (ch < 32 || ch > 255) {
		return;
	}
	if (axKeyInput::OverstrikeMode()) {
		// The last byte is kept for the terminator. Overwriting inside the text does not lengthen
		// it, so here the cursor is the limit, not the length.
		if (cursor == MAX_EDIT_LINE - 1) {
			return;
		}
		buffer[cursor] = static_cast<char>(ch);
		// Typing at the end has just replaced the terminator, so a new one is needed.
		if (cursor == length) {
			buffer[cursor + 1] = '\0';
		}
	} else {
		if (length == MAX_EDIT_LINE - 1) {
			return;
		}
		std::memmove(buffer + cursor + 1, buffer + cursor, length - cursor + 1);
		buffer[cursor] = static_cast<char>(ch);
	}
	cursor++;
	// May scroll further than needed; Draw pulls firstShown back when the view would pass the end.
	if (cursor >= visibleWidth) {
		firstShown++;
	}
}

void axEditField::KeyDownEvent(int key) {
	// Keys that move the cursor return before the general DropCompletion below, and so keep a
	// suggestion that other keys would remove.
	const bool ctrl = axKeyInput::IsDown(K_CTRL);
	const int letter = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
	int length = Length();

	if ((key == K_INS || key == K_KP_INS) && axKeyInput::IsDown(K_SHIFT)) {
		DropCompletion();
		PasteClipboard();
		return;
	}
	if (key == K_DEL) {
		// With a suggestion shown, DEL removes just that and no typed character.
		if (completion.prefixLength) {
			DropCompletion();
		} else if (cursor < length) {
			std::memmove(buffer + cursor, buffer + cursor + 1, length - cursor);
		}
		return;
	}
	if (key == K_RIGHTARROW) {
		cursor = ctrl ? WordEndRight(cursor) : cursor < length ? cursor + 1 : cursor;
		ScrollToCursor();
		// Text left of the cursor now counts as typed, so moving right accepts the suggestion bit
		// by bit.
		if (completion.prefixLength > 0) {
			completion.prefixLength = cursor;
		}
		return;
	}
	if (key == K_LEFTARROW) {
		cursor = ctrl ? WordStartLeft(cursor) : cursor > 0 ? cursor - 1 : 0;
		if (cursor < firstShown) {
			firstShown = cursor;
		}
		if (completion.prefixLength) {
			completion.prefixLength = cursor;
		}
		return;
	}
	if (key == K_HOME || (ctrl && letter == 'a')) {
		cursor = 0;
		firstShown = 0;
		// Ends the completion without cutting, so the suggested text stays in the line.
		completion.prefixLength = 0;
		completion.cycling = false;
		return;
	}
	if (key == K_END || (ctrl && letter == 'e')) {
		cursor = length;
		ScrollToCursor();
		if (completion.prefixLength) {
			// Accepts the whole suggestion as typed text.
			completion.prefixLength = length;
			completion.cycling = false;
		}
		return;
	}
	if (key == K_INS) {
		axKeyInput::SetOverstrikeMode(!axKeyInput::OverstrikeMode());
		return;
	}
	// A modifier pressed alone must not drop the suggestion, or Ctrl with an arrow could never
	// work on it. The length is read again because the drop may shorten the line.
	if (key != K_CAPSLOCK && key != K_ALT && key != K_CTRL && key != K_SHIFT) {
		DropCompletion();
		length = Length();
	}
	if (!ctrl) {
		return;
	}
	switch (letter) {
	case 'v':
		PasteClipboard();
		break;
	case 'c':
		if (length) {
			Sys_SetClipboardData(buffer);
		}
		break;
	case 'x':
		if (length) {
			Sys_SetClipboardData(buffer);
		}
		Clear();
		break;
	case 'z':
		Clear();
		break;
	case 'k':
		Cut(cursor, length);
		break;
	case 'u':
		// Uses the old cursor as the end of the cut, so the cursor is reset only afterwards.
		Cut(0, cursor);
		cursor = 0;
		firstShown = 0;
		break;
	case 'w': {
		const int start = WordStartLeft(cursor);
		Cut(start, cursor);
		cursor = start;
		if (cursor < firstShown) {
			firstShown = cursor;
		}
		break;
	}
	case 'd':
		Cut(cursor, WordEndRight(cursor));
		break;
	case 't':
		// Needs a character on either side: "abcd" with the cursor at 2 becomes "acbd" with it at
		// 3.
		if (cursor > 0 && cursor < length) {
			const char swapped = buffer[cursor - 1];
			buffer[cursor - 1] = buffer[cursor];
			buffer[cursor] = swapped;
			cursor++;
			ScrollToCursor();
		}
		break;
	default:
		break;
	}
}

void axEditField::AutoComplete() {
	axCompletionState &c = globalCompletion;
	// The callbacks receive nothing but a name, so the state is worked on in the shared copy and
	// stored back at the end; the early returns leave the field's own state as it was.
	c = completion;

	if (!c.cycling) {
		const axCmdArgs args(buffer, false);
		axStr::Copynz(c.completedWord, args.Argv(0), sizeof(c.completedWord));
		char typedArgs[MAX_EDIT_LINE];
		axStr::Copynz(typedArgs, args.Args(), sizeof(typedArgs));
		c.matchTotal = 0;
		c.shownMatch = 0;
		c.matchText[0] = '\0';
		if (!c.completedWord[0]) {
			return;
		}
		cmdSystem->CommandCompletion(FindMatches);
		cvarSystem->CommandCompletion(FindMatches);
		if (c.matchTotal == 0) {
			return;
		}
		// One match, or arguments already typed, means the command is settled and its arguments
		// are searched. The new word is built in a separate buffer because completedWord is both
		// source and target.
		if (c.matchTotal == 1 || typedArgs[0]) {
			char word[sizeof(c.completedWord)];
			axStr::snPrintf(word, sizeof(word), "%s %s", c.completedWord, typedArgs);
			axStr::Copynz(c.completedWord, word, sizeof(c.completedWord));
			// matchText still holds the command name. The first argument match replaces it; with
			// none, the line becomes that name, a space and the typed arguments.
			c.matchTotal = 0;
			cmdSystem->ArgCompletion(c.completedWord, FindMatches);
			cvarSystem->ArgCompletion(c.completedWord, FindMatches);
			axStr::Copynz(buffer, c.matchText, sizeof(buffer));
			if (c.matchTotal == 0) {
				axStr::Append(buffer, sizeof(buffer), " ");
				axStr::Append(buffer, sizeof(buffer), typedArgs);
				SetCursor(Length());
				return;
			}
		} else {
			axStr::Copynz(buffer, c.matchText, sizeof(buffer));
		}
		// The shared prefix counts as typed, and later suggestions extend past it.
		cursor = c.prefixLength = Length();
		ScrollToCursor();
		// With several matches the next TAB takes the branch below and steps through them.
		c.cycling = c.matchTotal != 1;
		common->Printf("]%s\n", buffer);
		SearchAll(PrintMatches, PrintCVarMatches);
	} else if (c.matchTotal != 1) {
		// The total is at least 2 while cycling. Three matches are shown as 1, 2, 0, and then
		// again.
		c.shownMatch = (c.shownMatch + 1) % c.matchTotal;
		c.searchIndex = 0;
		SearchAll(FindIndexMatch, FindIndexMatch);
		axStr::Copynz(buffer, c.matchText, sizeof(buffer));
		if (c.prefixLength > Length()) {
			c.prefixLength = Length();
		}
		// The cursor stays at the end of the typed part, so the next character typed replaces the
		// suggestion.
		cursor = c.prefixLength;
	}
	completion = c;
}

void axEditField::Draw(int x, int y, int width, bool showCursor, const axMaterial *material) {
	(void)width;
	int drawLen = visibleWidth;
	// One more than the text, to leave room for a cursor after the last character.
	const int len = Length() + 1;
	int start = 0;
	if (len > drawLen) {
		// Keeps the view full: 50 characters in a width of 40 allow firstShown to be at most 11.
		if (firstShown + drawLen > len) {
			firstShown = len - drawLen > 0 ? len - drawLen : 0;
		}
		start = firstShown;
		// The view must not begin inside a colour escape: a whole one at the start is skipped, and
		// so is the second half of one that began just before.
		if (axStr::IsColor(buffer + start)) {
			start += 2;
		}
		if (start > 0 && axStr::IsColor(buffer + start - 1)) {
			start++;
		}
	}
	if (start + drawLen > len) {
		drawLen = len - start;
	}
	if (drawLen >= MAX_EDIT_LINE) {
		common->Error("drawLen >= MAX_EDIT_LINE");
	}
	char slice[MAX_EDIT_LINE];
	std::memcpy(slice, buffer + start, drawLen > 0 ? drawLen : 0);
	slice[drawLen > 0 ? drawLen : 0] = '\0';
	renderSystem->DrawSmallStringExt(x, y, slice, kColorWhite.ToFloatPtr(), false, material);

	// Sixteen tics shown, sixteen hidden.
	if (!showCursor || (com_ticNumber >> 4) & 1) {
		return;
	}
	// Colour escapes take no room on screen.
	int shift = start;
	const int sliceLength = static_cast<int>(std::strlen(slice));
	for (int i = 0; i < cursor && i < sliceLength; i++) {
		if (axStr::IsColor(slice + i)) {
			i++;
			// In "^1ab" with the cursor at 4 the shift is 2, so the cursor is drawn in column 2.
			shift += 2;
		}
	}
	renderSystem->DrawSmallChar(x + 8 * (cursor - shift), y, axKeyInput::OverstrikeMode() ? 11 : 10, material);
}
