#include "framework/EditField.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/KeyInput.h"
#include "lib/core/Str.h"

void axEditField::Clear() {
	buffer[0] = '\0';
	cursor = 0;
	firstShown = 0;
	visibleWidth = MAX_EDIT_LINE - 1;
}

int axEditField::Length() const {
	return static_cast<int>(std::strlen(buffer));
}

void axEditField::SetBuffer(const char *text) {
	const int width = visibleWidth;
	Clear();
	visibleWidth = width;
	axStr::Copynz(buffer, text, sizeof(buffer));
	cursor = Length();
}

void axEditField::SetCursor(int position) {
	cursor = position < 0 ? 0 : position > Length() ? Length() : position;
	if (cursor < firstShown) {
		firstShown = cursor;
	}
}

void axEditField::CharEvent(int ch) {
	const int length = Length();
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
		if (cursor == MAX_EDIT_LINE - 1) {
			return;
		}
		buffer[cursor] = static_cast<char>(ch);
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
	if (cursor >= visibleWidth) {
		firstShown++;
	}
}

void axEditField::KeyDownEvent(int key) {
	const int length = Length();
	switch (key) {
	case K_DEL:
		if (cursor < length) {
			std::memmove(buffer + cursor, buffer + cursor + 1, length - cursor);
		}
		break;
	case K_RIGHTARROW:
		if (cursor < length) {
			cursor++;
		}
		if (cursor >= firstShown + visibleWidth) {
			firstShown = cursor - visibleWidth + 1;
		}
		break;
	case K_LEFTARROW:
		if (cursor > 0) {
			cursor--;
		}
		if (cursor < firstShown) {
			firstShown = cursor;
		}
		break;
	case K_HOME:
		cursor = 0;
		firstShown = 0;
		break;
	case K_END:
		cursor = length;
		if (cursor >= firstShown + visibleWidth) {
			firstShown = cursor - visibleWidth + 1;
		}
		break;
	case K_INS:
		axKeyInput::SetOverstrikeMode(!axKeyInput::OverstrikeMode());
		break;
	default:
		break;
	}
}

namespace {

// The state of one completion search, shared with its callback.
struct axCompletionSearch {
	axStr word;
	axStr match;
	int count;
};
axCompletionSearch completion;

void FindMatches(const char *name) {
	if (axStr::CompareNoCaseN(name, completion.word.Text(), completion.word.Length()) != 0) {
		return;
	}
	if (completion.count++ == 0) {
		completion.match = name;
		return;
	}
	int shared = 0;
	while (completion.match[shared] && name[shared] &&
		   axStr::CompareNoCaseN(completion.match.Text() + shared, name + shared, 1) == 0) {
		shared++;
	}
	completion.match.CapLength(shared);
}

}

void axEditField::AutoComplete() {
	// Only a first word without arguments is completed.
	if (!buffer[0] || std::strchr(buffer, ' ')) {
		return;
	}
	completion.word = buffer;
	completion.match.Empty();
	completion.count = 0;
	cmdSystem->CommandCompletion(FindMatches);
	cvarSystem->CommandCompletion(FindMatches);
	if (completion.count == 0) {
		return;
	}
	if (completion.count == 1) {
		completion.match += " ";
	}
	SetBuffer(completion.match.Text());
}
