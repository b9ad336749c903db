// The terminal's line editor and history, and the line reader that never drops a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/KeyInput.h"
#include "platform/Terminal.h"

namespace {

// A terminal fed from a string of bytes, keeping what is written to it.
class axScriptedTerminal : public axTerminalIO {
public:
	// False stands for a terminal with no byte waiting. A sequence that ends with the string
	// therefore reaches the editor as one that was cut short, which the lone escape case uses.
	bool ReadByte(unsigned char &c) override {
		if (position >= input.size()) {
			return false;
		}
		c = static_cast<unsigned char>(input[position++]);
		return true;
	}
	void Write(const char *text, int length) override { output.append(text, length); }

	// Types the bytes and collects every finished line.
	std::vector<std::string> Type(axTerminalEditor &editor, const std::string &bytes) {
		input = bytes;
		position = 0;
		std::vector<std::string> lines;
		// One ReadInput call may stop at a finished line with bytes still left, so it is called
		// until the input is used up. Text without a newline yields no line here and stays in the
		// editor for the next call of Type.
		while (position < input.size()) {
			if (const char *line = editor.ReadInput()) {
				lines.push_back(line);
			}
		}
		return lines;
	}

	std::string input;
	size_t position = 0;
	std::string output;
};

const std::string up = "\033[A";
const std::string down = "\033[B";
const std::string left = "\033[D";

}

TEST(TerminalEditor, EditsTheLineWithCursorKeys) {
	axScriptedTerminal terminal;
	axTerminalEditor editor(terminal);
	// In the first case the cursor steps back before the c, so X lands between b and c. Byte 0x01
	// goes to the start of the line, "[3~" deletes under the cursor and 0x7f deletes before it.
	// The last two cases send two different encodings of the home and end keys and expect the same
	// result: c at the front, d at the end.
	const struct {
		std::string keys;
		std::string line;
	} cases[] = {
		{"abc" + left + "X\n", "abXc"},
		{"abc\x01Z\n", "Zabc"},
		{"ab" + left + left + "\033[3~\n", "b"},
		{"abc\x7f\x7f\n", "a"},
		{"ab\033[1~c\033[4~d\n", "cabd"},
		{"ab\033OHc\033OFd\n", "cabd"},
	};
	for (const auto &c : cases) {
		const std::vector<std::string> lines = terminal.Type(editor, c.keys);
		ASSERT_EQ(lines.size(), 1u) << c.line;
		EXPECT_EQ(lines[0], c.line);
	}
	// The mode is set on the class and not on this editor, so it would carry over into later
	// tests.
	axKeyInput::SetOverstrikeMode(false);
}

TEST(TerminalEditor, BrowsesTheHistoryBothWays) {
	axScriptedTerminal terminal;
	axTerminalEditor editor(terminal);
	// "live" has no newline, so it is the line being typed and not yet part of the history.
	terminal.Type(editor, "one\ntwo\nthree\nlive");

	terminal.Type(editor, up);
	EXPECT_STREQ(editor.Line().GetBuffer(), "three");
	// The history is a ring with the live line in it: from "three" the steps are "two", "one" and
	// "live". One step down from there comes round to the oldest line, "one".
	terminal.Type(editor, up + up + up);
	EXPECT_STREQ(editor.Line().GetBuffer(), "live");
	terminal.Type(editor, down);
	EXPECT_STREQ(editor.Line().GetBuffer(), "one");
}

TEST(TerminalEditor, KeepsTheNewestSixtyFourLines) {
	axScriptedTerminal terminal;
	axTerminalEditor editor(terminal);
	for (int i = 1; i <= 70; i++) {
		terminal.Type(editor, "line" + std::to_string(i) + "\n");
	}
	// Of 70 lines the last 64 remain, 7 to 70. The first step up shows line70, so the 64th shows
	// line7.
	for (int i = 0; i < 64; i++) {
		terminal.Type(editor, up);
	}
	EXPECT_STREQ(editor.Line().GetBuffer(), "line7");
}

TEST(TerminalEditor, DropsUnknownSequencesWithWhatFollows) {
	axScriptedTerminal terminal;
	axTerminalEditor editor(terminal);
	// The messages list the dropped bytes in decimal: 27 is the escape, 91 the "[". The "[3x" case
	// expects no space before the newline, unlike the others, and the text must match exactly.
	const struct {
		std::string keys;
		std::string message;
	} cases[] = {
		{"\033[5~", "dropping sequence: '27' '91' '53' '126' \n"},
		{"\033", "dropping sequence: '27' \n"},
		{"\033x", "dropping sequence: '27' '120' \n"},
		{"\033[3x", "dropping sequence: '27' '91' '51' '120'\n"},
		{"\033[2x", "dropping sequence: '27' '91' '50' '120' \n"},
		{"\x02zz", "dropping sequence: '2' '122' '122' \n"},
	};
	for (const auto &c : cases) {
		terminal.output.clear();
		EXPECT_TRUE(terminal.Type(editor, c.keys).empty());
		EXPECT_NE(terminal.output.find(c.message), std::string::npos) << terminal.output;
		EXPECT_STREQ(editor.Line().GetBuffer(), "");
	}
}

TEST(TerminalEditor, HidingNestsAndRedrawsTheLineWithItsCursor) {
	axScriptedTerminal terminal;
	axTerminalEditor editor(terminal);
	terminal.Type(editor, "abc" + left);
	terminal.output.clear();
	editor.Hide();
	editor.Hide();
	// The cursor stands on the c, so hiding first steps right past it and then rubs out three
	// characters, each with back, space, back. The second Hide must add nothing to this.
	EXPECT_EQ(terminal.output, "\033[C\b \b\b \b\b \b");
	editor.Show();
	terminal.output.clear();
	// Two calls of Hide need two of Show. The second one writes the line again and steps back once
	// to put the cursor on the c.
	editor.Show();
	EXPECT_EQ(terminal.output, "abc\b");
}

TEST(LineReader, NeverDropsOrBreaksALine) {
	// The explicit lengths keep the zero bytes in the strings: "echo a", the zero, "b" and a
	// newline are 9 bytes, "echo after" with its newline 11, together 20. The three reads of 40000
	// bytes and the "w" form a single line of 120001 characters, which must vanish without harming
	// the "a" behind it.
	const struct {
		std::vector<std::string> reads;
		std::vector<std::string> lines;
	} cases[] = {
		{{"echo a\necho b\n"}, {"echo a", "echo b"}},
		{{"ec", "ho a\nech", "o b\n"}, {"echo a", "echo b"}},
		{{"quit"}, {"quit"}},
		{{"a\n", "b"}, {"a", "b"}},
		{{std::string(600, 'x') + "\n"}, {std::string(600, 'x')}},
		{{"\n\nz\n"}, {"", "", "z"}},
		// A zero byte ends its line's text; the next line is whole.
		{{std::string("echo a\0b\necho after\n", 20)}, {"echo a", "echo after"}},
		{{std::string("\0\0", 2), "\nz"}, {"", "z"}},
		// A line the command buffer cannot take is dropped, whole or in parts.
		{{std::string(axLineReader::MAX_LINE, 'x') + "\nz\n"}, {std::string(axLineReader::MAX_LINE, 'x'), "z"}},
		{{std::string(axLineReader::MAX_LINE + 1, 'x') + "\nz\n"}, {"z"}},
		{{std::string(40000, 'x'), std::string(40000, 'y'), std::string(40000, 'z'), "w\na\n", "b"}, {"a", "b"}},
		{{"a\n" + std::string(axLineReader::MAX_LINE + 5, 'x')}, {"a"}},
	};
	for (const auto &c : cases) {
		axLineReader reader;
		std::vector<std::string> lines;
		for (const std::string &read : c.reads) {
			reader.Feed(read.data(), static_cast<int>(read.size()));
			// One read may finish several lines or none, so the reader is emptied after each Feed.
			while (const char *line = reader.NextLine()) {
				lines.push_back(line);
			}
		}
		// An empty Feed marks the end of the input. It brings out a last line without a newline,
		// such as "quit".
		reader.Feed(nullptr, 0);
		while (const char *line = reader.NextLine()) {
			lines.push_back(line);
		}
		EXPECT_EQ(lines, c.lines);
	}
}
