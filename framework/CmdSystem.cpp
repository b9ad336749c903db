// The command system: registering commands, completion, and the buffer of
// command text with its queued tokenised lines, run each frame.
#include "framework/CmdSystemLocal.h"

#include <cstring>

#include "framework/Common.h"
#include "framework/session/Session.h"

axCmdSystemLocal cmdSystemLocal;
axCmdSystem *cmdSystem = &cmdSystemLocal;

namespace {

// The line that stands in the buffer for a queued tokenised line. It begins
// with a zero byte, which text put into the buffer can never hold (it is
// taken as terminated text), so typed or file text cannot forge it. The
// newline in front ends any unterminated text appended before it, which
// would otherwise swallow the marker.
const char EXEC_TOKENIZED_LINE[] = "\n\0_execTokenized\n";
const int EXEC_TOKENIZED_LINE_LENGTH = sizeof(EXEC_TOKENIZED_LINE) - 1;
// The marker as the buffer run sees it: without the newlines.
const char *const EXEC_TOKENIZED = EXEC_TOKENIZED_LINE + 1;
const int EXEC_TOKENIZED_LENGTH = EXEC_TOKENIZED_LINE_LENGTH - 2;
// The line after an executed file's text, which ends its execution; the
// newline in front ends the file's last line.
const char EXEC_FILE_END_LINE[] = "\n\0_execFileEnd\n";
const int EXEC_FILE_END_LINE_LENGTH = sizeof(EXEC_FILE_END_LINE) - 1;
static_assert(EXEC_FILE_END_LINE_LENGTH < axCmdSystemLocal::EXEC_ROOM, "an executed file's end line takes part of its room");
const char *const EXEC_FILE_END = EXEC_FILE_END_LINE + 1;
const int EXEC_FILE_END_LENGTH = EXEC_FILE_END_LINE_LENGTH - 2;

} // namespace

axCmdSystemLocal::axCmdSystemLocal() : queuedArgs(16) {}

axCmdSystemLocal::~axCmdSystemLocal() {
	FreeCommands();
}

void axCmdSystemLocal::Init() {
	AddCommand("listCmds", ListAllCommands_f, CMD_FL_SYSTEM, "lists commands");
	AddCommand("listSystemCmds", ListSystemCommands_f, CMD_FL_SYSTEM, "lists system commands");
	AddCommand("listRendererCmds", ListRendererCommands_f, CMD_FL_SYSTEM, "lists renderer commands");
	AddCommand("listSoundCmds", ListSoundCommands_f, CMD_FL_SYSTEM, "lists sound commands");
	AddCommand("listGameCmds", ListGameCommands_f, CMD_FL_SYSTEM, "lists game commands");
	AddCommand("listToolCmds", ListToolCommands_f, CMD_FL_SYSTEM, "lists tool commands");
	AddCommand("exec", Exec_f, CMD_FL_SYSTEM, "executes a config file", CompleteConfigName);
	AddCommand("vstr", Vstr_f, CMD_FL_SYSTEM, "inserts the current value of a cvar as command text");
	AddCommand("echo", Echo_f, CMD_FL_SYSTEM, "prints text");
	AddCommand("parse", Parse_f, CMD_FL_SYSTEM, "prints tokenized string");
	AddCommand("wait", Wait_f, CMD_FL_SYSTEM, "delays remaining buffered commands one or more frames");
	completionKey = "*";
	textStart = 0;
	textLength = 0;
	waitFrames = 0;
	executingFiles.Clear();
}

void axCmdSystemLocal::FreeCommands() {
	while (commands) {
		commandEntry_t *cmd = commands;
		commands = cmd->next;
		delete cmd;
	}
}

void axCmdSystemLocal::Shutdown() {
	FreeCommands();
	completionKey.Empty();
	completionResults.Clear();
	queuedArgs.Clear();
	executingFiles.Clear();
	reloadArgs = axCmdArgs();
}

void axCmdSystemLocal::AddCommand(const char *cmdName, cmdFunction_t function, int32_t flags,
	const char *description, completionFunc_t argCompletion) {
	for (const commandEntry_t *cmd = commands; cmd; cmd = cmd->next) {
		if (cmd->name.Compare(cmdName) == 0) {
			if (cmd->function != function) {
				axLib::common->Printf("axCmdSystemLocal::AddCommand: %s already defined\n", cmdName);
			}
			return;
		}
	}
	commands = new commandEntry_t{commands, cmdName, function, argCompletion, flags, description};
}

void axCmdSystemLocal::RemoveCommand(const char *cmdName) {
	for (commandEntry_t **link = &commands; *link; link = &(*link)->next) {
		commandEntry_t *cmd = *link;
		if (cmd->name.Compare(cmdName) == 0) {
			*link = cmd->next;
			delete cmd;
			return;
		}
	}
}

void axCmdSystemLocal::RemoveFlaggedCommands(int32_t flags) {
	for (commandEntry_t **link = &commands; *link;) {
		commandEntry_t *cmd = *link;
		if (cmd->flags & flags) {
			*link = cmd->next;
			delete cmd;
		} else {
			link = &cmd->next;
		}
	}
}

void axCmdSystemLocal::CommandCompletion(argCompletionCallback_t callback) {
	for (const commandEntry_t *cmd = commands; cmd; cmd = cmd->next) {
		callback(cmd->name.Text());
	}
}

void axCmdSystemLocal::ArgCompletion(const char *cmdString, argCompletionCallback_t callback) {
	axCmdArgs args;
	args.TokenizeString(cmdString, false);
	for (const commandEntry_t *cmd = commands; cmd; cmd = cmd->next) {
		if (cmd->completion && cmd->name.CompareNoCase(args.Argv(0)) == 0) {
			cmd->completion(args, callback);
			return;
		}
	}
}

bool axCmdSystemLocal::InsertText(const char *text) {
	return InsertLines(text, "\n", 1);
}

bool axCmdSystemLocal::InsertLines(const char *text, const char *tail, int tailLength) {
	const int length = static_cast<int>(std::strlen(text));
	const int inserted = length + tailLength;
	if (inserted + textLength > MAX_CMD_BUFFER) {
		axLib::common->Printf("axCmdSystemLocal::InsertText: buffer overflow\n");
		return false;
	}
	// Into the room that run lines left in front when it is enough, else the
	// waiting text moves back once.
	if (textStart < inserted) {
		std::memmove(textBuffer + inserted, textBuffer + textStart, static_cast<size_t>(textLength));
		textStart = inserted;
	}
	textStart -= inserted;
	std::memcpy(textBuffer + textStart, text, static_cast<size_t>(length));
	std::memcpy(textBuffer + textStart + length, tail, static_cast<size_t>(tailLength));
	textLength += inserted;
	return true;
}

bool axCmdSystemLocal::InsertFileText(const char *fileName, const char *text) {
	if (!InsertLines(text, EXEC_FILE_END_LINE, EXEC_FILE_END_LINE_LENGTH)) {
		return false;
	}
	executingFiles.Append(fileName);
	return true;
}

bool axCmdSystemLocal::HasRoomForFile(int length) const {
	return length + EXEC_FILE_END_LINE_LENGTH + textLength <= MAX_CMD_BUFFER;
}

bool axCmdSystemLocal::IsExecuting(const char *fileName) const {
	for (int i = 0; i < executingFiles.Num(); i++) {
		if (!executingFiles[i].CompareNoCase(fileName)) {
			return true;
		}
	}
	return false;
}

bool axCmdSystemLocal::AppendText(const char *text) {
	return AppendBytes(text, static_cast<int>(std::strlen(text)));
}

bool axCmdSystemLocal::AppendBytes(const char *text, int length) {
	if (length + textLength > MAX_CMD_BUFFER - 1) {
		axLib::common->Printf("axCmdSystemLocal::AppendText: buffer overflow\n");
		return false;
	}
	if (textStart + textLength + length > MAX_CMD_BUFFER) {
		std::memmove(textBuffer, textBuffer + textStart, static_cast<size_t>(textLength));
		textStart = 0;
	}
	std::memcpy(textBuffer + textStart + textLength, text, static_cast<size_t>(length));
	textLength += length;
	return true;
}

void axCmdSystemLocal::BufferCommandText(axCmdExecMode exec, const char *text) {
	switch (exec) {
	case CMD_EXEC_NOW: {
		axCmdArgs args;
		args.TokenizeString(text, false);
		if (args.Argc() > 0) {
			ExecuteArgs(args);
		}
		break;
	}
	case CMD_EXEC_INSERT:
		InsertText(text);
		break;
	case CMD_EXEC_APPEND:
		AppendText(text);
		break;
	default:
		axLib::common->FatalError("axCmdSystemLocal::BufferCommandText: bad exec type");
	}
}

void axCmdSystemLocal::BufferCommandArgs(axCmdExecMode exec, const axCmdArgs &args) {
	switch (exec) {
	case CMD_EXEC_NOW:
		if (args.Argc() > 0) {
			ExecuteArgs(args);
		}
		break;
	case CMD_EXEC_APPEND:
		// Every marker line in the buffer has exactly one queued entry.
		if (AppendBytes(EXEC_TOKENIZED_LINE, EXEC_TOKENIZED_LINE_LENGTH)) {
			queuedArgs.Append(args);
		}
		break;
	default:
		axLib::common->FatalError("axCmdSystemLocal::BufferCommandArgs: bad exec type");
	}
}

void axCmdSystemLocal::ExecuteCommandBuffer() {
	axCmdArgs args;
	int executed = 0;
	while (textLength > 0) {
		if (waitFrames != 0) {
			waitFrames--;
			return;
		}
		// A command that appends itself again ("vstr" of its own variable)
		// never empties the buffer: the rest runs in later calls, so the
		// frame returns and later input still runs.
		if (executed == MAX_COMMANDS_PER_RUN) {
			axLib::common->Printf("axCmdSystemLocal::ExecuteCommandBuffer: more than %d commands, the rest waits\n",
				MAX_COMMANDS_PER_RUN);
			return;
		}
		// The line ends at a ';' outside double quotes, or at any line end.
		char *line = textBuffer + textStart;
		int quotes = 0;
		int end = 0;
		for (; end < textLength; end++) {
			const char c = line[end];
			if (c == '"') {
				quotes++;
			}
			if ((c == ';' && !(quotes & 1)) || c == '\n' || c == '\r') {
				break;
			}
		}
		const bool fileEnd = end == EXEC_FILE_END_LENGTH && std::memcmp(line, EXEC_FILE_END, EXEC_FILE_END_LENGTH) == 0;
		if (fileEnd) {
			args = axCmdArgs();
			if (executingFiles.Num() > 0) {
				executingFiles.RemoveIndex(executingFiles.Num() - 1);
			}
		} else if (end == EXEC_TOKENIZED_LENGTH && std::memcmp(line, EXEC_TOKENIZED, EXEC_TOKENIZED_LENGTH) == 0) {
			if (queuedArgs.Num() > 0) {
				args = queuedArgs[0];
				queuedArgs.RemoveIndex(0);
			} else {
				args = axCmdArgs();
			}
		} else if (textStart + end < MAX_CMD_BUFFER) {
			line[end] = '\0';
			args.TokenizeString(line, false);
		} else {
			// A last line without an end character that reaches the end of
			// the array is terminated in a copy.
			axStr copy;
			copy.Append(line, end);
			args.TokenizeString(copy.Text(), false);
		}
		// Lines are taken from the front without moving the rest.
		if (end < textLength) {
			end++;
		}
		textStart += end;
		textLength -= end;
		if (textLength == 0) {
			textStart = 0;
		}
		if (args.Argc() > 0) {
			executed++;
			ExecuteArgs(args);
		}
	}
}

void axCmdSystemLocal::ExecuteArgs(const axCmdArgs &args) {
	for (commandEntry_t **link = &commands; *link; link = &(*link)->next) {
		commandEntry_t *cmd = *link;
		if (cmd->name.CompareNoCase(args.Argv(0)) != 0) {
			continue;
		}
		*link = cmd->next;
		cmd->next = commands;
		commands = cmd;
		if ((cmd->flags & (CMD_FL_CHEAT | CMD_FL_TOOL)) && session && session->IsMultiplayer() &&
			!cvarSystem->GetCVarBool("net_allowCheats")) {
			axLib::common->Printf("Command '%s' not valid in multiplayer mode.\n", cmd->name.Text());
			return;
		}
		if (cmd->function) {
			cmd->function(args);
			return;
		}
		break;
	}
	if (cvarSystem->Command(args)) {
		return;
	}
	axLib::common->Printf("Unknown command '%s'\n", args.Argv(0));
}

void axCmdSystemLocal::SetupReloadEngine(const axCmdArgs &args) {
	AppendText("reloadEngine\n");
	reloadArgs = args;
}

bool axCmdSystemLocal::PostReloadEngine() {
	if (reloadArgs.Argc() == 0) {
		return false;
	}
	BufferCommandArgs(CMD_EXEC_APPEND, reloadArgs);
	reloadArgs = axCmdArgs();
	return true;
}

axStr axCmdSystem::QuotableText(const char *text) {
	axStr quotable;
	for (const char *c = text; *c; c++) {
		if (*c != '"' && *c != '\r' && *c != '\n') {
			quotable.Append(*c);
		}
	}
	return quotable;
}
