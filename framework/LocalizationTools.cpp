// The developer commands that move literal player-visible texts out of GUI
// scripts and level sources into the language file, leaving its "#str_"
// identifiers in their place, and report what they would move.
#include "framework/CommonLocal.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "lib/core/HashTable.h"
#include "lib/core/Str.h"
#include "lib/text/LangDict.h"
#include "lib/text/Lexer.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "platform/Files.h"

namespace {

// Where the map commands look for level sources when given none.
constexpr const char *MAP_SOURCE_DIRECTORY = "z:/gorb/gorb/maps/game";
// Shared by the config files and the GUI scripts. ConvertGuiStrings writes a script back token by
// token, so neighbouring strings have to stay separate tokens, or the rewritten script would
// differ from its source in more than its texts.
constexpr int TOOL_LEXER_FLAGS = LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_LONG_LITERALS |
	LEXER_BACKSLASH_JOIN;
// A rewritten GUI script goes out in pieces of about this many characters.
constexpr int GUI_FLUSH_SIZE = 200000;

// The keys to convert per entity class ("all": for every class).
typedef axHashTable<axStrList> axMapKeyTable;

// The number is padded to three digits: a com_product_lang_ext of 1 gives
// "strings/english001.lang", 12 gives "strings/english012.lang".
const char *LanguageFileName() {
	return axStr::FormatRotating("strings/english%.3i.lang", cvarSystem->GetCVarInteger("com_product_lang_ext"));
}

void LoadLanguageFile(axLangDict &dict) {
	if (!dict.Load(LanguageFileName(), true)) {
		// Only a dictionary that did not load gets its base here. The setting times 100000 gives
		// each language file its own range of numbers: 1 starts at 100000, 2 at 200000.
		dict.SetBaseID(cvarSystem->GetCVarInteger("com_product_lang_ext") * 100000);
	}
}

// Every token of the file, read with the tools' lexer, to the callback;
// an unreadable file gives none.
template <class Read> void ReadToolFile(const char *fileName, Read read) {
	void *buffer = nullptr;
	const int length = fileSystem->ReadFile(fileName, &buffer);
	if (length < 0 || !buffer) {
		return;
	}
	axLexer src(TOOL_LEXER_FLAGS);
	if (src.LoadMemory(static_cast<const char *>(buffer), length, fileName)) {
		// The callback has to finish with the lexer before it returns, because the file's buffer
		// is freed right after. What it wants to keep, it has to copy, as the callbacks below do
		// by appending tokens to their own lists.
		read(src);
	}
	fileSystem->FreeFile(buffer);
}

// The file is a run of entries such as: info_location { location }. The first token is the entity
// class, or "all", and the tokens between the braces are its keys, kept in file order, which
// ConvertMapStrings depends on.
void LoadMapKeyTable(axMapKeyTable &table) {
	ReadToolFile("map_localize.cfg", [&table](axLexer &src) {
		axToken className, token;
		while (src.ReadToken(&className)) {
			axStrList keys;
			src.ExpectTokenString("{");
			// The list ends at the closing brace or at the end of the file, so an entry left open
			// still keeps the keys read so far.
			while (src.ReadToken(&token) && axStr::Compare(token.Text(), "}") != 0) {
				keys.Append(token);
			}
			table.Set(className.Text(), keys);
		}
	});
}

// Each token is one whole value to leave alone, so an excluded value of several words has to stand
// in quotes in the file.
void LoadGuiParmExclusions(axStrList &exclusions) {
	ReadToolFile("guiparm_exclude.cfg", [&exclusions](axLexer &src) {
		axToken token;
		while (src.ReadToken(&token)) {
			exclusions.Append(token);
		}
	});
}

bool Contains(const char *text, const char *part) {
	return std::strstr(text, part) != nullptr;
}

// A value counts as text unless it is already an identifier, a number, holds "::" or holds a
// slash, as paths do. "Open the door" passes; "42" and "guis/door.gui" do not. The exclusion list
// catches the rest, by exact match of the whole value including case.
bool IsTranslatableGuiParm(const char *value, const axStrList &exclusions) {
	if (Contains(value, "#str_") || axStr::IsNumeric(value) || Contains(value, "::") || Contains(value, "/")) {
		return false;
	}
	for (int i = 0; i < exclusions.Num(); i++) {
		if (axStr::Compare(exclusions[i].Text(), value) == 0) {
			return false;
		}
	}
	return true;
}

// Deeper directories' files first, then the directory's own, in listing order.
void CollectFilesRecursive(const char *dir, const char *extension, axStrList &list) {
	axStrList dirs;
	if (Sys_ListFiles(dir, "/", dirs) > 0) {
		for (int i = 0; i < dirs.Num(); i++) {
			// Following "." or ".." would lead back to this directory or its parent, and the
			// recursion would not end.
			if (dirs[i] != "." && dirs[i] != "..") {
				CollectFilesRecursive(axStr::FormatRotating("%s/%s", dir, dirs[i].Text()), extension, list);
			}
		}
	}
	axStrList files;
	if (Sys_ListFiles(dir, extension, files) > 0) {
		for (int i = 0; i < files.Num(); i++) {
			list.Append(axStr::FormatRotating("%s/%s", dir, files[i].Text()));
		}
	}
}

// A text between double quotes as a GUI script holds it.
void AppendQuoted(axStr &out, const char *text) {
	out += '"';
	for (const char *c = text; *c; c++) {
		// Tabs and line breaks go out as two-character escapes, which keeps the quoted string on
		// one line of the script.
		if (*c == '\t') {
			out += "\\t";
		} else if (*c == '\n' || *c == '\r') {
			out += "\\n";
		} else {
			out += *c;
		}
	}
	out += '"';
}

bool IsTextToken(const axStr &token) {
	if (!token.CompareNoCase("text") || !token.CompareNoCase("choices")) {
		return true;
	}
	const int length = token.Length();
	// Compares the last six characters, the length of "::text". "Title::text" has 11, so the
	// comparison starts at offset 5 and matches. A token of six characters or fewer is compared
	// whole, which keeps the offset from going below zero.
	return !axStr::CompareNoCase(length > 6 ? token.Text() + length - 6 : token.Text(), "::text");
}

// Sets the key to the dictionary's identifier for its value.
void Localize(axDict &args, const char *key, axLangDict &dict) {
	// The value is copied before the dictionary call, since Set below replaces the very entry it
	// was read from.
	const axStr value = args.GetString(key, "");
	const axStr identifier = dict.AddString(value.Text());
	args.Set(key, identifier.Text());
}

// Returns how many texts it replaced in one map. Each entity is passed over three times: the keys
// of its class, the keys listed under "all", then its gui_parm keys. The entities and dict change
// in memory even when writeMap is false; the flag only decides whether the map goes to disk. A
// text replaced in one pass holds "#str_" by the next, so a key that two passes cover is counted
// once.
int ConvertMapStrings(const char *mapName, axLangDict &dict, const axMapKeyTable &keyTable,
	const axStrList &exclusions, bool writeMap) {
	common->Printf("Localizing Map '%s'\n", mapName);
	axMapFile map;
	int count = 0;
	if (map.Parse(mapName, false, false)) {
		for (int e = 0; e < map.GetNumEntities(); e++) {
			axDict &args = map.GetEntity(e)->epairs;
			const axStr className = args.GetString("classname", "");
			if (const axStrList *keys = keyTable.Get(className.Text())) {
				bool location = false;
				for (int k = 0; k < keys->Num(); k++) {
					const char *key = (*keys)[k].Text();
					const char *value = args.GetString(key, "");
					if (!value[0]) {
						continue;
					}
					// For info_location, a "location" with a value settles the matter: keys listed
					// after it are skipped, keys listed before it are still converted. With the
					// list "location name" only the location is converted, with "name location"
					// both are. The flag is set ahead of the "#str_" test, so a location converted
					// in an earlier run still holds back the later keys.
					if (className == "info_location" && axStr::Compare(key, "location") == 0) {
						location = true;
					}
					if (Contains(value, "#str_") || (location && axStr::Compare(key, "location") != 0)) {
						continue;
					}
					count++;
					Localize(args, key, dict);
				}
			}
			if (const axStrList *keys = keyTable.Get("all")) {
				for (int k = 0; k < keys->Num(); k++) {
					const char *value = args.GetString((*keys)[k].Text(), "");
					if (value[0] && !Contains(value, "#str_")) {
						count++;
						Localize(args, (*keys)[k].Text(), dict);
					}
				}
			}
			for (int i = 0; i < args.GetNumKeyVals(); i++) {
				// The key is copied because Localize sets this same pair while the loop runs.
				// Setting a key that exists adds no pair, so the index and the count stay valid.
				const axStr key = args.GetKeyVal(i)->GetKey();
				if (!axStr::CompareNoCaseN(key.Text(), "gui_parm", 8) &&
					IsTranslatableGuiParm(args.GetKeyVal(i)->GetValue().Text(), exclusions)) {
					count++;
					Localize(args, key.Text(), dict);
				}
			}
		}
		// A map in which nothing was replaced is not rewritten and gets no backup.
		if (writeMap && count > 0) {
			const axStr osPath = fileSystem->RelativePathToOSPath(mapName, "fs_devpath");
			axStr backup = osPath;
			// Takes off the four characters of ".map", so "game/hall.map" is backed up as
			// "game/hall.bak_loc". The copy has to come before the write, while the file still
			// holds the old texts.
			backup.CapLength(backup.Length() - 4);
			backup += ".bak_loc";
			fileSystem->CopyFile(osPath.Text(), backup.Text());
			map.Write(mapName, ".map");
		}
	}
	common->Printf("Count: %d\n", count);
	return count;
}

// A report file under the save path; reported when it does not open.
axFile *OpenReport(const char *fileName) {
	// May return null after the message, so callers test the result before they write to it.
	axFile *file = fileSystem->OpenFileWrite(fileName);
	if (!file) {
		common->Printf("Couldn't open %s\n", fileName);
	}
	return file;
}

void WriteReportLine(axFile *file, const char *value, const char *key, const char *mapName) {
	file->Printf("%s,%s,%s\n", value, key, mapName);
}

// The OS paths of the level sources below the map source directory.
axStrList MapSources() {
	axStrList osPaths;
	CollectFilesRecursive(MAP_SOURCE_DIRECTORY, ".map", osPaths);
	return osPaths;
}

// Each level source of the map source directory that parses, with its relative path.
template <class Visit> void ForEachTestedMap(Visit visit) {
	const axStrList maps = MapSources();
	for (int i = 0; i < maps.Num(); i++) {
		common->Printf("Testing Map '%s'\n", maps[i].Text());
		const axStr relativePath = fileSystem->OSPathToRelativePath(maps[i].Text());
		// A new map object for each file: the visitor's reference ends with its call, so it must
		// not keep pointers into the entities.
		axMapFile map;
		if (map.Parse(relativePath.Text(), false, false)) {
			visit(relativePath.Text(), map);
		}
	}
}

// The scripts are rewritten aside and take their old ones' places only with
// the string table that holds their texts, the table first: a disk that
// fills part way leaves every script as it was, never one naming a text
// the table lacks.
void LocalizeGuis_f(const axCmdArgs &args) {
	// An empty name is no script: reading it would end the program.
	if (args.Argc() != 2 || !args.Argv(1)[0]) {
		common->Printf("Usage: localizeGuis <all | gui>\n");
		return;
	}
	axLangDict dict;
	LoadLanguageFile(dict);
	axList<axFile *> guis;
	// CompareNoCase gives zero for equal, so this branch takes a single named script and the other
	// one takes "all".
	if (axStr::CompareNoCase(args.Argv(1), "all")) {
		guis.Append(commonLocal.ConvertGuiStrings(args.Argv(1), dict));
	} else {
		const char *game = cvarSystem->GetCVarString("fs_game");
		// The second field is the game directory to list when fs_game is empty: none is named for
		// ".gui" files, "gorb" for ".pd" files. A set fs_game applies to both kinds.
		const struct {
			const char *extension;
			const char *defaultGame;
		} kinds[] = {{".gui", nullptr}, {".pd", "gorb"}};
		for (const auto &kind : kinds) {
			axFileListing *files = fileSystem->ListFilesTree("guis", kind.extension, true, game[0] ? game : kind.defaultGame);
			for (int i = 0; i < files->GetNumFiles(); i++) {
				// The returned files stay open, and the list may hold nulls for scripts that could
				// not be read or opened. All scripts add to the one dictionary, so it is complete
				// only after both kinds are done.
				guis.Append(commonLocal.ConvertGuiStrings(files->GetFile(i), dict));
			}
			fileSystem->FreeFileList(files);
		}
	}
	// A script that was not rewritten keeps its texts and has no part here.
	axList<axFile *> written;
	// The table is opened and written only now, when every script has added its texts. It takes
	// the first place in the list, as a null entry if it did not open.
	written.Append(fileSystem->OpenFileWrite(LanguageFileName()));
	if (written[0]) {
		dict.Write(written[0]);
	}
	for (int i = 0; i < guis.Num(); i++) {
		if (guis[i]) {
			written.Append(guis[i]);
		}
	}
	// This one call closes the table and the scripts together and decides whether they take
	// effect. The message needs more than one entry, since with the table alone no script was
	// rewritten.
	if (!fileSystem->CloseFiles(written.Ptr(), written.Num()) && written.Num() > 1) {
		common->Printf("localizeGuis: the GUIs and their string table are kept as they were\n");
	}
}

void LocalizeMaps_f(const axCmdArgs &args) {
	if (args.Argc() < 2) {
		common->Printf("Usage: localizeMaps <count | dictupdate | all> <map>\n");
		return;
	}
	// "count" changes nothing on disk, "dictupdate" saves the language file only, and "all" saves
	// it and rewrites the maps too. The conversion itself runs the same way in each mode, so the
	// counts agree.
	bool saveDict, writeMaps;
	if (!axStr::CompareNoCase(args.Argv(1), "count")) {
		saveDict = writeMaps = false;
	} else if (!axStr::CompareNoCase(args.Argv(1), "dictupdate")) {
		saveDict = true;
		writeMaps = false;
	} else if (!axStr::CompareNoCase(args.Argv(1), "all")) {
		saveDict = writeMaps = true;
	} else {
		common->Printf("Invalid Command\n");
		common->Printf("Usage: localizeMaps <count | dictupdate | all>\n");
		return;
	}
	axLangDict dict;
	LoadLanguageFile(dict);
	// Turned on only after the argument checks, so the early returns above never leave it on; it
	// is turned off again once the total is printed.
	common->SetRefreshOnPrint(true);
	axMapKeyTable keyTable;
	LoadMapKeyTable(keyTable);
	axStrList exclusions;
	LoadGuiParmExclusions(exclusions);

	int count = 0;
	// The command's own name is counted, so three arguments mean one map was named. Otherwise the
	// whole map source directory is converted.
	if (args.Argc() == 3) {
		count = ConvertMapStrings(args.Argv(2), dict, keyTable, exclusions, writeMaps);
	} else {
		const axStrList maps = MapSources();
		for (int i = 0; i < maps.Num(); i++) {
			const axStr relativePath = fileSystem->OSPathToRelativePath(maps[i].Text());
			count += ConvertMapStrings(relativePath.Text(), dict, keyTable, exclusions, writeMaps);
		}
	}
	common->Printf("Localize String Count: %d\n", count);
	common->SetRefreshOnPrint(false);
	if (saveDict) {
		dict.Save(LanguageFileName());
	}
}

void LocalizeGuiParmsTest_f(const axCmdArgs &) {
	common->SetRefreshOnPrint(true);
	axFile *localized = OpenReport("gui_parm_localize.csv");
	axFile *notLocalized = OpenReport("gui_parm_nolocalize.csv");
	// Both reports have to open before any map is read, because each gui_parm pair goes to one or
	// the other.
	if (localized && notLocalized) {
		axStrList exclusions;
		LoadGuiParmExclusions(exclusions);
		ForEachTestedMap([&](const char *mapName, const axMapFile &map) {
			for (int e = 0; e < map.GetNumEntities(); e++) {
				const axDict &args = map.GetEntity(e)->epairs;
				for (int k = 0; k < args.GetNumKeyVals(); k++) {
					const axKeyValue *pair = args.GetKeyVal(k);
					if (!axStr::CompareNoCaseN(pair->GetKey().Text(), "gui_parm", 8)) {
						// Uses the same test as ConvertMapStrings, so the first report shows what
						// a conversion would replace and the second what it would leave.
						WriteReportLine(IsTranslatableGuiParm(pair->GetValue().Text(), exclusions) ? localized
																									: notLocalized,
							pair->GetValue().Text(), pair->GetKey().Text(), mapName);
					}
				}
			}
		});
	}
	fileSystem->CloseFile(localized);
	fileSystem->CloseFile(notLocalized);
	common->SetRefreshOnPrint(false);
}

// Lists texts under the class keys and the "all" keys without changing a map; gui_parm keys belong
// to localizeGuiParmsTest. Since no value is replaced here, a key found both under its class and
// under "all" gives two lines, where a conversion would count it once.
void LocalizeMapsTest_f(const axCmdArgs &) {
	axMapKeyTable keyTable;
	LoadMapKeyTable(keyTable);
	common->SetRefreshOnPrint(true);
	if (axFile *report = OpenReport("map_localize.csv")) {
		ForEachTestedMap([&](const char *mapName, const axMapFile &map) {
			for (int e = 0; e < map.GetNumEntities(); e++) {
				const axDict &args = map.GetEntity(e)->epairs;
				const axStr className = args.GetString("classname", "");
				if (const axStrList *keys = keyTable.Get(className.Text())) {
					bool location = false;
					for (int k = 0; k < keys->Num(); k++) {
						const char *key = (*keys)[k].Text();
						const char *value = args.GetString(key, "");
						const bool isLocation = axStr::Compare(key, "location") == 0;
						if (className == "info_location" && isLocation) {
							location = true;
						}
						// Once the list has passed "location" in an info_location, only that key
						// itself can still be reported.
						if (value[0] && !Contains(value, "#str_") && (!location || isLocation)) {
							WriteReportLine(report, value, key, mapName);
						}
					}
				}
				if (const axStrList *keys = keyTable.Get("all")) {
					for (int k = 0; k < keys->Num(); k++) {
						const char *value = args.GetString((*keys)[k].Text(), "");
						if (value[0] && !Contains(value, "#str_")) {
							WriteReportLine(report, value, (*keys)[k].Text(), mapName);
						}
					}
				}
			}
		});
		fileSystem->CloseFile(report);
	}
	common->SetRefreshOnPrint(false);
}

}

// Copies the script token by token into a new file under the same name, with its texts replaced by
// identifiers from dict. The file is returned still open, and the caller has to close it;
// LocalizeGuis_f does so together with the string table. Null means the script could not be read,
// loaded or opened for writing. The source is read whole before the output is opened.
axFile *axCommonLocal::ConvertGuiStrings(const char *fileName, axLangDict &dict) {
	void *buffer = nullptr;
	const int length = fileSystem->ReadFile(fileName, &buffer);
	if (length < 0 || !buffer) {
		return nullptr;
	}
	axLexer src(TOOL_LEXER_FLAGS);
	if (!src.LoadMemory(static_cast<const char *>(buffer), length, fileName)) {
		fileSystem->FreeFile(buffer);
		return nullptr;
	}
	axFile *out = fileSystem->OpenFileWrite(fileName);
	if (!out) {
		Printf("Couldn't open %s\n", fileName);
		fileSystem->FreeFile(buffer);
		return nullptr;
	}
	Printf("Processing %s\n", fileName);
	// The session pointer is null until a session is installed, so the redraw that shows progress
	// is skipped then.
	if (session) {
		session->UpdateScreen(true);
	}

	axStr output;
	axStr skipped;
	axToken token;
	while (src.ReadToken(&token)) {
		// What the lexer skipped ahead of the token is copied first, which keeps the script's
		// layout.
		src.GetLastWhiteSpace(skipped);
		output += skipped;
		// A string token comes without its quotes, so they are put back here.
		if (token.type == TOKEN_STRING) {
			output += '"';
			output += token;
			output += '"';
		} else {
			output += token;
		}
		// Tested once per turn of the loop, so a piece can run past the limit by the last tokens
		// added.
		if (output.Length() > GUI_FLUSH_SIZE) {
			out->Write(output.Text(), output.Length());
			output.Empty();
		}
		// Has to be worked out before the next read, which overwrites token with the value.
		const bool text = IsTextToken(token);
		// A "comment" value is read here too, though it is copied untranslated. Left to the main
		// loop, a comment reading "text" would be taken for a key and the token after it would be
		// replaced.
		if ((text || !token.CompareNoCase("comment")) && src.ReadToken(&token)) {
			src.GetLastWhiteSpace(skipped);
			output += skipped;
			AppendQuoted(output, text ? dict.AddString(token.Text()) : token.Text());
		}
	}
	// Writes what has gathered since the last flush; for most short scripts that is the whole of
	// it.
	out->Write(output.Text(), output.Length());
	fileSystem->FreeFile(buffer);
	return out;
}

void axCommonLocal::InitLocalizationCommands() {
	// The two commands that can change sources or the language file carry the cheat flag; the two
	// that only write reports do not.
	cmdSystem->AddCommand("localizeGuis", LocalizeGuis_f, CMD_FL_SYSTEM | CMD_FL_CHEAT, "localize guis");
	cmdSystem->AddCommand("localizeMaps", LocalizeMaps_f, CMD_FL_SYSTEM | CMD_FL_CHEAT, "localize maps");
	cmdSystem->AddCommand("localizeGuiParmsTest", LocalizeGuiParmsTest_f, CMD_FL_SYSTEM,
		"Create test files that show gui parms localized and ignored.");
	cmdSystem->AddCommand("localizeMapsTest", LocalizeMapsTest_f, CMD_FL_SYSTEM,
		"Create test files that shows which strings will be localized.");
}
