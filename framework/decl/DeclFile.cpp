// One declaration file cut into its declarations, and its reload.
#include "framework/Common.h"
#include "framework/decl/DeclManagerLocal.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/hash/Md5.h"

namespace {

// Text the lexer cannot read ends the file there, with every declaration
// after it.
void Unreadable(const axLexer &src) {
	DeclRefused(src, "%s; the rest of the file is not read", src.GetLastError());
}

}

uint32_t axDeclFile::LoadAndParse() {
	axDeclManagerLocal &manager = declManagerLocal;
	axLib::common->DevPrintf("...loading '%s'\n", fileName.Text());

	void *buffer = nullptr;
	int32_t newTimestamp = 0;
	const int length = axLib::fileSystem->ReadFile(fileName.Text(), &buffer, &newTimestamp);
	if (length == -1) {
		axLib::common->FatalError("couldn't load %s", fileName.Text());
	}
	timestamp = newTimestamp;
	const char *text = static_cast<const char *>(buffer);
	axLexer src;
	if (!src.LoadMemory(text, length, fileName.Text())) {
		axLib::fileSystem->FreeFile(buffer);
		axLib::common->Error("Couldn't parse %s", fileName.Text());
	}
	src.SetFlags(DECL_LEXER_FLAGS);

	for (axDeclLocal *decl = decls; decl; decl = decl->nextInFile) {
		decl->redefinedInReload = false;
	}
	checksum = MD5_BlockChecksum(buffer, length);
	fileSize = length;

	axToken token;
	bool saidNoType = false;
	while (true) {
		// The text of a declaration begins where the previous one ended.
		const int startMarker = static_cast<int>(src.ReadPosition() - src.TextStart());
		const int sourceLine = src.GetLineNum();
		if (!src.ReadToken(&token)) {
			if (src.HadError()) {
				Unreadable(src);
			}
			break;
		}

		axDeclType identifiedType = DECL_MAX_TYPES;
		for (int i = 0; i < manager.declTypes.Num(); i++) {
			const axDeclTypeInfo *info = manager.declTypes[i];
			if (info && !info->typeName.CompareNoCase(token.Text())) {
				identifiedType = info->type;
				break;
			}
		}
		if (identifiedType == DECL_MAX_TYPES) {
			if (token == "{") {
				DeclRefused(src, "Missing decl name");
				src.SkipBracedSection(false);
				continue;
			}
			if (defaultType == DECL_MAX_TYPES) {
				// Said once a file: one of random bytes is nothing else.
				if (!saidNoType) {
					DeclRefused(src, "No type");
					saidNoType = true;
				}
				continue;
			}
			src.unreadToken(&token);
			identifiedType = defaultType;
		}

		axToken name;
		if (!src.ReadToken(&name)) {
			if (src.HadError()) {
				Unreadable(src);
			} else {
				DeclRefused(src, "Type without definition at end of file");
			}
			break;
		}
		if (name == "{") {
			DeclRefused(src, "Missing decl name");
			src.SkipBracedSection(false);
			continue;
		}
		if (identifiedType == DECL_MODELEXPORT) {
			src.SkipBracedSection(true);
			continue;
		}
		if (!src.ReadToken(&token)) {
			if (src.HadError()) {
				Unreadable(src);
			} else {
				DeclRefused(src, "Type without definition at end of file");
			}
			break;
		}
		if (token != "{") {
			DeclRefused(src, "Expecting '{' but found '%s'", token.Text());
			continue;
		}
		src.unreadToken(&token);
		src.SkipBracedSection(true);
		const int size = static_cast<int>(src.ReadPosition() - src.TextStart()) - startMarker;

		// One lookup that creates the record when the name is new.
		const int known = manager.linearLists[identifiedType].Num();
		axDeclLocal *decl = manager.FindTypeWithoutParsing(identifiedType, name.Text(), true);
		bool reparse = false;
		if (manager.linearLists[identifiedType].Num() > known) {
			decl->nextInFile = decls;
			decls = decl;
		} else if (decl->sourceFile != this || decl->redefinedInReload) {
			src.Warning("%s '%s' previously defined at %s:%i", manager.GetDeclNameFromType(identifiedType),
				name.Text(), decl->GetFileName(), decl->sourceLine);
			continue;
		} else {
			reparse = decl->declState != DS_UNPARSED;
		}

		decl->redefinedInReload = true;
		decl->SetTextLocal(text + startMarker, size);
		decl->sourceFile = this;
		decl->sourceOffset = startMarker;
		decl->sourceLength = size;
		decl->sourceLine = sourceLine;
		decl->declState = DS_UNPARSED;
		if (reparse) {
			decl->ParseOnDemand();
		}
	}

	numLines = src.GetLineNum();
	src.FreeSource();
	axLib::fileSystem->FreeFile(buffer);

	// Declarations the file no longer holds fall back to their defaults.
	for (axDeclLocal *decl = decls; decl; decl = decl->nextInFile) {
		if (!decl->redefinedInReload) {
			decl->MakeDefault();
			decl->sourceOffset = fileSize;
			decl->sourceLength = 0;
			decl->sourceLine = numLines;
		}
	}
	return checksum;
}

// A file that cannot be read now (deleted, or never written since
// CreateNewDecl named it) keeps its declarations rather than ending the
// program in LoadAndParse.
void axDeclFile::Reload(bool force) {
	int32_t newTimestamp = 0;
	if (axLib::fileSystem->ReadFile(fileName.Text(), nullptr, &newTimestamp) == -1 || newTimestamp == -1) {
		return;
	}
	if (force || timestamp == 0 || newTimestamp != timestamp) {
		LoadAndParse();
	}
}
