// The text-entry window: editing keys, the scroll bar of a wrapped text,
// and the text kept in step with its console variable.
#include "gui/EditWindow.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Lib.h"
#include "framework/KeyInput.h"
#include "gui/CvarGroupEvent.h"
#include "gui/GuiDrawContext.h"
#include "gui/SliderWindow.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/WindowScrollBar.h"
#include "lib/math/Math.h"
#include "lib/text/Parser.h"
#include "platform/Input.h"

namespace {

// Shared by every edit window; holds nothing between events.
char editBuffer[axEditWindow::MAX_EDITFIELD];

constexpr int MAX_EDIT_LENGTH = axEditWindow::MAX_EDITFIELD - 1;

// A "^" before anything but the end or a blank (or their 0x20 twins).
bool IsColorEscape(const char *text) { return text[0] == '^' && (text[1] & ~0x20) != 0; }

// Leaves out the control codes, 127 to 160 among them, and key codes above 255.
bool IsPrintable(int c) { return (c >= 32 && c <= 126) || (c >= 161 && c <= 255); }

// A line break is no blank, so the Ctrl+arrow steps treat it as part of a word.
bool IsBlank(char c) { return c == ' '; }

} // namespace

axEditWindow::axEditWindow(axGuiDrawContext *context, axUserInterfaceLocal *ui) : axWindow(context, ui) {
	SetDefaults();
	// This window owns the scroll bar until it appears among the children; the destructor tells
	// the two cases apart by looking there.
	scroller = new axSliderWindow(context, ui);
}

axEditWindow::~axEditWindow() {
	// Until the definition is read the scroll bar is nobody's child.
	if (scroller && children.FindIndex(scroller) < 0) {
		delete scroller;
	}
}

// Resets the settings and the cursor, but not text, lineStarts or the scroll bar. boundCvar is
// dropped along with the name it was found by.
void axEditWindow::SetDefaults() {
	maxChars = 128;
	numeric = false;
	wrap = false;
	readonly = false;
	forceScroll = false;
	password.Assign(false);
	liveUpdate.Assign(true);
	scrollOffset = 0;
	cursorIndex = 0;
	cursorLine = 0;
	cvarMax = 0;
	lastTextLength = 0;
	scrollBarSize = 0.0f;
	sourceFile.Empty();
	cvar.Set("");
	cvarGroup.Set("");
	boundCvar = nullptr;
}

axWinVar *axEditWindow::GetWinVarByName(const char *varName, bool fixup, axDrawEntry **owner) {
	struct {
		const char *name;
		axWinVar *var;
	} const own[] = {{"cvar", &cvar}, {"password", &password}, {"liveUpdate", &liveUpdate}, {"cvarGroup", &cvarGroup}};
	for (const auto &entry : own) {
		if (!axStr::CompareNoCase(varName, entry.name)) {
			// The owner is the entry the parent knows under this window's name, or null for a
			// window without a parent.
			if (owner) {
				*owner = parent ? parent->FindWindowByName(name.Text()) : nullptr;
			}
			return entry.var;
		}
	}
	return axWindow::GetWinVarByName(varName, fixup, owner);
}

bool axEditWindow::ParseInternalVar(const char *varName, axParser *src) {
	if (!axStr::CompareNoCase(varName, "maxchars")) {
		maxChars = src->ParseInt();
	} else if (!axStr::CompareNoCase(varName, "numeric")) {
		numeric = src->ParseBool();
	} else if (!axStr::CompareNoCase(varName, "wrap")) {
		wrap = src->ParseBool();
	} else if (!axStr::CompareNoCase(varName, "readonly")) {
		readonly = src->ParseBool();
	} else if (!axStr::CompareNoCase(varName, "forceScroll")) {
		forceScroll = src->ParseBool();
	} else if (!axStr::CompareNoCase(varName, "source")) {
		ParseString(src, sourceFile);
	} else if (!axStr::CompareNoCase(varName, "password")) {
		password.Assign(src->ParseBool());
	} else if (!axStr::CompareNoCase(varName, "cvarMax")) {
		cvarMax = src->ParseInt();
	} else {
		return axWindow::ParseInternalVar(varName, src);
	}
	return true;
}

void axEditWindow::PostParse() {
	axWindow::PostParse();
	// A limit of 0 in the definition becomes 10; the default of 128 holds when none is given.
	if (maxChars == 0) {
		maxChars = 10;
	}
	// The file replaces any text from the definition, and a file that can't be read leaves the
	// text empty. The buffer belongs to the file system and is given back once the text is set.
	if (sourceFile.Length()) {
		void *buffer = nullptr;
		if (axLib::fileSystem->ReadFile(sourceFile.Text(), &buffer) >= 0 && buffer) {
			text.Set(static_cast<const char *>(buffer));
			axLib::fileSystem->FreeFile(buffer);
		} else {
			text.Set("");
		}
	}
	InitCvar();
	// Must come before KeepCursorInView, which takes scrollBarSize off the width when it breaks
	// the lines.
	CreateScrollBar(false);
	KeepCursorInView();
	flags |= WINDOW_CANFOCUS;
}

// With no name or an unknown one boundCvar is null. SyncCvar then does nothing and the window
// simply edits its own text.
void axEditWindow::InitCvar() {
	if (!cvar.Length()) {
		boundCvar = nullptr;
		return;
	}
	boundCvar = axLib::cvarSystem->Find(cvar.Text());
	if (!boundCvar) {
		axLib::common->Warning("axEditWindow::InitCvar: gui '%s' window '%s' references undefined cvar '%s'",
			gui->GetSourceFile(), name.Text(), cvar.Text());
	}
}

// A read replaces the text, a write stores it. Unless forced, both need liveUpdate.
void axEditWindow::SyncCvar(bool read, bool force) {
	if (!boundCvar || (!force && !liveUpdate)) {
		return;
	}
	if (read) {
		const char *value = boundCvar->GetString();
		text.Set(value ? value : "");
		return;
	}
	boundCvar->SetString(text.Text());
	// The limit is put on the variable, not on the text. With cvarMax 100 a typed "250" is stored
	// as 100, and with liveUpdate on the next Draw reads 100 back into the window. A cvarMax of 0
	// means no limit.
	if (cvarMax && boundCvar->GetInteger() > cvarMax) {
		boundCvar->SetInteger(cvarMax);
	}
}

void axEditWindow::CreateScrollBar(bool horizontal) {
	scrollBarSize = GUI_SetupScrollBar(this, scroller, horizontal);
}

// Brings cursorIndex into range, then scrolls until the cursor shows: sideways in pixels for one
// line, by whole lines with wrap. To be called after a change of cursor or text. Read-only windows
// have the index -1, and with maxChars 1 it stays at 0. Without a drawing context the work ends
// after the range.
void axEditWindow::KeepCursorInView() {
	if (readonly) {
		cursorIndex = -1;
	} else if (maxChars == 1) {
		cursorIndex = 0;
	} else if (cursorIndex > text.Length()) {
		cursorIndex = text.Length();
	} else if (cursorIndex < 0) {
		cursorIndex = 0;
	}
	if (!dc) {
		return;
	}
	SelectOwnFont();
	if (!wrap) {
		int cursorX = 0;
		if (password) {
			cursorX = cursorIndex * dc->GlyphWidth('*', textScale);
		} else {
			const char *p = text.Text();
			for (int i = 0; i < cursorIndex && p[i]; i++) {
				// A colour escape takes two characters and no width: in "^1ab" with the cursor at
				// 4 just "a" and "b" count.
				if (IsColorEscape(p + i)) {
					i++;
					continue;
				}
				cursorX += dc->GlyphWidth(static_cast<unsigned char>(p[i]), textScale);
			}
		}
		// Keeps the cursor one widest glyph away from either edge. With glyphs of 10, a width of
		// 100 and the cursor at 150, right is 60 and the cursor shows at 90. Going left past the
		// edge scrolls six glyphs further, so that not every key press scrolls again.
		const int maxWidth = dc->MaxGlyphWidth(textScale);
		const int left = cursorX - maxWidth;
		const int right = axMath::TruncateToInt(static_cast<float>(cursorX) - textRect.w + static_cast<float>(maxWidth));
		if (left < scrollOffset) {
			scrollOffset = left - maxWidth * 6;
		}
		if (scrollOffset < right) {
			scrollOffset = right;
		}
		if (scrollOffset < 0) {
			scrollOffset = 0;
		}
		scroller->SetRange(0.0f, 0.0f, 1.0f);
		return;
	}
	// Laid out here for lineStarts, the index at which each line begins. The old starts must go
	// first, and the width must leave room for the scroll bar.
	lineStarts.Clear();
	axRectangle layout = textRect;
	layout.w -= scrollBarSize;
	dc->DrawTextInRect(text.Text(), textScale, textAlign, foreColor.Value(), layout, true,
		(flags & WINDOW_FOCUS) ? cursorIndex : -1, true, &lineStarts, 0);
	// Whole lines that fit, with the line height Draw uses. A height of 100 and glyphs of 15 give
	// 100 / 20 = 5; eight lines then scroll from 0 to 4, one line past the last full page.
	const int fit = axMath::TruncateToInt(textRect.h / static_cast<float>(dc->MaxGlyphHeight(textScale) + 5));
	const int n = lineStarts.Num();
	if (n >= fit) {
		scroller->SetRange(0.0f, static_cast<float>(n + 1 - fit), 1.0f);
	} else {
		scroller->SetRange(0.0f, 0.0f, 1.0f);
	}
	// Holds the end of the text in view and leaves cursorLine as it was.
	if (forceScroll) {
		scroller->SetValue(static_cast<float>(n - fit));
		return;
	}
	if (readonly) {
		return;
	}
	cursorLine = 0;
	for (int i = 1; i < n && cursorIndex >= lineStarts[i]; i++) {
		cursorLine = i;
	}
	const int top = axMath::TruncateToInt(scroller->GetValue());
	if (top > cursorLine) {
		scroller->SetValue(static_cast<float>(cursorLine));
	} else if (static_cast<int64_t>(top) + fit <= cursorLine) {
		scroller->SetValue(static_cast<float>(cursorLine - fit + 1));
	}
}

void axEditWindow::GainFocus() {
	cursorIndex = text.Length();
	KeepCursorInView();
}

void axEditWindow::Activate(bool activate, axStr &act) {
	axWindow::Activate(activate, act);
	if (activate) {
		// Forced, so that a window with liveUpdate off also opens with the variable's current
		// value.
		SyncCvar(true, true);
		KeepCursorInView();
	}
}

void axEditWindow::RunNamedEvent(const char *eventName) {
	const cvarGroupEvent_t event = GUI_CvarGroupEvent(eventName, cvarGroup.Text());
	if (event != CVAR_EVENT_NONE) {
		SyncCvar(event == CVAR_EVENT_READ, true);
	}
}

void axEditWindow::Draw(int, float, float) {
	SyncCvar(true, false);
	const int len = text.Length();
	// Catches a text changed from outside as well as an edit such as a backspace, which leaves the
	// scrolling to this place. A new text of the same length is not noticed.
	if (len != lastTextLength) {
		scroller->SetValue(0.0f);
		KeepCursorInView();
		lastTextLength = len;
	}
	// One star for each byte, as KeepCursorInView measures a password.
	axStr masked;
	for (int i = 0; password && i < len; i++) {
		masked += '*';
	}
	const char *shown = password ? masked.Text() : text.Text();
	if (cursorIndex > len) {
		cursorIndex = len;
	}
	axRectangle r = textRect;
	// Shifts the line left and widens it by as much, so its right edge stays put: x 10, width 100
	// and offset 60 become x -50 and width 160, both ending at 110.
	r.x -= static_cast<float>(scrollOffset);
	r.w += static_cast<float>(scrollOffset);
	if (wrap && scroller->GetHigh() > 0.0f) {
		const float lineHeight = static_cast<float>(dc->MaxGlyphHeight(textScale) + 5);
		r.w -= scrollBarSize;
		// Moves the text up by the lines scrolled past and makes the rectangle tall enough for
		// every line and one more.
		r.y -= scroller->GetValue() * lineHeight;
		r.h = static_cast<float>(lineStarts.Num() + 1) * lineHeight;
	}
	axVec4 color = foreColor.Value();
	if (hovered && !noEvents && Contains(gui->CursorX(), gui->CursorY())) {
		color = hoverColor.Value();
	} else {
		hovered = false;
	}
	const bool focused = (flags & WINDOW_FOCUS) != 0;
	if (focused) {
		color = hoverColor.Value();
	}
	dc->DrawTextInRect(shown, textScale, 0, color, r, wrap, focused ? cursorIndex : -1);
}

// The variable is written before the script runs, so the script finds the new value there. With
// liveUpdate on, an edit that skipped this write would be undone by the read in the next Draw.
void axEditWindow::StoreText(const char *buffer) {
	text.Set(buffer);
	SyncCvar(false, false);
	RunEventScript(ON_ACTION);
}

const char *axEditWindow::EnterCommand() {
	RunEventScript(ON_ACTION);
	RunEventScript(ON_ENTER);
	return cmd.Text();
}

const char *axEditWindow::HandleEvent(const sysEvent_t *event, bool *updateVisuals) {
	const char *result = "";
	// A wrapped window lets the base class handle the event first, and a command from there ends
	// the handling.
	if (wrap) {
		result = axWindow::HandleEvent(event, updateVisuals);
		if (result && *result) {
			return result;
		}
	} else {
		// Scripts queue on the window; the text of an earlier event must not return.
		cmd.Empty();
	}
	if (event->type != SE_KEY && event->type != SE_CHAR) {
		return result;
	}
	// HandleChar and HandleKeyPress work on this copy, so it must be filled before either is
	// called. A text of more than 4095 characters is cut here, in the copy.
	axStr::Copynz(editBuffer, text.Text(), sizeof(editBuffer));
	// A cursor left past a text set from outside would move bytes beyond it.
	const int bufferLength = static_cast<int>(strlen(editBuffer));
	if (cursorIndex > bufferLength) {
		cursorIndex = bufferLength;
	}
	if (event->type == SE_CHAR) {
		return HandleChar(event, updateVisuals);
	}
	const int key = event->value;
	if (!event->value2) {
		if (key == K_ENTER || key == K_KP_ENTER) {
			RunEventScript(ON_ENTERRELEASE);
			return cmd.Text();
		}
		RunEventScript(ON_ACTIONRELEASE);
		return result;
	}
	return HandleKeyPress(key, updateVisuals, result);
}

const char *axEditWindow::HandleChar(const sysEvent_t *event, bool *updateVisuals) {
	const int key = event->value;
	// The key that opens the console must not type its character.
	if (key == Sys_GetConsoleKey(axKeyInput::IsDown(K_SHIFT))) {
		return "";
	}
	if (updateVisuals) {
		*updateVisuals = true;
	}
	// bufferLength is what the buffer really holds and governs the moves; len is the same held to
	// maxChars and governs the limits.
	const int bufferLength = static_cast<int>(strlen(editBuffer));
	int len = bufferLength;
	if (maxChars > 0 && len > maxChars) {
		len = maxChars;
	}
	// With value2 set Enter is a command; without it Enter can go on to become part of a wrapped
	// text.
	if ((key == K_ENTER || key == K_KP_ENTER) && event->value2) {
		return EnterCommand();
	}
	if (key == K_ESCAPE) {
		RunEventScript(ON_ESC);
		return cmd.Text();
	}
	// A text longer than the buffer would be cut by any edit: it is only viewed.
	if (readonly || text.Length() > MAX_EDIT_LENGTH) {
		return "";
	}
	if (key == K_BACKSPACE || key == 8) {
		if (cursorIndex > 0) {
			if (cursorIndex < len) {
				// The tail moves down with its terminator, hence the + 1: "abcd" with the cursor
				// at 2 becomes "acd" with the cursor at 1.
				memmove(editBuffer + cursorIndex - 1, editBuffer + cursorIndex,
					static_cast<size_t>(bufferLength - cursorIndex + 1));
				cursorIndex--;
			} else {
				editBuffer[len - 1] = '\0';
				cursorIndex = len - 1;
			}
			StoreText(editBuffer);
		}
		return "";
	}
	if (wrap && (key == K_ENTER || key == K_KP_ENTER) && !numeric) {
		// Goes into the text as it is.
	} else if (!IsPrintable(key) || (numeric && !((key >= '0' && key <= '9') || key == '.'))) {
		// Numeric windows take digits and points, no sign.
		return "";
	}
	// The mode lives in the drawing context, so the windows drawn with that context share it.
	if (dc->overstrike) {
		// The last character would stand where the terminator must.
		if ((maxChars && cursorIndex >= maxChars) || cursorIndex >= MAX_EDIT_LENGTH) {
			return "";
		}
		// At the end the new character takes the terminator's place, so a new one is set behind it
		// first.
		if (cursorIndex >= bufferLength) {
			editBuffer[cursorIndex + 1] = '\0';
		}
		editBuffer[cursorIndex] = static_cast<char>(key);
	} else {
		if (len >= MAX_EDIT_LENGTH || bufferLength >= MAX_EDIT_LENGTH || (maxChars && len >= maxChars)) {
			return "";
		}
		// Opens a gap by moving the tail and its terminator up: "acd" with the cursor at 1 and "b"
		// typed becomes "abcd".
		memmove(editBuffer + cursorIndex + 1, editBuffer + cursorIndex,
			static_cast<size_t>(bufferLength - cursorIndex + 1));
		editBuffer[cursorIndex] = static_cast<char>(key);
	}
	StoreText(editBuffer);
	if (cursorIndex <= len) {
		cursorIndex++;
	}
	// Also corrects the index just raised: with maxChars 1 it returns to 0, so in overstrike mode
	// the next key replaces the character.
	KeepCursorInView();
	return "";
}

const char *axEditWindow::HandleKeyPress(int key, bool *updateVisuals, const char *result) {
	if (updateVisuals) {
		*updateVisuals = true;
	}
	const int len = static_cast<int>(strlen(editBuffer));
	const bool ctrl = axKeyInput::IsDown(K_CTRL);
	const int numLines = lineStarts.Num();
	switch (key) {
	case K_DEL:
		// A read-only window's index of -1 is kept out here. The count takes in the terminator:
		// "abcd" at 1 moves three bytes and becomes "acd".
		if (!readonly && text.Length() <= MAX_EDIT_LENGTH && cursorIndex >= 0 && cursorIndex < len) {
			memmove(editBuffer + cursorIndex, editBuffer + cursorIndex + 1, static_cast<size_t>(len - cursorIndex));
			StoreText(editBuffer);
		}
		break;
	case K_RIGHTARROW:
		if (cursorIndex >= 0 && cursorIndex < len) {
			if (ctrl) {
				// Passes the rest of the word, then the blanks, and stops at the next word: in
				// "one two" from 0 to 4. Ctrl+left passes the blanks first and goes from 4 back to
				// 0.
				while (cursorIndex < len && !IsBlank(editBuffer[cursorIndex])) {
					cursorIndex++;
				}
				while (cursorIndex < len && IsBlank(editBuffer[cursorIndex])) {
					cursorIndex++;
				}
			} else {
				cursorIndex++;
			}
		}
		KeepCursorInView();
		break;
	case K_LEFTARROW:
		if (ctrl) {
			while (cursorIndex > 0 && IsBlank(editBuffer[cursorIndex - 1])) {
				cursorIndex--;
			}
			while (cursorIndex > 0 && !IsBlank(editBuffer[cursorIndex - 1])) {
				cursorIndex--;
			}
		} else if (cursorIndex > 0) {
			cursorIndex--;
		}
		KeepCursorInView();
		break;
	case K_HOME:
		// A one-line window has no line starts, so Home goes to the start of the text and End to
		// its end.
		if (ctrl || cursorLine <= 0 || cursorLine >= numLines) {
			cursorIndex = 0;
		} else {
			cursorIndex = lineStarts[cursorLine];
		}
		KeepCursorInView();
		break;
	case K_END:
		if (ctrl || cursorLine < -1 || cursorLine >= numLines - 1) {
			cursorIndex = len;
		} else {
			// Just before the next line's start: with starts 0, 12 and 30, End on the first line
			// gives 11.
			cursorIndex = lineStarts[cursorLine + 1] - 1;
		}
		KeepCursorInView();
		break;
	case K_INS:
		if (!readonly) {
			dc->overstrike = !dc->overstrike;
		}
		break;
	case K_DOWNARROW:
		// Ctrl scrolls the text by a line and leaves the cursor where it is, even out of view.
		if (ctrl) {
			scroller->SetValue(scroller->GetValue() + 1.0f);
		} else if (cursorLine >= 0 && cursorLine < numLines - 1) {
			// Adds the length of the current line, which keeps the column: with starts 0, 12 and
			// 30, index 5 becomes 17. If the next line is too short for that column the cursor
			// lands further on, and KeepCursorInView finds its line again.
			cursorIndex += lineStarts[cursorLine + 1] - lineStarts[cursorLine];
			KeepCursorInView();
		}
		break;
	case K_UPARROW:
		if (ctrl) {
			scroller->SetValue(scroller->GetValue() - 1.0f);
		} else if (cursorLine > 0 && cursorLine < numLines) {
			// Takes off the length of the line above, so 17 goes back to 5.
			cursorIndex += lineStarts[cursorLine - 1] - lineStarts[cursorLine];
			KeepCursorInView();
		}
		break;
	case K_ENTER:
	case K_KP_ENTER:
		return EnterCommand();
	case K_ESCAPE:
		RunEventScript(ON_ESC);
		return cmd.Text();
	default:
		break;
	}
	return result;
}
