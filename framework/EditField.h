// The one-line text editor and its completion state.
#ifndef VORN3_FRAMEWORK_EDITFIELD_H
#define VORN3_FRAMEWORK_EDITFIELD_H

class axMaterial;

// Where a TAB completion stands: the typed prefix and the word being
// completed, the matches' shared prefix (or the match shown when cycling).
struct axCompletionState {
	static constexpr int MAX_TEXT = 256;

	bool cycling;
	// The text after it is the offered suffix; 0 means no completion.
	int prefixLength;
	// The command word, or for arguments the word, a blank and the arguments.
	char completedWord[MAX_TEXT];
	char matchText[MAX_TEXT];
	int matchTotal;
	int shownMatch;
	int searchIndex;
};

// The one-line text editor behind the console's command line and history
// and the terminal's input line. A plain value: the console copies whole
// fields when it browses its history.
class axEditField {
public:
	static constexpr int MAX_EDIT_LINE = 256;

	axEditField() : visibleWidth(MAX_EDIT_LINE - 1) { Clear(); }

	void Clear();
	// At most 255 characters, the cursor at their end.
	void SetBuffer(const char *text);
	const char *GetBuffer() const { return buffer; }
	int GetCursor() const { return cursor; }
	void SetCursor(int position);
	void SetVisibleWidth(int width) { visibleWidth = width; }
	int GetCompletionPrefixLength() const { return completion.prefixLength; }
	// Cuts an offered completion suffix off and forgets the completion.
	void DropCompletion();

	// Typed characters: printable ones insert (or overstrike); backspace,
	// ^A, ^E, ^C and ^V edit.
	void CharEvent(int ch);
	// Cursor and word movement, deletion, the kill ring on the clipboard,
	// insert/overstrike.
	void KeyDownEvent(int key);
	void PasteClipboard();
	// TAB: completes commands, variables and arguments, listing the matches;
	// TAB again cycles through them.
	void AutoComplete();

	// The visible slice in small characters, with a blinking cursor.
	void Draw(int x, int y, int width, bool showCursor, const axMaterial *material);

private:
	int Length() const;
	void ClearCompletion();
	// Removes [from, to), handing the text to the clipboard.
	void Cut(int from, int to);
	void ScrollToCursor();
	int WordEndRight(int position) const;
	int WordStartLeft(int position) const;

	int cursor;
	int firstShown;
	int visibleWidth;
	char buffer[MAX_EDIT_LINE];
	axCompletionState completion;
};

#endif
