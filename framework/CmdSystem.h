// Console commands: their flags, the buffer modes and the command system's
// interface.
#ifndef VORN3_FRAMEWORK_CMDSYSTEM_H
#define VORN3_FRAMEWORK_CMDSYSTEM_H

#include <cstdint>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "lib/core/Str.h"

// Owners and restrictions of a console command.
enum axCmdFlags : int32_t {
	CMD_FL_ALL = -1,
	// Refused in a network game unless "net_allowCheats" is set.
	CMD_FL_CHEAT = 0x1,
	CMD_FL_SYSTEM = 0x2,
	CMD_FL_RENDERER = 0x4,
	CMD_FL_SOUND = 0x8,
	// Removed together when the game shuts down.
	CMD_FL_GAME = 0x10,
	// Refused in a network game like cheats.
	CMD_FL_TOOL = 0x20,
};

// Where BufferCommandText and BufferCommandArgs put their text.
enum axCmdExecMode {
	CMD_EXEC_NOW = 0,
	CMD_EXEC_INSERT = 1,
	CMD_EXEC_APPEND = 2,
};

typedef void (*cmdFunction_t)(const axCmdArgs &args);

// The console commands and the buffer of command text waiting to run.
class axCmdSystem {
public:
	virtual ~axCmdSystem() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;

	// A second registration of a name keeps the first.
	virtual void AddCommand(const char *cmdName, cmdFunction_t function, int32_t flags, const char *description,
		completionFunc_t argCompletion = nullptr) = 0;
	// Removes the command of exactly this name (case-sensitive).
	virtual void RemoveCommand(const char *cmdName) = 0;
	virtual void RemoveFlaggedCommands(int32_t flags) = 0;

	// Every command's name, most recently used first.
	virtual void CommandCompletion(argCompletionCallback_t callback) = 0;
	// The argument completions of the command that the line names.
	virtual void ArgCompletion(const char *cmdString, argCompletionCallback_t callback) = 0;

	// Runs the text now (as one line), or puts it in front of or after the
	// waiting text.
	virtual void BufferCommandText(axCmdExecMode exec, const char *text) = 0;
	// Runs waiting lines until the buffer is empty or a "wait" defers the rest.
	virtual void ExecuteCommandBuffer() = 0;
	// Whether lines wait in the buffer, a "wait" holding them or not.
	virtual bool HasWaitingText() const = 0;

	// Completion of a file name below the folder with one of the extensions;
	// the list of extensions ends with a null.
	virtual void ArgCompletionFolderExtension(const axCmdArgs &args, argCompletionCallback_t callback,
		const char *folder, bool stripFolder, const char *extension, ...) = 0;
	virtual void ArgCompletionDeclName(const axCmdArgs &args, argCompletionCallback_t callback, axDeclType type) = 0;

	// Runs an already tokenised line now, or queues it after the waiting text.
	virtual void BufferCommandArgs(axCmdExecMode exec, const axCmdArgs &args) = 0;

	// Queues "reloadEngine" and keeps the line to replay once the engine is up again.
	virtual void SetupReloadEngine(const axCmdArgs &args) = 0;
	// Queues the kept line; false when none was kept.
	virtual bool PostReloadEngine() = 0;

	// The text as it can stand between double quotes in a command line that
	// is read back: double quotes, carriage returns and line feeds, which
	// would end the argument or the line, are dropped.
	static axStr QuotableText(const char *text);

	// Standard completions that variables and commands attach.
	static void CompleteBoolean(const axCmdArgs &args, argCompletionCallback_t callback);
	template <int min, int max>
	static void CompleteIntegerRange(const axCmdArgs &args, argCompletionCallback_t callback) {
		const char *word = FirstWord(args);
		for (int i = min; i <= max; i++) {
			callback(axStr::FormatRotating("%s %d", word, i));
		}
	}
	template <const char **strings>
	static void CompleteStringList(const axCmdArgs &args, argCompletionCallback_t callback) {
		const char *word = FirstWord(args);
		for (int i = 0; strings[i]; i++) {
			callback(axStr::FormatRotating("%s %s", word, strings[i]));
		}
	}
	static void CompleteConfigName(const axCmdArgs &args, argCompletionCallback_t callback);
	template <axDeclType type>
	static void CompleteDeclName(const axCmdArgs &args, argCompletionCallback_t callback);

private:
	// Argument 0, or the empty text for a line without words.
	static const char *FirstWord(const axCmdArgs &args);
};

extern axCmdSystem *cmdSystem;

template <axDeclType type>
void axCmdSystem::CompleteDeclName(const axCmdArgs &args, argCompletionCallback_t callback) {
	cmdSystem->ArgCompletionDeclName(args, callback, type);
}

#endif
