// The command system's own commands.
#include <cstdlib>
#include <cstring>

#include "framework/CmdSystemLocal.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/SafePath.h"

namespace {

// The longest "wait": a minute of frames at 60 a second.
constexpr int MAX_WAIT_FRAMES = 3600;

int CompareNames(const commandEntry_t *const *a, const commandEntry_t *const *b) {
	return (*a)->name.CompareNoCase((*b)->name.Text());
}

} // namespace

void axCmdSystemLocal::ListCommands(const axCmdArgs &args, int32_t flagMask) const {
	axStr match = args.Args(1, -1, false);
	match.Replace(" ", "");
	axList<const commandEntry_t *> selection;
	for (const commandEntry_t *cmd = commands; cmd; cmd = cmd->next) {
		if ((cmd->flags & flagMask) && (match.Length() == 0 || axStr::Filter(match.Text(), cmd->name.Text(), false))) {
			selection.Append(cmd);
		}
	}
	selection.Sort(CompareNames);
	for (int i = 0; i < selection.Num(); i++) {
		axLib::common->Printf("  %-21s %s\n", selection[i]->name.Text(), selection[i]->description.Text());
	}
	axLib::common->Printf("%i commands\n", selection.Num());
}

void axCmdSystemLocal::ListAllCommands_f(const axCmdArgs &args) {
	cmdSystemLocal.ListCommands(args, CMD_FL_ALL);
}

void axCmdSystemLocal::ListSystemCommands_f(const axCmdArgs &args) {
	cmdSystemLocal.ListCommands(args, CMD_FL_SYSTEM);
}

void axCmdSystemLocal::ListRendererCommands_f(const axCmdArgs &args) {
	cmdSystemLocal.ListCommands(args, CMD_FL_RENDERER);
}

void axCmdSystemLocal::ListSoundCommands_f(const axCmdArgs &args) {
	cmdSystemLocal.ListCommands(args, CMD_FL_SOUND);
}

void axCmdSystemLocal::ListGameCommands_f(const axCmdArgs &args) {
	cmdSystemLocal.ListCommands(args, CMD_FL_GAME);
}

void axCmdSystemLocal::ListToolCommands_f(const axCmdArgs &args) {
	cmdSystemLocal.ListCommands(args, CMD_FL_TOOL);
}

void axCmdSystemLocal::Exec_f(const axCmdArgs &args) {
	axCommon *common = axLib::common;
	if (args.Argc() != 2) {
		common->Printf("exec <filename> : execute a script file\n");
		return;
	}
	axStr fileName = args.Argv(1);
	fileName.DefaultFileExtension(".cfg");
	// The file system reads nothing out of the game's folders: say so
	// rather than let it look like a missing file.
	if (!IsSafeRelativePath(SkipLeadingSeparator(fileName.Text()))) {
		common->Printf("couldn't exec %s: it is outside the game's folders\n", args.Argv(1));
		return;
	}
	// A file that executes itself, directly or through others, would
	// refill the buffer for ever.
	if (cmdSystemLocal.IsExecuting(fileName.Text())) {
		common->Printf("couldn't exec %s: it is already being executed\n", args.Argv(1));
		return;
	}
	// Text the buffer cannot hold is not read at all.
	const int length = axLib::fileSystem->ReadFile(fileName.Text(), nullptr);
	if (!FitsCommandBuffer(length)) {
		common->Printf("couldn't exec %s: its %d bytes do not fit the command buffer\n", args.Argv(1), length);
		return;
	}
	void *buffer = nullptr;
	const int read = axLib::fileSystem->ReadFile(fileName.Text(), &buffer);
	if (!buffer) {
		common->Printf("couldn't exec %s\n", args.Argv(1));
		return;
	}
	// The buffer holds text: a NUL byte ends it there.
	const char *text = static_cast<const char *>(buffer);
	const int textLength = static_cast<int>(std::strlen(text));
	if (textLength < read) {
		common->Printf("exec %s: a NUL byte at %d ends its text; the %d bytes after it are not executed\n",
			args.Argv(1), textLength, read - textLength - 1);
	}
	if (!cmdSystemLocal.HasRoomForFile(textLength)) {
		common->Printf("couldn't exec %s: its %d bytes do not fit before the commands waiting\n", args.Argv(1),
			textLength);
		axLib::fileSystem->FreeFile(buffer);
		return;
	}
	common->Printf("execing %s\n", args.Argv(1));
	// In front of the buffer: the file runs before whatever followed the
	// exec line, and a file it executes runs completely first.
	cmdSystemLocal.InsertFileText(fileName.Text(), text);
	axLib::fileSystem->FreeFile(buffer);
}

void axCmdSystemLocal::Vstr_f(const axCmdArgs &args) {
	if (args.Argc() != 2) {
		axLib::common->Printf("vstr <variablename> : execute a variable command\n");
		return;
	}
	axStr text = cvarSystem->GetCVarString(args.Argv(1));
	text += '\n';
	cmdSystemLocal.AppendText(text.Text());
}

void axCmdSystemLocal::Echo_f(const axCmdArgs &args) {
	for (int i = 1; i < args.Argc(); i++) {
		axLib::common->Printf("%s ", args.Argv(i));
	}
	axLib::common->Printf("\n");
}

void axCmdSystemLocal::Parse_f(const axCmdArgs &args) {
	for (int i = 0; i < args.Argc(); i++) {
		axLib::common->Printf("%i: %s\n", i, args.Argv(i));
	}
}

void axCmdSystemLocal::Wait_f(const axCmdArgs &args) {
	// A count below zero would never count down to zero: it waits one frame.
	// Typed lines wait behind the count too, so a count of years would leave
	// the console deaf for good: it waits a minute of frames at most.
	const long frames = args.Argc() == 2 ? std::strtol(args.Argv(1), nullptr, 10) : 1;
	if (frames > MAX_WAIT_FRAMES) {
		axLib::common->Printf("wait: at most %d frames\n", MAX_WAIT_FRAMES);
	}
	cmdSystemLocal.waitFrames = frames < 0 ? 1 : frames > MAX_WAIT_FRAMES ? MAX_WAIT_FRAMES : static_cast<int>(frames);
}
