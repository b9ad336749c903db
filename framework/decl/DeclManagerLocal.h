// The declaration manager's one implementation, its files and records.
#ifndef VORN3_FRAMEWORK_DECL_DECLMANAGERLOCAL_H
#define VORN3_FRAMEWORK_DECL_DECLMANAGERLOCAL_H

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

// Keeps the text of each declaration apart from its parsed object, so that the object can be
// emptied and rebuilt at any time. The manager owns one record per declaration, listed by type and
// found through a hash table of list positions; each record points to the file it came from and to
// an object made on first use. A record starts unparsed, is parsed or defaulted on demand, and
// returns to unparsed when purged or invalidated. Files, records and the manager are friends and
// change each other's fields directly.
class axDeclLocal;

struct axDeclTypeInfo {
	// The keyword of the type, compared without regard to case.
	axStr typeName;
	axDeclType type;
	axDeclAllocator allocator;
};

struct axDeclFolder {
	axStr folder;
	axStr extension;
	// Handed to each axDeclFile created for a file in this folder.
	axDeclType defaultType;
};

// One declaration file as last read.
class axDeclFile {
public:
	// Reads nothing; until the file is loaded its size is 0, and SourceFileChanged reports no
	// change.
	axDeclFile(const char *fileName, axDeclType defaultType) : fileName(fileName), defaultType(defaultType) {}

	// Cuts the file into declarations; returns its checksum, 0 when it could not be parsed.
	uint32_t LoadAndParse();
	// Reads the file again when forced, never read, or changed on disk.
	void Reload(bool force);

	axStr fileName;
	axDeclType defaultType;
	// Compared, together with fileSize, with the file on disk to detect a change.
	int32_t timestamp = 0;
	uint32_t checksum = 0;
	int fileSize = 0;
	int numLines = 0;
	// The file's declarations, newest first.
	axDeclLocal *decls = nullptr;
};

// The manager's record of one declaration.
class axDeclLocal : public axDeclBase {
	friend class axDeclFile;
	friend class axDeclManagerLocal;

public:
	axDeclLocal();

	const char *GetName() const override { return name.Text(); }
	axDeclType GetType() const override { return type; }
	axDeclState GetState() const override { return declState; }
	bool IsImplicit() const override;
	// True for a defaulted declaration too; GetState tells the two apart.
	bool IsValid() const override { return declState != DS_UNPARSED; }
	// Changes only the state: the object keeps its old data until the next ParseOnDemand frees it.
	void Invalidate() override { declState = DS_UNPARSED; }
	void Reload() override;
	void EnsureNotPurged() override;
	int Index() const override { return index; }
	int GetLineNum() const override { return sourceLine; }
	const char *GetFileName() const override;
	void GetText(char *text) const override;
	int GetTextLength() const override { return textLength; }
	void SetText(const char *text) override;
	bool ReplaceSourceFileText() override;
	bool SourceFileChanged() const override;
	void MakeDefault() override;
	bool EverReferenced() const override { return everReferenced; }
	bool SetDefaultText() override { return false; }
	// An empty body, enough for the base Parse, which skips it. Kinds that need real default data
	// override this in their axDecl class.
	const char *DefaultDefinition() const override { return "{ }"; }
	bool Parse(const char *text, int textLength) override;
	void FreeData() override {}
	size_t Size() const override;
	void List() const override;
	void Print() const override {}

	// Keeps the name and its hash in step; setting the name alone would make lookups miss the
	// record. The name must already be canonical.
	void SetName(const axStr &canonicalName) {
		name = canonicalName;
		nameHash = axStr::IHash(name.Text());
	}
	// Stores the text coded; sets its length and checksum.
	void SetTextLocal(const char *text, int length);

private:
	void AllocateSelf();
	void ParseOnDemand();
	void Purge();
	void FreeText();

	// Null until AllocateSelf, then the same object until FreeAll deletes it. This is the pointer
	// lookups hand out.
	axDecl *declObject = nullptr;
	axStr name;
	// The whole hash of the name, which rules out most names of a chain at once.
	int nameHash = 0;
	// Owned by the record; null means the declaration has no text.
	unsigned char *compressedText = nullptr;
	// Length of the plain text without its terminator; compressedLength counts the coded bytes.
	int textLength = 0;
	int compressedLength = 0;
	// Not owned. Pointing at the manager's implicitDecls is what makes a declaration implicit.
	axDeclFile *sourceFile = nullptr;
	int sourceOffset = 0;
	int sourceLength = 0;
	int sourceLine = 0;
	// Taken over the plain text, and the value GetChecksum collects.
	uint32_t checksum = 0;
	axDeclType type = DECL_ENTITYDEF;
	axDeclState declState = DS_UNPARSED;
	// Position in the list of its type, which is also the value held in the hash table.
	int index = 0;
	// While true, Purge leaves the declaration alone.
	bool parsedOutsideLevelLoad = false;
	// Stays set through purges, unlike referencedThisLevel.
	bool everReferenced = false;
	bool referencedThisLevel = false;
	bool redefinedInReload = false;
	axDeclLocal *nextInFile = nullptr;
};

class axDeclManagerLocal : public axDeclManager {
	friend class axDeclFile;
	friend class axDeclLocal;

public:
	axDeclManagerLocal();
	~axDeclManagerLocal() override;

	void Init() override;
	void Shutdown() override;
	void Reload(bool force) override;
	void BeginLevelLoad() override;
	void EndLevelLoad() override { insideLevelLoad = false; }
	void RegisterDeclType(const char *typeName, axDeclType type, axDeclAllocator allocator) override;
	void RegisterDeclFolder(const char *folder, const char *extension, axDeclType defaultType) override;
	uint32_t GetChecksum() const override;
	int GetNumDeclTypes() const override { return declTypes.Num(); }
	const char *GetDeclNameFromType(axDeclType type) const override;
	axDeclType GetDeclTypeFromName(const char *typeName) const override;
	const axDecl *FindType(axDeclType type, const char *name, bool makeDefault = true) override;
	const axDecl *FindDeclWithoutParsing(axDeclType type, const char *name, bool makeDefault = true) override;
	void ReloadFile(const char *filename, bool force) override;
	int GetNumDecls(axDeclType type) override;
	const axDecl *DeclByIndex(axDeclType type, int index, bool forceParse = true) override;
	void ListType(const axCmdArgs &args, axDeclType type) override;
	void PrintType(const axCmdArgs &args, axDeclType type) override;
	axDecl *CreateNewDecl(axDeclType type, const char *name, const char *fileName) override;
	bool RenameDecl(axDeclType type, const char *oldName, const char *newName) override;
	void MediaPrint(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	void WritePrecacheCommands(axFile *f) override;
	const axMaterial *FindMaterial(const char *name, bool makeDefault = true) override;
	const axDeclSkin *FindSkin(const char *name, bool makeDefault = true) override;
	const axSoundShader *FindSound(const char *name, bool makeDefault = true) override;
	const axMaterial *MaterialByIndex(int index, bool forceParse = true) override;
	const axDeclSkin *SkinByIndex(int index, bool forceParse = true) override;
	const axSoundShader *SoundByIndex(int index, bool forceParse = true) override;
	const axDecl *GenerateDecl(axDeclType type, const char *name, const axDict &dict, bool overwrite) override;
	bool SetEntityDefKey(const char *name, const char *key, const char *value) override;

	axDeclLocal *FindTypeWithoutParsing(axDeclType type, const char *name, bool makeDefault = true);
	// Null both for numbers beyond the list and for gaps in it. After Init alone the list reaches
	// DECL_MAPDEF (14), yet 5, DECL_MODELDEF, still gives null.
	const axDeclTypeInfo *GetDeclType(int type) const {
		return type >= 0 && type < declTypes.Num() ? declTypes[type] : nullptr;
	}
	// Lower case, "/" for "\", cut at the last ".".
	static void MakeNameCanonical(const char *name, axStr &out);

	// The console commands of the declarations.
	static void ListDecls_f(const axCmdArgs &args);
	static void ReloadDecls_f(const axCmdArgs &args);
	static void TouchDecl_f(const axCmdArgs &args);

private:
	void RegisterCommands();
	void RemoveCommands();
	void FreeAll();
	axDeclFile *FindLoadedFile(const char *fileName) const;
	// Adds the record to its type's list and name table.
	void AddToType(axDeclLocal *decl);

	// Indexed by type number, with null for types not registered.
	axList<axDeclTypeInfo *> declTypes;
	axList<axDeclFolder *> declFolders;
	axList<axDeclFile *> loadedFiles;
	// Each table maps a name's key to positions in the list of the same type below, so the two
	// must change together.
	axHashIndex hashTables[DECL_MAX_TYPES];
	axList<axDeclLocal *> linearLists[DECL_MAX_TYPES];
	axDeclFile implicitDecls;
	// Depth of nested parses, used by MediaPrint for its indentation.
	int indent = 0;
	// True from BeginLevelLoad to EndLevelLoad.
	bool insideLevelLoad = false;
};

// The same object as declManager, seen as its concrete class for the code that needs the records.
extern axDeclManagerLocal &declManagerLocal;
// Prints parses at 1, references too at 2.
extern axCVar decl_show;

#endif
