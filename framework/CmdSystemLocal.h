// The command system's one implementation.
#ifndef VORN3_FRAMEWORK_CMDSYSTEMLOCAL_H
#define VORN3_FRAMEWORK_CMDSYSTEMLOCAL_H

#include "framework/CmdSystem.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"

struct commandEntry_t {
	commandEntry_t *next;
	axStr name;
	cmdFunction_t function;
	completionFunc_t completion;
	int32_t flags;
	axStr description;
};

// The command registry, most recently used first, and the buffer of waiting
// command text.
class axCmdSystemLocal : public axCmdSystem {
public:
	static constexpr int MAX_CMD_BUFFER = 0x10000;
	// What an executed file leaves of the buffer: the line that ends its
	// text, and the text waiting behind it (at the start, the 33 bytes of
	// the lines after vorn3.cfg).
	static constexpr int EXEC_ROOM = 64;
	// Whether exec takes a file of this many bytes: the one bound of the
	// files the program writes for exec to read back, so that what it
	// writes it can always execute at the next start.
	static bool FitsCommandBuffer(int length) { return length <= MAX_CMD_BUFFER - EXEC_ROOM; }
	// One run of the buffer executes at most this many commands: more than a
	// full buffer holds.
	static constexpr int MAX_COMMANDS_PER_RUN = 0x10000;

	axCmdSystemLocal();
	~axCmdSystemLocal() override;

	void Init() override;
	void Shutdown() override;

	void AddCommand(const char *cmdName, cmdFunction_t function, int32_t flags, const char *description,
		completionFunc_t argCompletion = nullptr) override;
	void RemoveCommand(const char *cmdName) override;
	void RemoveFlaggedCommands(int32_t flags) override;

	void CommandCompletion(argCompletionCallback_t callback) override;
	void ArgCompletion(const char *cmdString, argCompletionCallback_t callback) override;

	void BufferCommandText(axCmdExecMode exec, const char *text) override;
	void ExecuteCommandBuffer() override;
	bool HasWaitingText() const override { return textLength > 0; }

	void ArgCompletionFolderExtension(const axCmdArgs &args, argCompletionCallback_t callback, const char *folder,
		bool stripFolder, const char *extension, ...) override;
	void ArgCompletionDeclName(const axCmdArgs &args, argCompletionCallback_t callback, axDeclType type) override;

	void BufferCommandArgs(axCmdExecMode exec, const axCmdArgs &args) override;

	void SetupReloadEngine(const axCmdArgs &args) override;
	bool PostReloadEngine() override;

	// Handlers of the built-in commands.
	static void ListAllCommands_f(const axCmdArgs &args);
	static void ListSystemCommands_f(const axCmdArgs &args);
	static void ListRendererCommands_f(const axCmdArgs &args);
	static void ListSoundCommands_f(const axCmdArgs &args);
	static void ListGameCommands_f(const axCmdArgs &args);
	static void ListToolCommands_f(const axCmdArgs &args);
	static void Exec_f(const axCmdArgs &args);
	static void Vstr_f(const axCmdArgs &args);
	static void Echo_f(const axCmdArgs &args);
	static void Parse_f(const axCmdArgs &args);
	static void Wait_f(const axCmdArgs &args);

private:
	commandEntry_t *commands = nullptr;
	int32_t waitFrames = 0;
	// The waiting text is textLength bytes from textStart on.
	int32_t textStart = 0;
	int32_t textLength = 0;
	char textBuffer[MAX_CMD_BUFFER];
	axStr completionKey;
	axStrList completionResults;
	axList<axCmdArgs> queuedArgs;
	axCmdArgs reloadArgs;
	// The files whose text is in the buffer, innermost last; each one's
	// text ends with a marker line that takes it off.
	axStrList executingFiles;

	void ExecuteArgs(const axCmdArgs &args);
	// Both print their overflow message and leave the buffer as it was when
	// the text does not fit.
	bool InsertText(const char *text);
	// The text and then the tail bytes, in front of the waiting text.
	bool InsertLines(const char *text, const char *tail, int tailLength);
	// A file's text in front of the waiting text, executing until its end.
	bool InsertFileText(const char *fileName, const char *text);
	bool IsExecuting(const char *fileName) const;
	// Whether the file's text of this many bytes fits in front of what waits.
	bool HasRoomForFile(int length) const;
	bool AppendText(const char *text);
	bool AppendBytes(const char *text, int length);
	void ListCommands(const axCmdArgs &args, int32_t flagMask) const;
	void FreeCommands();
};

extern axCmdSystemLocal cmdSystemLocal;

#endif
