// The file system's console commands: dir, dirtree, path, touchFile, touchFileList.
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "framework/session/Session.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/Parser.h"

namespace {

// Lists one directory ("dir") or its whole tree ("dirtree").
void ListDirectory(const axCmdArgs &args, bool tree) {
	// The command name counts as an argument, so 2 means a directory alone and 3 a directory with
	// an extension.
	if (args.Argc() < 2 || args.Argc() > 3) {
		common->Printf(tree ? "usage: dirtree <directory> [extension]\n" : "usage: dir <directory> [extension]\n");
		return;
	}
	const char *extension = args.Argc() == 3 ? args.Argv(2) : "";
	// Only a warning: the listing goes on with the text as typed. "/" gets the warning too, yet it
	// lists directories.
	if (extension[0] && extension[0] != '.') {
		common->Warning("extension should have a leading dot");
	}
	axStr directory = args.Argv(1);
	// Backslashes are turned first, so that a trailing one is stripped as well: "maps\" becomes
	// "maps/" and then "maps".
	directory.BackSlashesToSlashes();
	directory.StripTrailing('/');
	common->Printf(tree ? "Listing of %s/*%s /s\n" : "Listing of %s/*%s\n", directory.Text(), extension);
	common->Printf("---------------\n");
	// Neither listing is sorted. "dir" gets bare names, while "dirtree" gets paths from the game
	// root, since names alone would not tell the folders apart.
	axFileListing *listing = tree ? fileSystemLocal.ListFilesTree(directory.Text(), extension, false, nullptr)
								  : fileSystemLocal.ListFiles(directory.Text(), extension, false, false, nullptr);
	for (int i = 0; i < listing->GetNumFiles(); i++) {
		common->Printf("%s\n", listing->GetFile(i));
	}
	common->Printf("%d files\n", listing->GetNumFiles());
	// The listing belongs to the caller, and an unusable directory still gives an empty one to
	// free.
	fileSystemLocal.FreeFileList(listing);
}

void Dir_f(const axCmdArgs &args) {
	ListDirectory(args, false);
}

void DirTree_f(const axCmdArgs &args) {
	ListDirectory(args, true);
}

void Path_f(const axCmdArgs &) {
	fileSystemLocal.PrintSearchPaths();
}

// Opens and closes the file, which marks the pak it comes from as referenced.
void TouchFile(const char *relativePath) {
	// Looks in loose directories and paks alike. A file that is not found is passed over without a
	// message.
	if (axFile *file = fileSystemLocal.OpenFileReadFlags(relativePath, SEARCH_DIRS | SEARCH_PAKS, nullptr, true,
			nullptr)) {
		fileSystemLocal.CloseFile(file);
	}
}

void TouchFile_f(const axCmdArgs &args) {
	if (args.Argc() != 2) {
		common->Printf("Usage: touchFile <file>\n");
		return;
	}
	TouchFile(args.Argv(1));
}

void TouchFileList_f(const axCmdArgs &args) {
	// An empty name names no list: reading it would end the program.
	if (args.Argc() != 2 || !args.Argv(1)[0]) {
		common->Printf("Usage: touchFileList <filename>\n");
		return;
	}
	void *buffer = nullptr;
	// A negative length means the list was not read; without a buffer there is nothing to parse or
	// to free.
	if (fileSystemLocal.ReadFile(args.Argv(1), &buffer, nullptr) < 0 || !buffer) {
		return;
	}
	const char *text = static_cast<const char *>(buffer);
	axParser src(LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_LONG_LITERALS | LEXER_BACKSLASH_JOIN);
	// The length is measured up to the first zero byte, so the parser sees nothing of the list
	// beyond one.
	src.loadMemory(text, static_cast<int>(axStr(text).Length()), args.Argv(1));
	if (src.IsLoaded()) {
		axToken token;
		// Each token is taken as one file name, whether it is quoted or not.
		while (src.ReadToken(&token)) {
			common->Printf("%s\n", token.Text());
			// The screen is redrawn before the file is opened, so the name just printed shows
			// while a slow file is being read. The commands may also run without a session.
			if (session) {
				session->UpdateScreen(true);
			}
			TouchFile(token.Text());
		}
	}
	// Outside the IsLoaded test, so the buffer is freed even when the parser did not take the
	// text.
	fileSystemLocal.FreeFile(buffer);
}

void CompleteDirectory(const axCmdArgs &args, argCompletionCallback_t callback) {
	// The "/" extension asks for directories instead of files, as it does in the listing
	// functions.
	cmdSystem->ArgCompletionFolderExtension(args, callback, "/", true, "", nullptr);
}

}

void axFileSystemLocal::AddCommands() {
	cmdSystem->AddCommand("dir", Dir_f, CMD_FL_SYSTEM, "lists a folder", CompleteDirectory);
	cmdSystem->AddCommand("dirtree", DirTree_f, CMD_FL_SYSTEM, "lists a folder with subfolders");
	cmdSystem->AddCommand("path", Path_f, CMD_FL_SYSTEM, "lists search paths");
	cmdSystem->AddCommand("touchFile", TouchFile_f, CMD_FL_SYSTEM, "touches a file");
	cmdSystem->AddCommand("touchFileList", TouchFileList_f, CMD_FL_SYSTEM, "touches a list of files");
}

void axFileSystemLocal::RemoveCommands() {
	// Must name each command that AddCommands registers; one left out would stay callable after
	// the file system has removed the rest.
	for (const char *name : {"path", "dir", "dirtree", "touchFile", "touchFileList"}) {
		cmdSystem->RemoveCommand(name);
	}
}

void axFileSystemLocal::PrintSearchPaths() {
	const bool developer = cvarSystem->GetCVarBool("developer");
	common->Printf("Current search path:\n");
	for (searchLink_t *link = searchPaths; link; link = link->next) {
		// A link holds either a directory or a pak. Directories are done here, so the code below
		// may use link->pak without a test, and the pure list is not mentioned for them.
		if (link->dir) {
			common->Printf("%s/%s\n", link->dir->path.Text(), link->dir->gamedir.Text());
			continue;
		}
		const pakArchive_t *pak = link->pak;
		if (developer) {
			axStr line;
			axStr::Format(line, "%s (%i files - 0x%x %s", pak->pakFilename.Text(), pak->fileCount, pak->checksum,
				pak->referenced ? "referenced" : "not referenced");
			line += pak->addon ? " - addon)\n" : ")\n";
			// Printed through "%s", because a percent sign in a pak's file name would otherwise be
			// read as a format.
			common->Printf("%s", line.Text());
		} else {
			common->Printf("%s (%i files)\n", pak->pakFilename.Text(), pak->fileCount);
		}
		// An empty serverPaks means no pure list is in force, and then neither line is printed.
		if (serverPaks.Num()) {
			common->Printf(serverPaks.FindIndex(link->pak) >= 0 ? "    on the pure list\n"
																: "    not on the pure list\n");
		}
	}
	common->Printf("game DLL: 0x%x in pak: 0x%x\n", gameCodeChecksum, gameCodePakChecksum);
	for (int i = 0; i < MAX_GAME_OS; i++) {
		// Zero marks a system for which no pak was found by ReadBinaryConfChecksums.
		if (gameCodePakByOS[i]) {
			common->Printf("OS %d - pak 0x%x\n", i, gameCodePakByOS[i]);
		}
	}
	common->Printf("Addon pk4s:\n");
	// SortAddonPaks moves only paks to this chain, so link->pak needs no test here.
	for (searchLink_t *link = addonPaks; link; link = link->next) {
		if (developer) {
			common->Printf("%s (%i files - 0x%x)\n", link->pak->pakFilename.Text(), link->pak->fileCount,
				link->pak->checksum);
		} else {
			common->Printf("%s (%i files)\n", link->pak->pakFilename.Text(), link->pak->fileCount);
		}
	}
}
