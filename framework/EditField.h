#ifndef VORN3_FRAMEWORK_EDITFIELD_H
#define VORN3_FRAMEWORK_EDITFIELD_H

// The one-line text editor behind the terminal's input line.
class axEditField {
public:
	static constexpr int MAX_EDIT_LINE = 256;

	axEditField() { Clear(); }

	void Clear();
	void SetBuffer(const char *text);
	const char *GetBuffer() const { return buffer; }
	int GetCursor() const { return cursor; }
	void SetCursor(int position);
	void SetVisibleWidth(int width) { visibleWidth = width; }

	// Typed characters: printable ones are inserted (or overstrike), 8 and
	// 127 delete before the cursor, 1 and 5 jump to the start and the end.
	void CharEvent(int ch);
	// Cursor keys, Home, End, Del and Ins.
	void KeyDownEvent(int key);
	// Completes a command or variable name to the longest prefix its matches share.
	void AutoComplete();

private:
	int Length() const;

	int cursor;
	int firstShown;
	int visibleWidth;
	char buffer[MAX_EDIT_LINE];
};

#endif
