// axCmdArgs, a console command line split into words.
#ifndef VORN3_LIB_TEXT_CMDARGS_H
#define VORN3_LIB_TEXT_CMDARGS_H

// A console command line split into words: the command name is argument 0.
// Every word lives in one fixed buffer inside the object, so a copy needs no
// heap memory.
class axCmdArgs {
public:
	static constexpr int MAX_COMMAND_ARGS = 64;
	static constexpr int MAX_COMMAND_STRING = 2048;

	axCmdArgs() : argc(0) {}
	axCmdArgs(const char *text, bool keepAsStrings) : argc(0) { TokenizeString(text, keepAsStrings); }
	axCmdArgs(const axCmdArgs &other) : argc(0) { *this = other; }
	axCmdArgs &operator=(const axCmdArgs &other);

	// Replaces the contents with the words of the text. "$name" and "$ name"
	// become the console variable's text unless expandVariables is off, as
	// it must be for text that arrives from the network.
	void TokenizeString(const char *text, bool keepAsStrings, bool expandVariables = true);

	int Argc() const { return argc; }
	// The empty text outside 0 ... Argc() - 1.
	const char *Argv(int arg) const { return arg >= 0 && arg < argc ? argv[arg] : ""; }
	// Arguments start ... end joined by blanks, or each in double quotes with
	// its backslashes doubled; end below 0 or past the last means the last.
	// The text lives in one buffer shared by every call; arguments that no
	// longer fit in its 2048 bytes are left out.
	const char *Args(int start = 1, int end = -1, bool escapeArgs = false) const;
	// Adds one argument as it is; refused when 64 are held or it does not
	// fit in the buffer.
	void AppendArg(const char *text);

private:
	int argc;
	char *argv[MAX_COMMAND_ARGS];
	char tokenized[MAX_COMMAND_STRING];

	// Bytes of tokenized in use, terminators included.
	int Used() const;
};

#endif
