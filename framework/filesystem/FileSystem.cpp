// The file system's start-up, search chain, restart and shutdown.
#include "framework/filesystem/FileSystemLocal.h"

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/ZipArchive.h"
#include "lib/core/StrChars.h"
#include "platform/Paths.h"

axCVar fs_restrict("fs_restrict", "", CVAR_SYSTEM | CVAR_STATIC | CVAR_INIT | CVAR_BOOL, "", axCmdSystem::CompleteBoolean);
axCVar fs_debug("fs_debug", "0", CVAR_SYSTEM | CVAR_STATIC | CVAR_INTEGER, "", 0, 2,
	axCmdSystem::CompleteIntegerRange<0, 2>);
axCVar fs_copyfiles("fs_copyfiles", "0", CVAR_SYSTEM | CVAR_STATIC | CVAR_INIT | CVAR_INTEGER, "", 0, 4,
	axCmdSystem::CompleteIntegerRange<0, 4>);
// The base, configuration and save paths start empty so that Init can tell an unset one from a
// chosen one and ask the platform for it. fs_cdpath gets no such default: while it is empty,
// AddGameDirectoryPaths passes over it.
axCVar fs_basepath("fs_basepath", "", CVAR_SYSTEM | CVAR_STATIC | CVAR_INIT, "");
axCVar fs_configpath("fs_configpath", "", CVAR_SYSTEM | CVAR_STATIC | CVAR_INIT, "");
axCVar fs_savepath("fs_savepath", "", CVAR_SYSTEM | CVAR_STATIC | CVAR_INIT, "");
axCVar fs_cdpath("fs_cdpath", "", CVAR_SYSTEM | CVAR_STATIC | CVAR_INIT, "");
axCVar fs_devpath("fs_devpath", "", CVAR_SYSTEM | CVAR_STATIC | CVAR_INIT, "");
// The default matters to CheckDefaultConfig: the demo fallback runs only while this is empty or
// "base", so with "brask" a missing default.cfg is fatal at once.
axCVar fs_game("fs_game", "brask", CVAR_SYSTEM | CVAR_STATIC | CVAR_INIT | CVAR_SERVERINFO, "mod path");
axCVar fs_game_base("fs_game_base", "", CVAR_SYSTEM | CVAR_STATIC | CVAR_INIT | CVAR_SERVERINFO,
	"alternate mod path, searched after the main fs_game path, before the basedir");
axCVar fs_caseSensitiveOS("fs_caseSensitiveOS", "0", CVAR_SYSTEM | CVAR_STATIC | CVAR_BOOL, "",
	axCmdSystem::CompleteBoolean);
axCVar fs_searchAddons("fs_searchAddons", "0", CVAR_SYSTEM | CVAR_STATIC | CVAR_BOOL,
	"search all addon pk4s ( disables addon functionality )", axCmdSystem::CompleteBoolean);

axFileSystemLocal fileSystemLocal;
axFileSystem *fileSystem = &fileSystemLocal;

namespace {

const char *const EXPANSION_DIR = "gorb";

}

axFileSystemLocal::axFileSystemLocal() : serverPaks(16), restartChecksums(16), addonChecksums(16) {}

// The steps depend on each other: startup values first, platform defaults for what is still empty,
// then the chain built from both, and last the check that reads default.cfg through that chain.
void axFileSystemLocal::Init() {
	axCVar *const startupVars[] = {&fs_basepath, &fs_configpath, &fs_savepath, &fs_cdpath, &fs_devpath, &fs_game,
		&fs_game_base, &fs_copyfiles, &fs_restrict, &fs_searchAddons};
	for (axCVar *var : startupVars) {
		common->ApplyStartupVariable(var->GetName(), false);
	}
	const struct {
		axCVar &var;
		sysPathKind kind;
	} defaults[] = {{fs_basepath, SYS_PATH_BASE}, {fs_savepath, SYS_PATH_SAVE}, {fs_configpath, SYS_PATH_CONFIG}};
	for (const auto &entry : defaults) {
		axStr path;
		if (entry.var.GetString()[0] == '\0' && Sys_GetPath(entry.kind, path)) {
			entry.var.SetString(path.Text());
		}
	}
	// Must follow the loop above, which may only now have given fs_savepath its value. The two
	// paths are then equal, and AddSearchDirectory drops the repeated directory.
	if (fs_devpath.GetString()[0] == '\0') {
		fs_devpath.SetString(fs_savepath.GetString());
	}

	BuildSearchChain();
	StartBackgroundDownloadThread();
	CheckDefaultConfig(true);
}

// Init passes true and Restart passes false, so the demo fallback is tried at most once and the
// call back through Restart cannot recurse further. An empty default.cfg counts as missing, since
// its length is 0.
void axFileSystemLocal::CheckDefaultConfig(bool retry) {
	if (ReadFile("default.cfg", nullptr, nullptr) > 0) {
		return;
	}
	const char *game = fs_game.GetString();
	if (!retry || (game[0] && axStr::CompareNoCase(game, "base"))) {
		common->FatalError("Couldn't load default.cfg");
	}
	common->Warning("Couldn't find default.cfg in %s/, trying again with demo/\n", "base");
	fs_game.SetString("demo");
	// With both variables equal, BuildSearchChain adds the demo directory as the base mod and
	// skips it as the game.
	fs_game_base.SetString("demo");
	Restart();
}

void axFileSystemLocal::Restart() {
	// Reloading keeps restartChecksums and addonChecksums, which the rebuilt chain still has to
	// honour.
	Shutdown(true);
	BuildSearchChain();
	StartBackgroundDownloadThread();
	CheckDefaultConfig(false);
}

// Directories are added from lowest to highest priority, because each new one goes to the front of
// the chain: fs_game ends up ahead of fs_game_base, and that ahead of "base".
void axFileSystemLocal::BuildSearchChain() {
	common->Printf("----- Initializing File System -----\n");
	if (restartChecksums.Num()) {
		common->Printf("restarting in pure mode with %d pak files\n", restartChecksums.Num());
	}
	if (addonChecksums.Num()) {
		common->Printf("restarting filesystem with %d addon pak file(s) to include\n", addonChecksums.Num());
	}

	AddGameDirectoryPaths("base");
	const char *gameBase = fs_game_base.GetString();
	if (gameBase[0] && axStr::CompareNoCase(gameBase, "base")) {
		AddGameDirectoryPaths(gameBase);
	}
	const char *game = fs_game.GetString();
	if (game[0] && axStr::CompareNoCase(game, "base") && axStr::CompareNoCase(game, gameBase)) {
		AddGameDirectoryPaths(game);
	}

	SortAddonPaks();
	if (restartChecksums.Num()) {
		ApplyRestartChecksums();
	}
	AddCommands();
	PrintSearchPaths();
	common->Printf("file system initialized.\n");
	common->Printf("--------------------------------------\n");
}

// The last base added lands in front, so for one game directory the order in the chain is config,
// save, development, base, cd.
void axFileSystemLocal::AddGameDirectoryPaths(const char *gameDir) {
	const axCVar *const bases[] = {&fs_cdpath, &fs_basepath, &fs_devpath, &fs_savepath, &fs_configpath};
	for (const axCVar *base : bases) {
		if (base->GetString()[0]) {
			AddSearchDirectory(base->GetString(), gameDir);
		}
	}
}

// Puts the loose directory at the head of the chain with its paks right behind it, so loose files
// come before packed ones. A directory already in the chain keeps its old place, and gameFolder is
// then left alone.
void axFileSystemLocal::AddSearchDirectory(const char *basePath, const char *gameDir) {
	for (const searchLink_t *link = searchPaths; link; link = link->next) {
		if (link->dir && link->dir->path == basePath && link->dir->gamedir == gameDir) {
			return;
		}
	}
	gameFolder = gameDir;
	searchLink_t *head = new searchLink_t{nullptr, new gameDir_t{basePath, gameDir}, searchPaths};
	searchPaths = head;
	SearchChainChanged();

	axStr directory = BuildOSPath(basePath, gameDir, "");
	directory.CapLength(directory.Length() - 1);
	axStrList paks;
	if (ListOSDirectory(directory.Text(), ".pk4", paks) <= 0) {
		return;
	}
	// Ascending order here becomes descending order in the chain, since each pak is inserted
	// directly behind the directory: pak000 and then pak001 give directory, pak001, pak000. The
	// higher name therefore comes first.
	paks.Sort([](const axStr *a, const axStr *b) { return a->CompareNoCase(b->Text()); });
	for (int i = 0; i < paks.Num(); i++) {
		const axStr osPath = BuildOSPath(basePath, gameDir, paks[i].Text());
		pakArchive_t *pak = LoadPak(osPath.Text());
		if (!pak) {
			continue;
		}
		head->next = new searchLink_t{pak, nullptr, head->next};
		SearchChainChanged();
		common->Printf("Loaded pk4 %s with checksum 0x%x\n", osPath.Text(), pak->checksum);
	}
}

// Reorders the chain until its listed paks follow the order of restartChecksums, moving each match
// to serverPaks. With paks A, B and the list b, a: A matches index 1 and goes to the end, B
// matches index 0 and is taken, then A is at index 0 and is taken too. Directories and unlisted
// paks are stepped over.
void axFileSystemLocal::ApplyRestartChecksums() {
	// Points at the link field rather than the link, so the first element can be unlinked like any
	// other.
	searchLink_t **place = &searchPaths;
	while (*place && restartChecksums.Num()) {
		searchLink_t *link = *place;
		const int i = link->pak ? restartChecksums.FindIndex(static_cast<int>(link->pak->checksum)) : -1;
		if (i < 0) {
			place = &link->next;
			continue;
		}
		if (i == 0) {
			serverPaks.Append(link->pak);
			// Removing the front entry makes the next checksum the one expected at index 0.
			restartChecksums.RemoveIndex(0);
			place = &link->next;
			continue;
		}
		// Already last, so moving it would change nothing; the checksums left over lead to the
		// fatal error below.
		if (!link->next) {
			if (fs_debug.GetBool()) {
				common->Printf("found pure checksum %x at index %d, but the end of search path is reached\n",
					restartChecksums[i], i);
			}
			break;
		}
		// Out of the server's order: it goes to the end of the chain.
		SearchChainChanged();
		*place = link->next;
		// The walk starts at the link that moved up, which exists because link->next was checked.
		// place stays put, so that link is examined next.
		searchLink_t *last = *place;
		while (last->next) {
			last = last->next;
		}
		last->next = link;
		link->next = nullptr;
	}
	if (!restartChecksums.Num()) {
		return;
	}
	if (fs_debug.GetBool()) {
		axStr paks;
		for (int i = 0; i < serverPaks.Num(); i++) {
			paks += axStr::FormatRotating("%p ", static_cast<void *>(serverPaks[i]));
		}
		common->Printf("%d pure paks - %s \n", serverPaks.Num(), paks.Text());
		axStr left;
		for (int i = 0; i < restartChecksums.Num(); i++) {
			left += axStr::FormatRotating("%x ", restartChecksums[i]);
		}
		common->Printf("%d paks left - %s\n", restartChecksums.Num(), left.Text());
	}
	common->FatalError("Failed to restart with pure mode restrictions for server connect");
}

// Null is accepted because a directory's link carries no pak.
void axFileSystemLocal::FreePak(pakArchive_t *pak) {
	if (!pak) {
		return;
	}
	Zip_Close(pak->handle);
	delete pak->addonInfo;
	delete pak;
}

// Owns and deletes everything in the list; the head is taken by reference and ends null, so a
// second call does nothing.
void axFileSystemLocal::FreeChain(searchLink_t *&head) {
	while (head) {
		searchLink_t *link = head;
		head = link->next;
		FreePak(link->pak);
		delete link->dir;
		delete link;
	}
}

// The download thread is stopped before anything is torn down. serverPaks holds the same pointers
// as the chain, so it is emptied before FreeChain deletes the paks.
void axFileSystemLocal::Shutdown(bool reloading) {
	StopBackgroundDownloadThread();
	gameFolder.Empty();
	serverPaks.Clear();
	if (!reloading) {
		restartChecksums.Clear();
		addonChecksums.Clear();
	}
	readLooseFile = false;
	ClearDirCache();
	SearchChainChanged();
	FreeChain(searchPaths);
	FreeChain(addonPaks);
	RemoveCommands();
	mapDict.Clear();
}

void axFileSystemLocal::RequireInitialized() const {
	if (!IsInitialized()) {
		common->FatalError("Filesystem call made without initialization\n");
	}
}

bool axFileSystemLocal::RunningExpansion() {
	return !axStr::CompareNoCase(fs_game.GetString(), EXPANSION_DIR) ||
		!axStr::CompareNoCase(fs_game_base.GetString(), EXPANSION_DIR);
}

// expansionState is 0 while undecided, 1 for found and -1 for not found. Both answers are kept, so
// the disk is searched only once, and Shutdown does not reset it.
bool axFileSystemLocal::HasExpansion() {
	if (expansionState) {
		return expansionState > 0;
	}
	for (const axCVar *base : {&fs_savepath, &fs_devpath, &fs_basepath, &fs_cdpath}) {
		if (axFile *file = OpenExplicitFileRead(BuildOSPath(base->GetString(), EXPANSION_DIR, "pak000.pk4"))) {
			CloseFile(file);
			expansionState = 1;
			return true;
		}
	}
	axStrList dirs;
	ListOSDirectory(fs_basepath.GetString(), "/", dirs);
	for (int i = 0; i < dirs.Num(); i++) {
		if (dirs[i].CompareNoCase(EXPANSION_DIR)) {
			continue;
		}
		if (axFile *file = OpenExplicitFileRead(BuildOSPath(fs_configpath.GetString(), dirs[i].Text(), "default.cfg"))) {
			CloseFile(file);
			expansionState = 1;
			return true;
		}
	}
	expansionState = -1;
	return false;
}

// Returns only 0 or 1, never an order, so it cannot serve as a sort comparison. "Maps\A.map" and
// "maps/a.map" give 0; "a" and "ab" give 1, as the ending zero differs from 'b'.
int axFileSystemLocal::FilenameCompare(const char *a, const char *b) const {
	for (;; a++, b++) {
		int c1 = axStrChars::LowerAscii(static_cast<unsigned char>(*a));
		int c2 = axStrChars::LowerAscii(static_cast<unsigned char>(*b));
		if (c1 == '\\' || c1 == ':') {
			c1 = '/';
		}
		if (c2 == '\\' || c2 == ':') {
			c2 = '/';
		}
		if (c1 != c2) {
			return 1;
		}
		// Both characters are equal here, so a zero means that both names ended together.
		if (!c1) {
			return 0;
		}
	}
}

int axFileSystemLocal::GetOSMask() {
	int mask = 0;
	for (int i = 0; i < MAX_GAME_OS; i++) {
		if (gameCodePakByOS[i]) {
			mask |= 1 << i;
		}
	}
	// Entries 0 and 2 set give 1 | 4 = 5. No entry at all gives -1 instead of 0, which callers
	// must test for before reading bits, since -1 has every bit set.
	return mask ? mask : -1;
}

void axFileSystemLocal::FindDLL(const char *, char path[1024], bool) {
	// The game code is linked into the program: nothing is loaded from a game directory.
	path[0] = '\0';
}
