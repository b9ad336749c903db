// The declaration manager: types and folders, the files loaded, names
// made canonical, and finding and indexing declarations.
#include <cstdarg>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclAllocators.h"
#include "framework/decl/DeclAF.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclFX.h"
#include "framework/decl/DeclHuffman.h"
#include "framework/decl/DeclManagerLocal.h"
#include "framework/decl/DeclPDA.h"
#include "framework/decl/DeclParticle.h"
#include "framework/decl/DeclSkin.h"
#include "framework/decl/DeclTable.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/hash/Md5.h"
#include "platform/Sys.h"

// Finds declarations by name or index and parses them only when they are asked for. A lookup makes
// the name canonical, walks the type's hash chain to a record, or creates an implicit one, and
// then has the record allocate its object and parse its text. Init must run first, since it sets
// up the text coding and registers the types before it reads the folders. The level load flag
// decides which records the next BeginLevelLoad purges, and FreeAll releases records, files, types
// and folders together.
axCVar decl_show("decl_show", "0", CVAR_SYSTEM | CVAR_STATIC, "set to 1 to print parses, 2 to also print references",
	0, 2, axCmdSystem::CompleteIntegerRange<0, 2>);

// Never destroyed: when a library calls exit() (the X connection lost) the
// global objects go in any order, and freeing the declarations then would
// reach into the file system and the renderer after they went. A normal
// end frees them in Shutdown.
namespace {
union keptDeclManager_t {
	// A union member with its own constructor and destructor is neither built nor destroyed by
	// itself: this constructor builds the manager, and the empty destructor leaves it standing at
	// exit.
	keptDeclManager_t() : manager() {}
	~keptDeclManager_t() {}
	axDeclManagerLocal manager;
} keptDeclManager;
}
axDeclManagerLocal &declManagerLocal = keptDeclManager.manager;
axDeclManager *declManager = &keptDeclManager.manager;

// Both must be set before Init, which registers the material and sound types only when their
// allocator is not null.
axDeclAllocator declMaterialAllocator = nullptr;
axDeclAllocator declSoundAllocator = nullptr;

// The implicit file stands for declarations found in no file. It is a member and not in
// loadedFiles, so file lookups don't meet it, and its default type is the value that means no
// type.
axDeclManagerLocal::axDeclManagerLocal() : implicitDecls("<implicit file>", DECL_MAX_TYPES) {}

axDeclManagerLocal::~axDeclManagerLocal() {
	FreeAll();
}

void axDeclManagerLocal::Init() {
	axLib::common->Printf("----- Initializing Decls -----\n");
	// Comes before the folders are read, because declaration text is stored coded and SetTextLocal
	// needs the code's longest length.
	axDeclHuffman::SetupHuffman();

	RegisterDeclType("table", DECL_TABLE, axDeclAllocatorOf<axDeclTable>);
	if (declMaterialAllocator) {
		RegisterDeclType("material", DECL_MATERIAL, declMaterialAllocator);
	}
	RegisterDeclType("skin", DECL_SKIN, axDeclAllocatorOf<axDeclSkin>);
	if (declSoundAllocator) {
		RegisterDeclType("sound", DECL_SOUND, declSoundAllocator);
	}
	RegisterDeclType("entityDef", DECL_ENTITYDEF, axDeclAllocatorOf<axDeclEntityDef>);
	// Shares the class of entityDef but has its own list and hash table, so the same name may
	// exist in both.
	RegisterDeclType("mapDef", DECL_MAPDEF, axDeclAllocatorOf<axDeclEntityDef>);
	RegisterDeclType("fx", DECL_FX, axDeclAllocatorOf<axDeclFX>);
	RegisterDeclType("particle", DECL_PARTICLE, axDeclAllocatorOf<axDeclParticle>);
	RegisterDeclType("articulatedFigure", DECL_AF, axDeclAllocatorOf<axDeclAF>);
	RegisterDeclType("pda", DECL_PDA, axDeclAllocatorOf<axDeclPDA>);
	RegisterDeclType("email", DECL_EMAIL, axDeclAllocatorOf<axDeclEmail>);
	RegisterDeclType("video", DECL_VIDEO, axDeclAllocatorOf<axDeclVideo>);
	RegisterDeclType("audio", DECL_AUDIO, axDeclAllocatorOf<axDeclAudio>);

	// Folders follow the types because their files are read at once, and looking up a declaration
	// of an unregistered type is a fatal error.
	RegisterDeclFolder("materials", ".mtr", DECL_MATERIAL);
	RegisterDeclFolder("skins", ".skin", DECL_SKIN);
	RegisterDeclFolder("sound", ".sndshd", DECL_SOUND);

	RegisterCommands();
}

void axDeclManagerLocal::Shutdown() {
	// Taken before FreeAll empties the type list. It keeps a second Shutdown, or one without Init,
	// from removing commands and directories.
	const bool wasRunning = declTypes.Num() > 0;
	FreeAll();
	if (wasRunning) {
		RemoveCommands();
	}
	// Generated declaration files are removed as they are loaded; only
	// their directories are left.
	if (wasRunning && axLib::fileSystem) {
		if (axLib::sys) {
			axLib::sys->DebugPrintf("Clean generated directory\n");
		}
		axLib::fileSystem->RemoveEmptyDirs("_program_generated");
	}
}

void axDeclManagerLocal::FreeAll() {
	for (int type = 0; type < DECL_MAX_TYPES; type++) {
		axList<axDeclLocal *> &decls = linearLists[type];
		for (int i = 0; i < decls.Num(); i++) {
			axDeclLocal *decl = decls[i];
			if (decl->declObject) {
				// The object goes before its record: FreeData may forward through base, which
				// points at the record.
				decl->declObject->FreeData();
				delete decl->declObject;
			}
			decl->FreeText();
			delete decl;
		}
		decls.Clear();
		hashTables[type].Free();
	}
	for (int i = 0; i < loadedFiles.Num(); i++) {
		delete loadedFiles[i];
	}
	loadedFiles.Clear();
	for (int i = 0; i < declTypes.Num(); i++) {
		delete declTypes[i];
	}
	declTypes.Clear();
	for (int i = 0; i < declFolders.Num(); i++) {
		delete declFolders[i];
	}
	declFolders.Clear();
	// The records this chain led to were deleted above, and the implicit file itself lives on as a
	// member.
	implicitDecls.decls = nullptr;
	indent = 0;
	insideLevelLoad = false;
	axDeclHuffman::Shutdown();
}

void axDeclManagerLocal::RegisterDeclType(const char *typeName, axDeclType type, axDeclAllocator allocator) {
	if (type < 0 || type >= DECL_MAX_TYPES) {
		axLib::common->Warning("axDeclManager::RegisterDeclType: bad type: %i", type);
		return;
	}
	if (type < declTypes.Num() && declTypes[type]) {
		axLib::common->Warning("axDeclManager::RegisterDeclType: type '%s' already exists", typeName);
		return;
	}
	axDeclTypeInfo *info = new axDeclTypeInfo{typeName, type, allocator};
	// The list is indexed by type number, so skipped numbers are filled with null. With only type
	// 0 present, registering DECL_SKIN (2) appends two nulls, making three entries, and then sets
	// entry 2; entry 1 stays null. Readers of the list must therefore test for null.
	while (declTypes.Num() <= type) {
		declTypes.Append(nullptr);
	}
	declTypes[type] = info;
}

// Registering a known folder again adds no second entry, but its files are still listed and parsed
// again.
void axDeclManagerLocal::RegisterDeclFolder(const char *folder, const char *extension, axDeclType defaultType) {
	bool known = false;
	for (int i = 0; i < declFolders.Num() && !known; i++) {
		known = !declFolders[i]->folder.CompareNoCase(folder) && !declFolders[i]->extension.CompareNoCase(extension);
	}
	if (!known) {
		declFolders.Append(new axDeclFolder{folder, extension, defaultType});
	}

	axFileListing *list = axLib::fileSystem->ListFiles(folder, extension, true);
	for (int i = 0; i < list->GetNumFiles(); i++) {
		axStr fileName;
		axStr::Format(fileName, "%s/%s", folder, list->GetFile(i));
		// One axDeclFile is kept per file name, ignoring case, so records that point at it stay
		// attached when the file is parsed again.
		axDeclFile *file = FindLoadedFile(fileName.Text());
		if (!file) {
			file = new axDeclFile(fileName.Text(), defaultType);
			loadedFiles.Append(file);
		}
		file->LoadAndParse();
	}
	axLib::fileSystem->FreeFileList(list);
}

axDeclFile *axDeclManagerLocal::FindLoadedFile(const char *fileName) const {
	for (int i = 0; i < loadedFiles.Num(); i++) {
		if (!loadedFiles[i]->fileName.CompareNoCase(fileName)) {
			return loadedFiles[i];
		}
	}
	return nullptr;
}

// Each counted declaration adds its running number and its text checksum, so the result depends on
// the order of declarations as well as on their texts. Implicit declarations and the four types
// tested below don't count and don't use up a number.
uint32_t axDeclManagerLocal::GetChecksum() const {
	std::vector<unsigned char> pairs;
	uint32_t n = 0;
	for (int type = 0; type < DECL_MAX_TYPES; type++) {
		if (type == DECL_PDA || type == DECL_VIDEO || type == DECL_AUDIO || type == DECL_EMAIL) {
			continue;
		}
		for (int i = 0; i < linearLists[type].Num(); i++) {
			const axDeclLocal *decl = linearLists[type][i];
			if (decl->IsImplicit()) {
				continue;
			}
			const uint32_t words[2] = {n, decl->checksum};
			for (uint32_t word : words) {
				// Written lowest byte first, so the result is the same on any byte order. The
				// second counted declaration (number 1) with checksum 0x11223344 adds the bytes 01
				// 00 00 00 44 33 22 11.
				for (int b = 0; b < 4; b++) {
					pairs.push_back(static_cast<unsigned char>(word >> (8 * b)));
				}
			}
			n++;
		}
	}
	return MD5_BlockChecksum(pairs.data(), static_cast<int>(pairs.size()));
}

const char *axDeclManagerLocal::GetDeclNameFromType(axDeclType type) const {
	const axDeclTypeInfo *info = GetDeclType(type);
	if (!info) {
		axLib::common->FatalError("axDeclManager::GetDeclNameFromType: bad type: %i", type);
	}
	return info->typeName.Text();
}

axDeclType axDeclManagerLocal::GetDeclTypeFromName(const char *typeName) const {
	for (int i = 0; i < declTypes.Num(); i++) {
		if (declTypes[i] && !declTypes[i]->typeName.CompareNoCase(typeName)) {
			return declTypes[i]->type;
		}
	}
	return DECL_MAX_TYPES;
}

// "Textures\Wall.TGA" becomes "textures/wall": letters A to Z are lowered, the backslash is
// turned, and the last dot, at position 13, is where the text ends. Without a dot the whole name
// stays. At most 1024 characters are read.
void axDeclManagerLocal::MakeNameCanonical(const char *name, axStr &out) {
	constexpr int maxLength = 1024;
	char text[maxLength + 1];
	int lastDot = -1;
	int length = 0;
	for (; name[length] && length < maxLength; length++) {
		char c = name[length];
		if (c == '\\') {
			c = '/';
		} else if (c >= 'A' && c <= 'Z') {
			c = static_cast<char>(c + ('a' - 'A'));
		} else if (c == '.') {
			lastDot = length;
		}
		text[length] = c;
	}
	text[lastDot >= 0 ? lastDot : length] = '\0';
	out = text;
}

void axDeclManagerLocal::AddToType(axDeclLocal *decl) {
	// The number is taken before the append, so it equals the record's position in the list. The
	// hash table holds that position, not a pointer, so records must not be moved within the list.
	// The name has to be set before this call, as the key is made from it.
	decl->index = linearLists[decl->type].Num();
	hashTables[decl->type].Add(hashTables[decl->type].GenerateKey(decl->name.Text(), false), decl->index);
	linearLists[decl->type].Append(decl);
}

// Returns the record without allocating its object or parsing. The chain holds list positions; the
// stored whole hash is compared first, so that the string compare runs only on likely matches.
axDeclLocal *axDeclManagerLocal::FindTypeWithoutParsing(axDeclType type, const char *name, bool makeDefault) {
	if (!GetDeclType(type)) {
		axLib::common->FatalError("axDeclManager::FindTypeWithoutParsing: bad type: %i", type);
	}
	axStr canonicalName;
	MakeNameCanonical(name, canonicalName);
	const axHashIndex &hash = hashTables[type];
	const int nameHash = axStr::IHash(canonicalName.Text());
	// The key has to be generated with the same arguments as in AddToType, or the search would
	// look in the wrong chain.
	for (int i = hash.First(hash.GenerateKey(canonicalName.Text(), false)); i != -1; i = hash.Next(i)) {
		axDeclLocal *decl = linearLists[type][i];
		if (decl->nameHash == nameHash && !decl->name.CompareNoCase(canonicalName.Text())) {
			if (decl_show.GetInteger() > 1) {
				MediaPrint("referencing %s %s\n", declTypes[type]->typeName.Text(), name);
			}
			return decl;
		}
	}
	if (!makeDefault) {
		return nullptr;
	}
	// A missing declaration becomes a record with no text and no object, still unparsed. The first
	// ParseOnDemand then gives it generated text or the default definition.
	axDeclLocal *decl = new axDeclLocal;
	decl->SetName(canonicalName);
	decl->type = type;
	// Created outside a level load, it is spared by Purge until a FindType during a load clears
	// this.
	decl->parsedOutsideLevelLoad = !insideLevelLoad;
	decl->sourceFile = &implicitDecls;
	AddToType(decl);
	return decl;
}

// A null or empty name is looked up as "_emptyName". With makeDefault set, a missing name yields a
// new record that is parsed right here, so callers get an object with default data.
const axDecl *axDeclManagerLocal::FindType(axDeclType type, const char *name, bool makeDefault) {
	if (!name || !name[0]) {
		name = "_emptyName";
	}
	axDeclLocal *decl = FindTypeWithoutParsing(type, name, makeDefault);
	if (!decl) {
		return nullptr;
	}
	decl->AllocateSelf();
	if (decl->declState == DS_UNPARSED) {
		decl->ParseOnDemand();
	}
	decl->everReferenced = true;
	decl->referencedThisLevel = true;
	// A lookup during a level load makes the declaration subject to the next purge, even if it was
	// first parsed outside one. A later lookup outside a load doesn't undo this.
	if (insideLevelLoad) {
		decl->parsedOutsideLevelLoad = false;
	}
	return decl->declObject;
}

// Even with makeDefault set the result can be null: a record created here has no object yet.
const axDecl *axDeclManagerLocal::FindDeclWithoutParsing(axDeclType type, const char *name, bool makeDefault) {
	const axDeclLocal *decl = FindTypeWithoutParsing(type, name, makeDefault);
	return decl ? decl->declObject : nullptr;
}

int axDeclManagerLocal::GetNumDecls(axDeclType type) {
	if (!GetDeclType(type)) {
		axLib::common->FatalError("axDeclManager::GetNumDecls: bad type: %i", type);
	}
	return linearLists[type].Num();
}

const axDecl *axDeclManagerLocal::DeclByIndex(axDeclType type, int index, bool forceParse) {
	if (!GetDeclType(type)) {
		axLib::common->FatalError("axDeclManager::DeclByIndex: bad type: %i", type);
	}
	if (index < 0 || index >= linearLists[type].Num()) {
		axLib::common->Error("axDeclManager::DeclByIndex: out of range");
	}
	axDeclLocal *decl = linearLists[type][index];
	// Allocated even without forceParse, so the caller gets an object, though perhaps one whose
	// text is not parsed yet. Unlike FindType, this doesn't mark the declaration as referenced.
	decl->AllocateSelf();
	if (forceParse && decl->declState == DS_UNPARSED) {
		decl->ParseOnDemand();
	}
	return decl->declObject;
}

void axDeclManagerLocal::BeginLevelLoad() {
	// Set before the purge, which parses default definitions: lookups made by those parses already
	// belong to the new level. They may also add records, so the list length is read again on each
	// pass.
	insideLevelLoad = true;
	for (int type = 0; type < DECL_MAX_TYPES; type++) {
		for (int i = 0; i < linearLists[type].Num(); i++) {
			linearLists[type][i]->Purge();
		}
	}
}

// Prints nothing while decl_show is 0. ParseOnDemand raises indent around each parse, so a nested
// one appears four spaces further in. Messages are cut to fit the buffer.
void axDeclManagerLocal::MediaPrint(const char *fmt, ...) {
	if (!decl_show.GetInteger()) {
		return;
	}
	for (int i = 0; i < indent; i++) {
		axLib::common->Printf("    ");
	}
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	axLib::common->Printf("%s", text);
}

// Materials and sound shaders derive from axDecl alone, so a declaration's
// address is theirs; the manager names neither type, which the services
// above it define.
const axMaterial *axDeclManagerLocal::FindMaterial(const char *name, bool makeDefault) {
	return reinterpret_cast<const axMaterial *>(FindType(DECL_MATERIAL, name, makeDefault));
}

const axDeclSkin *axDeclManagerLocal::FindSkin(const char *name, bool makeDefault) {
	return static_cast<const axDeclSkin *>(FindType(DECL_SKIN, name, makeDefault));
}

const axSoundShader *axDeclManagerLocal::FindSound(const char *name, bool makeDefault) {
	return reinterpret_cast<const axSoundShader *>(FindType(DECL_SOUND, name, makeDefault));
}

const axMaterial *axDeclManagerLocal::MaterialByIndex(int index, bool forceParse) {
	return reinterpret_cast<const axMaterial *>(DeclByIndex(DECL_MATERIAL, index, forceParse));
}

// The skin class is defined by an included header, so a checked static_cast does here what needs
// reinterpret_cast for the material and sound types.
const axDeclSkin *axDeclManagerLocal::SkinByIndex(int index, bool forceParse) {
	return static_cast<const axDeclSkin *>(DeclByIndex(DECL_SKIN, index, forceParse));
}

const axSoundShader *axDeclManagerLocal::SoundByIndex(int index, bool forceParse) {
	return reinterpret_cast<const axSoundShader *>(DeclByIndex(DECL_SOUND, index, forceParse));
}

// Only prints; whether the parse goes on is up to the caller.
void DeclRefused(const axLexer &src, const char *fmt, ...) {
	char reason[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(reason, sizeof(reason), fmt, args);
	va_end(args);
	axLib::common->Printf("file %s, line %d: %s\n", src.GetFileName(), src.GetLineNum(), reason);
}
