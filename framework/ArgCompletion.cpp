// Argument completion: file names below a folder, declaration names, and the
// standard value completions.
#include <cstdarg>

#include "framework/CmdSystemLocal.h"
#include "framework/filesystem/FileSystem.h"

namespace {

// Adds one candidate line per listed entry, its name stripped as the caller asked.
void AddListedNames(axStrList &results, const axCmdArgs &args, const char *directory, const char *extension,
	const char *folder, bool stripFolder, const char *suffix) {
	axFileListing *names = axLib::fileSystem->ListFiles(directory, extension, true, true);
	if (!names) {
		return;
	}
	for (int i = 0; i < names->GetNumFiles(); i++) {
		axStr name = names->GetFile(i);
		if (stripFolder) {
			name.StripLeadingText(folder);
			name.StripTrailingText(folder);
		} else {
			name.StripLeading('/');
			name.StripTrailing('/');
		}
		// Each candidate is a whole command line with the command's word in front, so for the
		// command "exec" the name "base.cfg" is offered as "exec base.cfg".
		axStr line = args.Argv(0);
		line += ' ';
		line += name;
		line += suffix;
		results.Append(line);
	}
	axLib::fileSystem->FreeFileList(names);
}

} // namespace

const char *axCmdSystem::FirstWord(const axCmdArgs &args) {
	return args.Argv(0);
}

void axCmdSystem::CompleteBoolean(const axCmdArgs &args, argCompletionCallback_t callback) {
	callback(axStr::FormatRotating("%s 0", args.Argv(0)));
	callback(axStr::FormatRotating("%s 1", args.Argv(0)));
}

void axCmdSystem::CompleteConfigName(const axCmdArgs &args, argCompletionCallback_t callback) {
	// The closing null is required: the callee reads extensions until it meets one.
	cmdSystem->ArgCompletionFolderExtension(args, callback, "/", true, ".cfg", nullptr);
}

// Answers from a cached listing, which is rebuilt when the command or its first argument differs,
// ignoring case, from the cached key. A file added meanwhile shows up after either changes.
void axCmdSystemLocal::ArgCompletionFolderExtension(const axCmdArgs &args, argCompletionCallback_t callback,
	const char *folder, bool stripFolder, const char *extension, ...) {
	axStr key = args.Argv(0);
	key += ' ';
	key += args.Argv(1);
	if (key.CompareNoCase(completionKey.Text()) != 0 && axLib::fileSystem) {
		completionKey = key;
		completionResults.Clear();

		axStr directory;
		axStr(args.Argv(1)).ExtractFilePath(directory);
		// With stripFolder the candidates lack the folder, so the typed path lacks it too and it
		// is put back in front. Without it, a typed path is taken as complete and just an empty
		// one gets the folder.
		if (stripFolder || directory.Length() == 0) {
			directory.Insert(folder, 0);
		}
		directory.StripTrailing('/');

		// Entries listed under "/" come first and get a closing slash, so completion can go on
		// below them.
		AddListedNames(completionResults, args, directory.Text(), "/", folder, stripFolder, "/");
		va_list more;
		va_start(more, extension);
		for (const char *ext = extension; ext; ext = va_arg(more, const char *)) {
			AddListedNames(completionResults, args, directory.Text(), ext, folder, stripFolder, "");
		}
		va_end(more);
	}
	// Outside the condition, so a repeated key replays the cached lines to the callback.
	for (int i = 0; i < completionResults.Num(); i++) {
		callback(completionResults[i].Text());
	}
}

void axCmdSystemLocal::ArgCompletionDeclName(const axCmdArgs &args, argCompletionCallback_t callback,
	axDeclType type) {
	// Before the manager starts no type is registered.
	if (!declManager || type >= declManager->GetNumDeclTypes()) {
		return;
	}
	const int count = declManager->GetNumDecls(type);
	for (int i = 0; i < count; i++) {
		const axDecl *decl = declManager->DeclByIndex(type, i, false);
		if (decl) {
			callback(axStr::FormatRotating("%s %s", args.Argv(0), decl->GetName()));
		}
	}
}
