// The manager's record of one declaration: its text, parse on demand,
// default definition, purge and reload.
#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclHuffman.h"
#include "framework/decl/DeclManagerLocal.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Heap.h"
#include "lib/hash/Md5.h"
#include "lib/text/ParseDepth.h"

namespace {

// A heap block freed however the scope is left (a parse may raise an error).
class axScopedBlock {
public:
	explicit axScopedBlock(int size) : block(static_cast<char *>(Mem_Alloc(size))) {}
	~axScopedBlock() { Mem_Free(block); }
	axScopedBlock(const axScopedBlock &) = delete;
	axScopedBlock &operator=(const axScopedBlock &) = delete;
	char *Get() const { return block; }

private:
	char *block;
};

// Nesting of MakeDefault: a default definition that itself defaults would never end.
int makeDefaultDepth = 0;

} // namespace

axDeclLocal::axDeclLocal() : name("unnamed") {}

bool axDeclLocal::IsImplicit() const {
	return sourceFile == &declManagerLocal.implicitDecls;
}

const char *axDeclLocal::GetFileName() const {
	return sourceFile ? sourceFile->fileName.Text() : "*invalid*";
}

void axDeclLocal::GetText(char *text) const {
	if (compressedText) {
		axDeclHuffman::DecompressText(text, textLength, compressedText, compressedLength);
	} else {
		text[0] = '\0';
	}
}

void axDeclLocal::SetText(const char *text) {
	SetTextLocal(text, static_cast<int>(std::strlen(text)));
}

// The checksum is left as it was; only the coded text and its two lengths are cleared.
void axDeclLocal::FreeText() {
	Mem_Free(compressedText);
	compressedText = nullptr;
	compressedLength = 0;
	textLength = 0;
}

// The old coded text is freed before the new one is stored, and the checksum is taken over the
// plain text, not its coded form.
void axDeclLocal::SetTextLocal(const char *text, int length) {
	FreeText();
	checksum = MD5_BlockChecksum(text, length);
	// The worst case gives every character the longest code, rounded up to whole bytes: with a
	// longest code of 11 bits, a text of 100 characters gets (11 + 7) / 8 = 2 bytes each, 200 in
	// all. The exact size is known only after coding, hence the scratch block and the copy.
	const int maxBytes = length * ((axDeclHuffman::MaxBits() + 7) / 8);
	axScopedBlock coded(maxBytes);
	compressedLength = axDeclHuffman::HuffmanCompressText(text, length, reinterpret_cast<unsigned char *>(coded.Get()),
		maxBytes);
	compressedText = static_cast<unsigned char *>(Mem_Alloc(compressedLength));
	if (compressedLength) {
		std::memcpy(compressedText, coded.Get(), compressedLength);
	}
	textLength = length;
}

// An unread file and the implicit one have a size of 0 and count as unchanged.
bool axDeclLocal::SourceFileChanged() const {
	if (!sourceFile || sourceFile->fileSize <= 0) {
		return false;
	}
	int32_t newTimestamp = 0;
	const int newLength = axLib::fileSystem->ReadFile(GetFileName(), nullptr, &newTimestamp);
	return newLength != sourceFile->fileSize || newTimestamp != sourceFile->timestamp;
}

// Reloads the whole source file, unforced, not this declaration alone.
void axDeclLocal::Reload() {
	if (sourceFile) {
		sourceFile->Reload(false);
	}
}

void axDeclLocal::EnsureNotPurged() {
	if (declState == DS_UNPARSED) {
		ParseOnDemand();
	}
}

// The object is made once and keeps its address through purges and reparses. Its base must be set
// before anything else is called on it, since axDecl's methods forward through it.
void axDeclLocal::AllocateSelf() {
	if (!declObject) {
		declObject = declManagerLocal.GetDeclType(type)->allocator();
		declObject->base = this;
	}
}

void axDeclLocal::ParseOnDemand() {
	axDeclManagerLocal &manager = declManagerLocal;
	AllocateSelf();
	declObject->FreeData();
	manager.MediaPrint("parsing %s %s\n", manager.GetDeclNameFromType(type), name.Text());

	bool generatedText = false;
	// A declaration without text may get a generated one here, which lives only for this parse.
	if (!compressedText) {
		generatedText = declObject->SetDefaultText();
	}
	manager.indent++;
	// A parse that reaches another declaration (an entityDef's parent) nests
	// one level deeper.
	const axParseDepth nesting(GetFileName(), GetLineNum());
	if (compressedText && !nesting.Refused()) {
		// Parsed before the parse, so that a declaration reached again from
		// inside its own parse is not parsed twice.
		declState = DS_PARSED;
		axScopedBlock text(textLength + 1);
		GetText(text.Get());
		declObject->Parse(text.Get(), textLength);
	} else {
		MakeDefault();
	}
	if (generatedText) {
		FreeText();
	}
	manager.indent--;
}

void axDeclLocal::MakeDefault() {
	declManagerLocal.MediaPrint("DEFAULTED\n");
	// Set before the parse, so that a lookup from inside it doesn't start ParseOnDemand on this
	// declaration again.
	declState = DS_DEFAULTED;
	AllocateSelf();
	const char *defaultText = declObject->DefaultDefinition();

	struct axDepth {
		axDepth() { makeDefaultDepth++; }
		~axDepth() { makeDefaultDepth--; }
	} depth;
	if (makeDefaultDepth > 100) {
		axLib::common->FatalError("axDecl::MakeDefault: bad DefaultDefinition(): %s", defaultText);
	}
	declObject->FreeData();
	declObject->Parse(defaultText, static_cast<int>(std::strlen(defaultText)));
}

// Holders of the object keep a usable pointer: it is refilled with default data, not deleted. The
// state is reset last because MakeDefault leaves DS_DEFAULTED, which would stop the next FindType
// from parsing the real text.
void axDeclLocal::Purge() {
	if (parsedOutsideLevelLoad) {
		return;
	}
	referencedThisLevel = false;
	MakeDefault();
	declState = DS_UNPARSED;
}

// The parse for kinds without their own: skips the braced body and stores nothing.
bool axDeclLocal::Parse(const char *text, int length) {
	axLexer src;
	src.LoadMemory(text, length, GetFileName(), GetLineNum());
	src.SetFlags(DECL_LEXER_FLAGS);
	src.SkipUntilString("{");
	src.SkipBracedSection(false);
	return true;
}

size_t axDeclLocal::Size() const {
	return sizeof(axDecl) + name.HeapAllocated();
}

void axDeclLocal::List() const {
	axLib::common->Printf("%s\n", name.Text());
}
