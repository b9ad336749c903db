// Reading "export" sections of ".def" files and handing each conversion to
// the import library, reporting but never stopping on a broken line.
#include "game/anim/ModelExport.h"

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "lib/core/SafePath.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/Lexer.h"
#include "lib/text/Parser.h"
#include "lib/text/Token.h"
#include "platform/Sys.h"

namespace {

// Export declarations: path characters in names, strings not joined,
// literals of several characters, backslashes joining lines. A broken file
// is reported and read on: an export run never stops the game.
constexpr int EXPORT_LEXER_FLAGS =
	LEXER_NO_STRING_JOIN | LEXER_PATH_NAMES | LEXER_LONG_LITERALS | LEXER_BACKSLASH_JOIN | LEXER_ERRORS_AS_WARNINGS;
// A destination's head is read quietly: a file that is not an MD5 file is
// simply not up to date.
constexpr int DEST_HEAD_LEXER_FLAGS = LEXER_PATH_NAMES | LEXER_RAW_BACKSLASH | LEXER_QUIET_ERRORS | LEXER_QUIET_WARNINGS;
// Used twice: handed to the library's entry point, and compared with the number at the head of a
// destination file. Changing it makes destinations written with the old number count as out of
// date.
constexpr int MD5_VERSION = 10;

// These signatures must match what the library exports, because reinterpret_cast on the looked-up
// addresses checks nothing.
typedef bool (*dllEntry_t)(int version, axCommon *common, axSys *sys);
typedef const char *(*convertModel_t)(const char *basePath, const char *commandLine);
typedef void (*shutdown_t)();

// The import library, one per program.
struct importLibrary_t {
	intptr_t handle = 0;
	dllEntry_t dllEntry = nullptr;
	convertModel_t convertModel = nullptr;
	shutdown_t shutdown = nullptr;
	// The outcome of the last conversion as text, which the callers print when ConvertModel
	// returns false.
	axStr lastResult;
	bool tried = false;
} importLibrary;

// A report of an export declaration with its place; it never stops the
// game, and the user sees it.
void Report(const char *file, int line, const char *text) {
	gameLocal.Printf("file %s, line %d: %s\n", file, line, text);
}

const char *GameDirectory() {
	const char *game = axLib::cvarSystem->GetCVarString("fs_game");
	return game[0] ? game : "base";
}

// The rest of the line as its tokens, strings quoted again so that a path
// with blanks stays one token when the line is read once more.
axStr RestOfLine(axParser &parser) {
	axStr out;
	axToken token;
	// A token from the next line is put back for the caller. The dash is a token of its own, so
	// "-dest x" comes out as "- dest x", which ParseExportOptions reads the same way.
	while (parser.ReadToken(&token)) {
		// A closing brace on the line ends the section, not the options.
		if (token.linesCrossed > 0 || (token.type == TOKEN_PUNCTUATION && token == "}")) {
			parser.UnreadToken(&token);
			break;
		}
		if (out.Length()) {
			out += " ";
		}
		if (token.type == TOKEN_STRING) {
			out += "\"";
			out += token;
			out += "\"";
		} else {
			out += token;
		}
	}
	return out;
}

// "a b" of the two texts, or the one that is not empty.
axStr Join(const axStr &a, const axStr &b) {
	if (!a.Length()) {
		return b;
	}
	return b.Length() ? axStr(axStr::FormatRotating("%s %s", a.Text(), b.Text())) : a;
}

void ClearEntryPoints() {
	importLibrary.handle = 0;
	importLibrary.dllEntry = nullptr;
	importLibrary.convertModel = nullptr;
	importLibrary.shutdown = nullptr;
}

}

bool axModelExport::exportAll = false;

void axModelExport::Reset() {
	commandLine.Empty();
	src.Empty();
	dest.Empty();
	force = false;
}

void axModelExport::LoadImportLibrary() {
	char path[1024];
	// The file system names code only from the program's own directory,
	// never from a pak, the save path or a mod.
	axLib::fileSystem->FindDLL("MayaImport", path, false);
	if (!path[0]) {
		return;
	}
	importLibrary.handle = axLib::sys->DLL_Load(path);
	if (!importLibrary.handle) {
		return;
	}
	importLibrary.dllEntry = reinterpret_cast<dllEntry_t>(axLib::sys->DLL_GetProcAddress(importLibrary.handle, "dllEntry"));
	importLibrary.convertModel =
		reinterpret_cast<convertModel_t>(axLib::sys->DLL_GetProcAddress(importLibrary.handle, "Maya_ConvertModel"));
	importLibrary.shutdown =
		reinterpret_cast<shutdown_t>(axLib::sys->DLL_GetProcAddress(importLibrary.handle, "Maya_Shutdown"));
	// All three functions are needed. The library is unloaded and the pointers cleared before the
	// error is raised, so nothing is left that points into unloaded code.
	if (!importLibrary.dllEntry || !importLibrary.convertModel || !importLibrary.shutdown) {
		axLib::sys->DLL_Unload(importLibrary.handle);
		ClearEntryPoints();
		gameLocal.Error("Invalid interface on export DLL.");
	}
	if (!importLibrary.dllEntry(MD5_VERSION, axLib::common, axLib::sys)) {
		axLib::sys->DLL_Unload(importLibrary.handle);
		ClearEntryPoints();
		gameLocal.Error("Export DLL init failed.");
	}
}

void axModelExport::ShutdownImportLibrary() {
	// This function lies inside the library, so it has to run before the unload.
	if (importLibrary.shutdown) {
		importLibrary.shutdown();
	}
	if (importLibrary.handle) {
		axLib::sys->DLL_Unload(importLibrary.handle);
	}
	ClearEntryPoints();
	importLibrary.lastResult.Empty();
	importLibrary.tried = false;
}

// Each path that returns false sets lastResult first, since the callers print it. On the way to
// the library src and dest turn into OS paths, so a caller has to set them anew before the next
// conversion.
bool axModelExport::ConvertModel() {
	if (importLibrary.tried && !importLibrary.convertModel) {
		importLibrary.lastResult = "MayaImport dll not loaded.";
		return false;
	}
	if (exportAll) {
		force = true;
	}
	int32_t sourceTime = 0;
	// No buffer is passed because only the file's existence and time matter here. A missing source
	// leaves nothing to convert and counts as success.
	if (axLib::fileSystem->ReadFile(src.Text(), nullptr, &sourceTime) < 0) {
		return true;
	}
	if (!force) {
		void *buffer = nullptr;
		int32_t destTime = 0;
		const int length = axLib::fileSystem->ReadFile(dest.Text(), &buffer, &destTime);
		if (length >= 0) {
			// The destination is expected to begin with MD5Version, a number, commandline and the
			// command line that made it. It is up to date when it is no older than the source, has
			// version 10 and holds the same command line, so a changed option in the ".def" file
			// converts it again.
			axLexer head(static_cast<const char *>(buffer), length, dest.Text(), DEST_HEAD_LEXER_FLAGS);
			axToken token;
			int version = 0;
			bool upToDate = false;
			if (head.ExpectTokenString("MD5Version")) {
				version = head.ParseInt();
				upToDate = head.ExpectTokenString("commandline") && head.ReadToken(&token) &&
						   destTime >= sourceTime && version == MD5_VERSION && token == commandLine;
			}
			axLib::fileSystem->FreeFile(buffer);
			if (upToDate) {
				return true;
			}
		}
	}
	if (!importLibrary.tried) {
		importLibrary.tried = true;
		importLibrary.lastResult = "Maya not installed in registry.";
		return false;
	}
	const axStr osSource = axLib::fileSystem->RelativePathToOSPath(src.Text(), "fs_devpath");
	const axStr osDest = axLib::fileSystem->RelativePathToOSPath(dest.Text(), "fs_devpath");
	axStr folder;
	osDest.ExtractFilePath(folder);
	if (folder.Length()) {
		axLib::fileSystem->CreateOSPath(folder.Text());
	}
	// commandLine was built from the relative paths and does not change with src and dest;
	// basePath gives the library the folder those paths start from.
	src = osSource;
	dest = osDest;
	const axStr basePath = axLib::fileSystem->RelativePathToOSPath("", "fs_devpath");
	axLib::common->SetRefreshOnPrint(true);
	importLibrary.lastResult = importLibrary.convertModel(basePath.Text(), commandLine.Text());
	axLib::common->SetRefreshOnPrint(false);
	return importLibrary.lastResult == "Ok";
}

bool axModelExport::ExportSingle(const char *kind, const char *extension, const char *filename) {
	force = false;
	src = filename;
	dest = filename;
	dest.SetFileExtension(extension);
	// With fs_game empty, ExportMesh on "models/a.mb" gives "mesh models/a.mb -dest
	// models/a.md5mesh -game base".
	commandLine = axStr::FormatRotating("%s %s -dest %s -game %s", kind, src.Text(), dest.Text(), GameDirectory());
	if (ConvertModel()) {
		return true;
	}
	gameLocal.Printf("Failed to export '%s' : %s\n", src.Text(), importLibrary.lastResult.Text());
	return false;
}

bool axModelExport::ExportMesh(const char *filename) { return ExportSingle("mesh", "md5mesh", filename); }

bool axModelExport::ExportAnim(const char *filename) { return ExportSingle("anim", "md5anim", filename); }

bool axModelExport::ParseExportOptions(axLexer &lex) {
	commandLine.Empty();
	axToken token;
	if (!lex.ReadToken(&token)) {
		Report(lex.GetFileName(), lex.GetLineNum(), "Expected filename");
		return false;
	}
	src = token;
	dest = token;
	axStr sourceDir;
	axStr destDir;
	// Words and options not listed in paths are gathered in commandLine, each with a blank before
	// it, so the caller can append the text directly. From "a.mb -dest b -x 1" come src "a.mb",
	// dest "b" and commandLine " -x 1".
	while (lex.ReadToken(&token)) {
		if (token != "-") {
			commandLine += axStr::FormatRotating(" %s", token.Text());
			continue;
		}
		if (!lex.ReadToken(&token)) {
			Report(lex.GetFileName(), lex.GetLineNum(), "Expecting option");
			return false;
		}
		struct pathOption_t {
			const char *name;
			axStr *into;
			const char *missing;
		};
		const pathOption_t paths[] = {
			{"sourcedir", &sourceDir, "Missing pathname after -sourcedir"},
			{"destdir", &destDir, "Missing pathname after -destdir"},
			{"dest", &dest, "Missing filename after -dest"},
		};
		const pathOption_t *path = nullptr;
		for (const pathOption_t &p : paths) {
			if (token.CompareNoCase(p.name) == 0) {
				path = &p;
			}
		}
		if (!path) {
			commandLine += axStr::FormatRotating(" -%s", token.Text());
			continue;
		}
		if (!lex.ReadToken(&token)) {
			Report(lex.GetFileName(), lex.GetLineNum(), path->missing);
			return false;
		}
		*path->into = token;
	}
	const auto place = [](axStr &file, axStr &folder) {
		if (!folder.Length()) {
			return;
		}
		file.StripPath();
		folder.BackSlashesToSlashes();
		file = axStr::FormatRotating("%s/%s", folder.Text(), file.Text());
	};
	// The folders are applied after the loop, so the order of the options does not matter, and
	// they replace the whole path of the file: "-dest old/walk -destdir models/imp" gives
	// "models/imp/walk".
	place(src, sourceDir);
	place(dest, destDir);
	return true;
}

int axModelExport::ParseExportSection(axParser &parser, const char *declFile) {
	axToken token;
	const char *mask = g_exportMask.GetString();
	if (!parser.ReadToken(&token)) {
		return 0;
	}
	// With a mask only a section of that name runs, and an unnamed one is passed over.
	// SkipBracedSection gets false when the opening brace has been read already and true when it
	// is still to come.
	if (mask[0]) {
		if (token == "{") {
			parser.SkipBracedSection(false);
			return 0;
		}
		if (token.CompareNoCase(mask) != 0) {
			parser.SkipBracedSection(true);
			return 0;
		}
		if (!parser.ExpectTokenString("{")) {
			return 0;
		}
	} else if (token != "{" && !parser.ExpectTokenString("{")) {
		return 0;
	}

	// Holds for the lines that follow in this section only: "options" replaces it and "addoptions"
	// extends it.
	axStr defaultOptions;
	int count = 0;
	while (true) {
		if (!parser.ReadToken(&token)) {
			Report(declFile, token.line, "Unexpoected end-of-file");
			return count;
		}
		if (token == "}") {
			return count;
		}
		if (token == "options") {
			defaultOptions = RestOfLine(parser);
			continue;
		}
		if (token == "addoptions") {
			defaultOptions = axStr::FormatRotating("%s %s", defaultOptions.Text(), RestOfLine(parser).Text());
			continue;
		}
		const struct {
			const char *kind;
			const char *extension;
		} kinds[] = {{"mesh", "md5mesh"}, {"anim", "md5anim"}, {"camera", "md5camera"}};
		const char *extension = nullptr;
		for (const auto &k : kinds) {
			if (token == k.kind) {
				extension = k.extension;
			}
		}
		if (!extension) {
			// An unknown word gives up the rest of the section, up to its closing brace, but keeps
			// the count so far.
			Report(declFile, token.line, axStr::FormatRotating("Unknown token: %s", token.Text()));
			parser.SkipBracedSection(false);
			return count;
		}
		const axStr kind = token;
		axToken file;
		if (!parser.ReadToken(&file) || file.linesCrossed > 0) {
			Report(declFile, token.line, "Expected filename");
			// A token from the next line is put back, to be read as the start of a new entry. At
			// the end of the file the token is empty and there is nothing to put back.
			if (file.Length()) {
				parser.UnreadToken(&file);
			}
			continue;
		}
		const axStr fileText = file.type == TOKEN_STRING ? axStr(axStr::FormatRotating("\"%s\"", file.Text())) : axStr(file);
		// The defaults come before the line's own options. ParseExportOptions lets a later -dest,
		// -sourcedir or -destdir overwrite an earlier one, so the line wins.
		const axStr command = Join(Join(fileText, defaultOptions), RestOfLine(parser));
		axLexer lex(command.Text(), command.Length(), declFile, EXPORT_LEXER_FLAGS);
		Reset();
		if (!ParseExportOptions(lex)) {
			continue;
		}
		dest.SetFileExtension(extension);
		// At this point commandLine holds only the options not recognised. They go to the end:
		// "mesh a.mb -x 1" becomes "mesh a.mb -dest a.md5mesh -game base -x 1" when fs_game is
		// empty.
		const axStr options = commandLine;
		commandLine = axStr::FormatRotating("%s %s -dest %s -game %s%s", kind.Text(), src.Text(), dest.Text(),
			GameDirectory(), options.Text());
		if (ConvertModel()) {
			count++;
		} else {
			Report(declFile, file.line,
				axStr::FormatRotating("Failed to export '%s' : %s", src.Text(), importLibrary.lastResult.Text()));
		}
	}
}

int axModelExport::ExportDefFile(const char *filename) {
	axParser parser(EXPORT_LEXER_FLAGS);
	if (!parser.loadFile(filename)) {
		gameLocal.Printf("Could not load '%s'\n", filename);
		return 0;
	}
	int count = 0;
	axToken token;
	while (parser.ReadToken(&token)) {
		if (token == "export") {
			count += ParseExportSection(parser, filename);
		} else {
			// Any other declaration is taken as a type, a name and a braced body; the type is read
			// already, so the name is read here and the body skipped.
			parser.ReadToken(&token);
			parser.SkipBracedSection();
		}
	}
	return count;
}

int axModelExport::ExportDefFolder(const char *, const char *) { return 0; }

namespace {

void ExportModels(const axCmdArgs &args, bool all) {
	axModelExport exporter;
	if (gameLocal.GetLocalPlayer() && !gameLocal.CheatsOk(false)) {
		return;
	}
	if (args.Argc() < 2) {
		// exportAll is shared by all exporters, so it is cleared again as soon as the run ends.
		axModelExport::exportAll = all;
		exporter.ExportDefFolder("def", ".def");
		axModelExport::exportAll = false;
		return;
	}
	axStr name = axStr::FormatRotating("def/%s", args.Argv(1));
	axStr extension;
	name.ExtractFileExtension(extension);
	if (!extension.Length()) {
		name += ".def";
	}
	// The check sees the finished name, with "def/" in front and the extension added, just as
	// ExportDefFile opens it: "imp" has become "def/imp.def" by now.
	if (!IsSafeRelativePath(name.Text())) {
		gameLocal.Printf("%s: \"%s\" is no export declaration file below def/\n", args.Argv(0), args.Argv(1));
		return;
	}
	axModelExport::exportAll = all;
	exporter.ExportDefFile(name.Text());
	axModelExport::exportAll = false;
}

}

void Cmd_ExportModels_f(const axCmdArgs &args) { ExportModels(args, false); }

void Cmd_ReexportModels_f(const axCmdArgs &args) { ExportModels(args, true); }
