// Declarations: their types, states and the manager's interface.
#ifndef VORN3_FRAMEWORK_DECL_DECLMANAGER_H
#define VORN3_FRAMEWORK_DECL_DECLMANAGER_H

#include <cstddef>
#include <cstdint>

#include "lib/core/Lib.h"
#include "lib/text/Lexer.h"

class axCmdArgs;
class axDict;
class axFile;
class axMaterial;
class axDeclSkin;
class axSoundShader;

// The kinds of text declaration, numbered as everywhere in the engine.
enum axDeclType {
	DECL_TABLE = 0,
	DECL_MATERIAL,
	DECL_SKIN,
	DECL_SOUND,
	DECL_ENTITYDEF,
	DECL_MODELDEF,
	DECL_FX,
	DECL_PARTICLE,
	DECL_AF,
	DECL_PDA,
	DECL_VIDEO,
	DECL_AUDIO,
	DECL_EMAIL,
	DECL_MODELEXPORT,
	DECL_MAPDEF,
	// Type numbers run below this; the value itself stands for no type.
	DECL_MAX_TYPES = 32
};

enum axDeclState {
	DS_UNPARSED = 0,
	DS_DEFAULTED = 1,
	DS_PARSED = 2,
};

// The lexer flags of every declaration text: errors become warnings, no
// string joining or escapes, path names and long literals allowed.
const int DECL_LEXER_FLAGS = LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH |
	LEXER_PATH_NAMES | LEXER_LONG_LITERALS | LEXER_BACKSLASH_JOIN;

class axDecl;

// The manager's record of one declaration: its name, source and text.
class axDeclBase {
public:
	virtual ~axDeclBase() = default;
	virtual const char *GetName() const = 0;
	virtual axDeclType GetType() const = 0;
	virtual axDeclState GetState() const = 0;
	virtual bool IsImplicit() const = 0;
	virtual bool IsValid() const = 0;
	virtual void Invalidate() = 0;
	virtual void Reload() = 0;
	virtual void EnsureNotPurged() = 0;
	virtual int Index() const = 0;
	virtual int GetLineNum() const = 0;
	virtual const char *GetFileName() const = 0;
	virtual void GetText(char *text) const = 0;
	virtual int GetTextLength() const = 0;
	virtual void SetText(const char *text) = 0;
	virtual bool ReplaceSourceFileText() = 0;
	virtual bool SourceFileChanged() const = 0;
	virtual void MakeDefault() = 0;
	virtual bool EverReferenced() const = 0;
	virtual bool SetDefaultText() = 0;
	virtual const char *DefaultDefinition() const = 0;
	virtual bool Parse(const char *text, int textLength) = 0;
	virtual void FreeData() = 0;
	virtual size_t Size() const = 0;
	virtual void List() const = 0;
	virtual void Print() const = 0;
};

// The base of every declaration kind: the parsed data of one declaration,
// tied to the manager's record through `base`.
class axDecl {
public:
	axDecl() : base(nullptr) {}
	virtual ~axDecl() = default;
	axDecl(const axDecl &) = delete;
	axDecl &operator=(const axDecl &) = delete;

	// Stores generated text for a declaration that has none; false when the kind makes none.
	virtual bool SetDefaultText() { return base->SetDefaultText(); }
	virtual const char *DefaultDefinition() const { return base->DefaultDefinition(); }
	virtual bool Parse(const char *text, int textLength) { return base->Parse(text, textLength); }
	virtual void FreeData() { base->FreeData(); }
	virtual size_t Size() const { return base->Size(); }
	virtual void List() const { base->List(); }
	virtual void Print() const { base->Print(); }

	const char *GetName() const { return base->GetName(); }
	axDeclType GetType() const { return base->GetType(); }
	axDeclState GetState() const { return base->GetState(); }
	bool IsImplicit() const { return base->IsImplicit(); }
	bool IsValid() const { return base->IsValid(); }
	void Invalidate() { base->Invalidate(); }
	void Reload() { base->Reload(); }
	void EnsureNotPurged() { base->EnsureNotPurged(); }
	int Index() const { return base->Index(); }
	int GetLineNum() const { return base->GetLineNum(); }
	const char *GetFileName() const { return base->GetFileName(); }
	// Writes the text and its terminator into a buffer of GetTextLength() + 1 bytes.
	void GetText(char *text) const { base->GetText(text); }
	int GetTextLength() const { return base->GetTextLength(); }
	void SetText(const char *text) { base->SetText(text); }
	bool ReplaceSourceFileText() { return base->ReplaceSourceFileText(); }
	bool SourceFileChanged() const { return base->SourceFileChanged(); }
	void MakeDefault() { base->MakeDefault(); }
	bool EverReferenced() const { return base->EverReferenced(); }

	// Starts the lexer on the declaration's text just past its opening brace,
	// naming the file and line in its messages.
	void OpenBody(axLexer &src, const char *text, int textLength, int flags = DECL_LEXER_FLAGS) const {
		src.LoadMemory(text, textLength, GetFileName(), GetLineNum());
		src.SetFlags(flags);
		src.SkipUntilString("{");
	}

	axDeclBase *base;
};

// A declaration refused, printed for the user with the file and line the
// lexer stands at, and the reason.
void DeclRefused(const axLexer &src, const char *fmt, ...) AX_PRINTF_LIKE(2, 3);

// Makes a new declaration object of one kind.
typedef axDecl *(*axDeclAllocator)();

template <class T> axDecl *axDeclAllocatorOf() {
	return new T;
}

// The declaration manager: registers the declaration types and folders,
// keeps every declaration's text and parses it when first asked for.
class axDeclManager {
public:
	virtual ~axDeclManager() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	// Re-reads the changed declaration files, or every file when forced.
	virtual void Reload(bool force) = 0;
	// Declarations parsed inside a level load are purged at the next one.
	virtual void BeginLevelLoad() = 0;
	virtual void EndLevelLoad() = 0;

	virtual void RegisterDeclType(const char *typeName, axDeclType type, axDeclAllocator allocator) = 0;
	// Registers the folder and reads every file of it with the extension.
	virtual void RegisterDeclFolder(const char *folder, const char *extension, axDeclType defaultType) = 0;
	// A checksum over the text of every declaration read from a file.
	virtual uint32_t GetChecksum() const = 0;
	virtual int GetNumDeclTypes() const = 0;
	virtual const char *GetDeclNameFromType(axDeclType type) const = 0;
	// DECL_MAX_TYPES when no type has the keyword.
	virtual axDeclType GetDeclTypeFromName(const char *typeName) const = 0;

	// The declaration parsed; with makeDefault a missing one is created
	// defaulted, otherwise null is returned for it.
	virtual const axDecl *FindType(axDeclType type, const char *name, bool makeDefault = true) = 0;
	// The declaration's object, which is null until it was first asked for.
	virtual const axDecl *FindDeclWithoutParsing(axDeclType type, const char *name, bool makeDefault = true) = 0;
	virtual void ReloadFile(const char *filename, bool force) = 0;

	virtual int GetNumDecls(axDeclType type) = 0;
	// The declaration at the index; parsed first only when forceParse is set.
	virtual const axDecl *DeclByIndex(axDeclType type, int index, bool forceParse = true) = 0;

	virtual void ListType(const axCmdArgs &args, axDeclType type) = 0;
	virtual void PrintType(const axCmdArgs &args, axDeclType type) = 0;

	// A declaration with its default text, at the end of the named file.
	virtual axDecl *CreateNewDecl(axDeclType type, const char *name, const char *fileName) = 0;
	virtual bool RenameDecl(axDeclType type, const char *oldName, const char *newName) = 0;

	// Prints indented by the parse depth, when decl_show is set.
	virtual void MediaPrint(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
	// Writes a "touch" line for every declaration referenced this level.
	virtual void WritePrecacheCommands(axFile *f) = 0;

	// The material of the name; a default one when it is missing and makeDefault is set.
	virtual const axMaterial *FindMaterial(const char *name, bool makeDefault = true) = 0;
	virtual const axDeclSkin *FindSkin(const char *name, bool makeDefault = true) = 0;
	virtual const axSoundShader *FindSound(const char *name, bool makeDefault = true) = 0;
	virtual const axMaterial *MaterialByIndex(int index, bool forceParse = true) = 0;
	virtual const axDeclSkin *SkinByIndex(int index, bool forceParse = true) = 0;
	virtual const axSoundShader *SoundByIndex(int index, bool forceParse = true) = 0;

	// Writes a declaration built from the pairs into a generated file, loads
	// it and removes the file again.
	virtual const axDecl *GenerateDecl(axDeclType type, const char *name, const axDict &dict, bool overwrite) = 0;
	// Changes one pair of a parsed entity definition; a null value deletes it.
	virtual bool SetEntityDefKey(const char *name, const char *key, const char *value) = 0;
};

extern axDeclManager *declManager;

#endif
