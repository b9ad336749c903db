// Reloading declaration files, and renaming, creating and generating
// declarations in their source files.
#include <cstring>
#include <vector>

#include "framework/Common.h"
#include "framework/decl/DeclManagerLocal.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Dict.h"
#include "lib/hash/Md5.h"

// Keeps declaration records and the files they come from in step, in both directions. Reloading
// walks the loaded files and lets each decide, by timestamp or by force, whether to parse its text
// again; saving splices one record's text back into its file. What they share is the record's
// sourceOffset and sourceLength and the file's size, timestamp and checksum, which must describe
// the file on disk for a save to go through. Generating a declaration chains the steps: write a
// file, create the record, reload it from that file, delete the file.
void axDeclManagerLocal::Reload(bool force) {
	for (int i = 0; i < loadedFiles.Num(); i++) {
		loadedFiles[i]->Reload(force);
	}
}

// A name that matches no loaded file does nothing, so a new file has to be in loadedFiles first.
void axDeclManagerLocal::ReloadFile(const char *filename, bool force) {
	for (int i = 0; i < loadedFiles.Num(); i++) {
		if (!loadedFiles[i]->fileName.CompareNoCase(filename)) {
			loadedFiles[i]->Reload(force);
		}
	}
}

// The record leaves its old chain before it joins the new one: an index
// sits in one chain at a time.
bool axDeclManagerLocal::RenameDecl(axDeclType type, const char *oldName, const char *newName) {
	if (!GetDeclType(type)) {
		return false;
	}
	axStr canonicalOld;
	axStr canonicalNew;
	MakeNameCanonical(oldName, canonicalOld);
	MakeNameCanonical(newName, canonicalNew);
	axHashIndex &hash = hashTables[type];
	const int oldKey = hash.GenerateKey(canonicalOld.Text(), false);
	for (int i = hash.First(oldKey); i != -1; i = hash.Next(i)) {
		// Chain entries are indices into linearLists[type]. Different names can share a key, hence
		// the name compare.
		axDeclLocal *decl = linearLists[type][i];
		if (!decl->name.CompareNoCase(canonicalOld.Text())) {
			hash.Remove(oldKey, i);
			decl->SetName(canonicalNew);
			hash.Add(hash.GenerateKey(canonicalNew.Text(), false), i);
			// The walk must stop here: i now sits in the new name's chain, so hash.Next(i) would
			// follow that one.
			return true;
		}
	}
	return false;
}

axDecl *axDeclManagerLocal::CreateNewDecl(axDeclType type, const char *name, const char *fileName) {
	const axDeclTypeInfo *info = GetDeclType(type);
	if (!info) {
		axLib::common->FatalError("axDeclManager::CreateNewDecl: bad type: %i", type);
	}
	axStr canonicalName;
	MakeNameCanonical(name, canonicalName);
	axStr canonicalFile = fileName;
	canonicalFile.BackSlashesToSlashes();

	// An existing record is handed back whatever file it came from; fileName matters only for a
	// new one.
	if (axDeclLocal *decl = FindTypeWithoutParsing(type, canonicalName.Text(), false)) {
		decl->AllocateSelf();
		return decl->declObject;
	}

	axDeclFile *file = FindLoadedFile(canonicalFile.Text());
	if (!file) {
		file = new axDeclFile(canonicalFile.Text(), type);
		loadedFiles.Append(file);
	}

	axDeclLocal *decl = new axDeclLocal;
	decl->SetName(canonicalName);
	decl->type = type;
	// Must come before the text is built, because DefaultDefinition is called on declObject.
	decl->AllocateSelf();
	axStr text;
	axStr::Format(text, "%s %s %s", info->typeName.Text(), canonicalName.Text(),
		decl->declObject->DefaultDefinition());
	decl->SetTextLocal(text.Text(), text.Length());
	decl->sourceFile = file;
	// Zero length at the end of the file makes ReplaceSourceFileText insert instead of replace:
	// with a file of 1000 bytes and a text of 60, the new size is 1000 - 0 + 60 = 1060.
	decl->sourceOffset = file->fileSize;
	decl->sourceLength = 0;
	decl->sourceLine = file->numLines;
	decl->ParseOnDemand();

	decl->nextInFile = file->decls;
	file->decls = decl;
	AddToType(decl);
	return decl->declObject;
}

const axDecl *axDeclManagerLocal::GenerateDecl(axDeclType type, const char *name, const axDict &dict,
	bool overwrite) {
	// Without overwrite an existing declaration is returned as it stands and dict is ignored.
	if (!overwrite) {
		if (const axDecl *decl = FindDeclWithoutParsing(type, name, false)) {
			return decl;
		}
	}
	const axDeclTypeInfo *info = GetDeclType(type);
	if (!info) {
		axLib::common->Warning("Generate def '%s' type '%d' not found", name, type);
		return nullptr;
	}
	const axDeclFolder *folder = nullptr;
	for (int i = 0; i < declFolders.Num() && !folder; i++) {
		if (declFolders[i]->defaultType == type) {
			folder = declFolders[i];
		}
	}
	if (!folder) {
		axLib::common->Warning("Generate def '%s' folder '%d' not found", name, type);
		return nullptr;
	}

	axStr path;
	axStr::Format(path, "_program_generated/%s/%s%s", folder->folder.Text(), name, folder->extension.Text());
	axStr text;
	axStr::Format(text, "%s %s {\n", info->typeName.Text(), name);
	for (int i = 0; i < dict.GetNumKeyVals(); i++) {
		const axKeyValue *kv = dict.GetKeyVal(i);
		// A key health with the value 100 becomes the line "health" "100", indented by four
		// spaces.
		text += "    \"";
		text += kv->GetKey();
		text += "\" \"";
		text += kv->GetValue();
		text += "\"\n";
	}
	text += "}\n";

	// The file system refuses paths that would leave the save path.
	if (axLib::fileSystem->WriteFile(path.Text(), text.Text(), text.Length(), "fs_savepath") < 1) {
		axLib::common->Warning("Write generated def file '%s' to '%s' fail", name, path.Text());
		return nullptr;
	}
	axDecl *decl = CreateNewDecl(type, name, path.Text());
	if (!decl) {
		axLib::common->Warning("Generate decl '%s' fail", name);
		return nullptr;
	}
	// A record made by CreateNewDecl holds the default text, not the pairs of dict. The forced
	// reload takes the text from the file just written. The file can go afterwards, since
	// axDeclFile::Reload keeps the declarations of a file it cannot read.
	ReloadFile(path.Text(), true);
	axLib::fileSystem->RemoveFile(path.Text());
	return decl;
}

bool axDeclLocal::ReplaceSourceFileText() {
	axLib::common->Printf("Writing '%s' to '%s'...\n", name.Text(), GetFileName());
	if (IsImplicit() || !sourceFile) {
		axLib::common->Warning("Can't save implicit declaration %s.", name.Text());
		return false;
	}
	axFileSystem *fs = axLib::fileSystem;
	const char *fileName = sourceFile->fileName.Text();
	const int oldFileSize = sourceFile->fileSize;
	const int newFileSize = oldFileSize - sourceLength + textLength;
	if (sourceOffset < 0 || sourceLength < 0 || sourceOffset + sourceLength > oldFileSize) {
		axLib::common->Warning("The file %s has been modified outside of the engine.", fileName);
		return false;
	}
	// Sized for the larger of the two, since the old contents are read into it and then edited in
	// place.
	std::vector<char> buffer(oldFileSize > newFileSize ? oldFileSize : newFileSize);

	// With a recorded size of zero there is nothing to compare or keep, so the file need not exist
	// yet.
	if (oldFileSize) {
		axFile *file = fs->OpenFileRead(fileName);
		if (!file) {
			axLib::common->Warning("Couldn't open %s for reading.", fileName);
			return false;
		}
		if (file->Length() != sourceFile->fileSize || file->Timestamp() != sourceFile->timestamp) {
			fs->CloseFile(file);
			axLib::common->Warning("The file %s has been modified outside of the engine.", fileName);
			return false;
		}
		const int read = file->Read(buffer.data(), oldFileSize);
		fs->CloseFile(file);
		// Catches an edit that left length and timestamp alone: the offsets hold only for the
		// exact bytes that were hashed.
		if (read != oldFileSize || MD5_BlockChecksum(buffer.data(), oldFileSize) != sourceFile->checksum) {
			axLib::common->Warning("The file %s has been modified outside of the engine.", fileName);
			return false;
		}
	}

	std::vector<char> declText(textLength + 1);
	GetText(declText.data());
	// The tail moves first, or a longer text would overwrite its start. Source and target can
	// overlap, so memcpy would not do.
	std::memmove(buffer.data() + sourceOffset + textLength, buffer.data() + sourceOffset + sourceLength,
		oldFileSize - sourceOffset - sourceLength);
	std::memcpy(buffer.data() + sourceOffset, declText.data(), textLength);

	axFile *file = fs->OpenFileWrite(fileName, "fs_devpath");
	if (!file) {
		axLib::common->Warning("Couldn't open %s for writing.", fileName);
		return false;
	}
	const int written = file->Write(buffer.data(), newFileSize);
	// The file is replaced only by a whole close; until then the old file,
	// and the record's view of it, stand.
	const bool closed = fs->CloseFile(file);
	if (written != newFileSize || !closed) {
		axLib::common->Warning("Couldn't open %s for writing.", fileName);
		return false;
	}

	sourceFile->fileSize = newFileSize;
	sourceFile->checksum = MD5_BlockChecksum(buffer.data(), newFileSize);
	// Takes the new timestamp, so that neither the next save nor an unforced Reload mistakes this
	// write for an outside change.
	fs->ReadFile(fileName, nullptr, &sourceFile->timestamp);

	// When a text grows from 100 to 120 bytes, a record further on at offset 500 moves to 520,
	// where its text now starts.
	const int shift = textLength - sourceLength;
	for (axDeclLocal *decl = sourceFile->decls; decl; decl = decl->nextInFile) {
		if (decl != this && decl->sourceOffset > sourceOffset) {
			decl->sourceOffset += shift;
		}
	}
	sourceLength = textLength;
	return true;
}
