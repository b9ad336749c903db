// The runAAS, runAASDir and runReach commands: options, the map's
// navigation types and the screen kept refreshing while they run.
#include "tools/aas/AasCompiler.h"

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/services/GameEdit.h"
#include "framework/aas/AASFile.h"
#include "lib/core/Dict.h"
#include "tools/aas/AASBuild.h"

namespace {

const char *const TYPE_SEPARATOR = "=======================================================\n";

// The screen refreshes on every print while a command runs, and stops doing
// so also when an Error ends the command.
class axRefreshWhileCompiling {
public:
	explicit axRefreshWhileCompiling(const char *title) {
		// Starts the warning list afresh, so the PrintWarnings at the end of a command shows what
		// that command gathered.
		axLib::common->ClearWarnings(title);
		axLib::common->SetRefreshOnPrint(true);
	}
	// Switches refreshing off rather than back to its former state, so two of these must not be
	// nested.
	~axRefreshWhileCompiling() { axLib::common->SetRefreshOnPrint(false); }
	// A copy would switch refreshing off when it went away, while the command still ran.
	axRefreshWhileCompiling(const axRefreshWhileCompiling &) = delete;
	axRefreshWhileCompiling &operator=(const axRefreshWhileCompiling &) = delete;
};

// The callers use the result unchecked, because Error ends the command when the definition is not
// found.
const axDict *NavigationTypes() {
	const axDict *types = gameEdit->FindEntityDefDict("aas_types", false);
	if (!types) {
		axLib::common->Error("Unable to find entityDef for 'aas_types'");
	}
	return types;
}

// Fills the settings from each navigation type's definition in turn and
// builds with them, the separator between types.
template <typename BuildType> void ForEachType(const axDict *types, axAASSettings &settings, BuildType build) {
	// Each key beginning with "type" names one definition by its value. A missing definition only
	// gives a warning, and the remaining types are still built.
	for (const axKeyValue *kv = types->MatchPrefix("type"); kv;) {
		const axKeyValue *next = types->MatchPrefix("type", kv);
		const axStr typeName = kv->GetValue();
		const axDict *typeDict = gameEdit->FindEntityDefDict(typeName.Text(), false);
		if (!typeDict) {
			axLib::common->Printf("WARNING: Unable to find '%s' in def/aas.def\n", typeName.Text());
		} else {
			// Comes before build, so that options which build reads from the command line are set
			// on top of the definition's values. The same settings object serves every type.
			settings.FromDict(typeName.Text(), typeDict);
			build();
		}
		if (next) {
			axLib::common->Printf("%s", TYPE_SEPARATOR);
		}
		kv = next;
	}
}

// The map argument below "maps/" unless it names that folder already.
axStr MapName(const axCmdArgs &args, int index) {
	axStr mapName = args.Argv(index);
	// Done before the prefix is compared and added, so the name uses forward slashes throughout:
	// "town\inn" becomes "maps/town/inn".
	mapName.BackSlashesToSlashes();
	if (axStr::CompareNoCaseN(mapName.Text(), "maps", 4) != 0) {
		mapName = axStr("maps/") + mapName;
	}
	return mapName;
}

} // namespace

// For "runAAS -usePatches inn" Argc is 3 and the result is 2, the index of "inn". Words that match
// no option are passed over without a message, which is also how the map name gets through the
// loop.
int ParseOptions(const axCmdArgs &args, axAASSettings &settings) {
	struct option_t {
		const char *word;
		// A pointer to the settings member lets one loop serve all options; a new one needs only a
		// row in the table.
		bool axAASSettings::*flag;
	};
	const option_t options[] = {{"usePatches", &axAASSettings::usePatches},
		{"writeBrushMap", &axAASSettings::writeBrushMap}, {"playerFlood", &axAASSettings::playerFlood},
		{"noOptimize", &axAASSettings::noOptimize}};
	for (int i = 1; i < args.Argc(); i++) {
		axStr word = args.Argv(i);
		word.StripLeading('-');
		for (const option_t &option : options) {
			if (word.CompareNoCase(option.word) == 0) {
				// Options can only switch a flag on; none clears what a type's definition set.
				settings.*option.flag = true;
				axLib::common->Printf("%s = true\n", option.word);
				break;
			}
		}
	}
	return args.Argc() - 1;
}

void RunAAS_f(const axCmdArgs &args) {
	if (args.Argc() <= 1) {
		axLib::common->Printf("runAAS [options] <mapfile>\noptions:\n"
							  "  -usePatches        = use bezier patches for collision detection.\n"
							  "  -writeBrushMap     = write a brush map with the AAS geometry.\n"
							  "  -playerFlood       = use player spawn points as valid AAS positions.\n");
		return;
	}
	// Made before the types are looked up, so that an Error there also ends the refreshing.
	axRefreshWhileCompiling refresh("compiling AAS");
	const axDict *types = NavigationTypes();
	axAASBuild builder;
	axAASSettings settings;
	// ParseOptions runs anew for each type, after FromDict has filled the settings, and so prints
	// the chosen options once per type.
	ForEachType(types, settings, [&] { builder.Build(MapName(args, ParseOptions(args, settings)), &settings); });
	axLib::common->PrintWarnings();
}

void RunAASDir_f(const axCmdArgs &args) {
	if (args.Argc() <= 1) {
		axLib::common->Printf("runAASDir <folder>\n");
		return;
	}
	axRefreshWhileCompiling refresh("compiling AAS");
	const axDict *types = NavigationTypes();
	// The listing goes also when a build's Error ends the command.
	struct listing_t {
		// Owned by this struct, whose destructor frees it on every way out.
		axFileListing *files;
		~listing_t() { axLib::fileSystem->FreeFileList(files); }
	} maps{axLib::fileSystem->ListFiles((axStr("maps/") + args.Argv(1)).Text(), ".map", false, false, nullptr)};
	axAASBuild builder;
	axAASSettings settings;
	for (int i = 0; i < maps.files->GetNumFiles(); i++) {
		// The folder is put below "maps/" without looking for that prefix, so it must be given
		// without it.
		const axStr mapName = axStr("maps/") + args.Argv(1) + "/" + maps.files->GetFile(i);
		// Takes no options: the settings come from the type definitions alone, read again for each
		// map.
		ForEachType(types, settings, [&] { builder.Build(mapName, &settings); });
		if (i < maps.files->GetNumFiles() - 1) {
			axLib::common->Printf("%s", TYPE_SEPARATOR);
		}
	}
	axLib::common->PrintWarnings();
}

void RunReach_f(const axCmdArgs &args) {
	if (args.Argc() <= 1) {
		axLib::common->Printf("runReach [options] <mapfile>\n");
		return;
	}
	axRefreshWhileCompiling refresh("calculating AAS reachability");
	const axDict *types = NavigationTypes();
	axAASBuild builder;
	axAASSettings settings;
	// Goes through types and options as runAAS does, but calls BuildReachability in place of the
	// full build.
	ForEachType(types, settings,
		[&] { builder.BuildReachability(MapName(args, ParseOptions(args, settings)), &settings); });
	axLib::common->PrintWarnings();
}
