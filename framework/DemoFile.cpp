// Demo files: the compression scheme header, the string table of repeated
// names, dictionaries and the demo log.
#include "framework/DemoFile.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/compressor/Compressor.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Dict.h"
#include "lib/core/Heap.h"

// Puts a compressor between a file and the typed reads and writes of a demo. Opening places the
// header and the scheme number directly on the source; what follows goes through Read and Write
// into the compressor. The string table grows as names pass, so a demo must be read in the exact
// order it was written. Close ends the compressed stream and releases everything, and both open
// methods call it first, so one object can serve several demos in turn.
static axCVar com_logDemos("com_logDemos", "0", CVAR_SYSTEM | CVAR_BOOL | CVAR_STATIC,
	"Write demo.log with debug information in it", axCmdSystem::CompleteBoolean);
static axCVar com_compressDemos("com_compressDemos", "1", CVAR_SYSTEM | CVAR_INTEGER | CVAR_ARCHIVE | CVAR_STATIC,
	"Compression scheme for demo files\n0: None    (Fast, large files)\n1: LZW     (Fast to compress, Fast to "
	"decompress, medium/small files)\n2: LZSS    (Slow to compress, Fast to decompress, small files)\n3: Huffman "
	"(Fast to compress, Slow to decompress, medium files)\nSee also: The 'CompressDemo' command");
static axCVar com_preloadDemos("com_preloadDemos", "1", CVAR_SYSTEM | CVAR_BOOL | CVAR_ARCHIVE | CVAR_STATIC,
	"Load the whole demo in to RAM before running it", axCmdSystem::CompleteBoolean);

namespace {

// LZW has no name here because it is what AllocCompressor falls back to for other numbers.
enum demoScheme_t {
	DEMO_SCHEME_NONE = 0,
	DEMO_SCHEME_LZSS = 2,
	DEMO_SCHEME_HUFFMAN = 3,
};

}

axDemoFile::axDemoFile() : demoStrings(16) {}

axDemoFile::~axDemoFile() {
	// A demo still open for writing gets its compressed stream finished here.
	Close();
}

// The caller owns the compressor; for an open demo Close deletes it.
axCompressor *axDemoFile::AllocCompressor(int scheme) {
	switch (scheme) {
	case DEMO_SCHEME_NONE:
		return axCompressor::AllocNone();
	case DEMO_SCHEME_LZSS:
		return axCompressor::AllocLZSS();
	case DEMO_SCHEME_HUFFMAN:
		return axCompressor::AllocHuffman();
	default:
		return axCompressor::AllocLZW();
	}
}

const char *axDemoFile::GetName() const {
	return source ? source->GetName() : "";
}

const char *axDemoFile::GetFullPath() const {
	return source ? source->GetFullPath() : "";
}

int axDemoFile::Read(void *buffer, int len) {
	const int read = compressor ? compressor->Read(buffer, len) : 0;
	// Clearing four bytes makes an int read at the end come out as 0, which as a record token is
	// DS_FINISHED. A partial read keeps the bytes it got.
	if (read == 0 && len >= 4) {
		std::memset(buffer, 0, 4);
	}
	// Stays set through later reads until the demo is closed or opened again.
	if (read < len) {
		atEnd = true;
	}
	return read;
}

int axDemoFile::Write(const void *buffer, int len) {
	return compressor ? compressor->Write(buffer, len) : 0;
}

bool axDemoFile::OpenForReading(const char *fileName) {
	Close();
	source = axLib::fileSystem->OpenFileRead(fileName, true, nullptr);
	if (!source) {
		return false;
	}
	if (com_preloadDemos.GetBool()) {
		const int length = source->Length();
		// An empty file still gets one byte, so that fileImage is not left null: Close uses it to
		// tell a memory source from a real file.
		fileImage = static_cast<uint8_t *>(Mem_Alloc(length > 0 ? length : 1));
		const int read = source->Read(fileImage, length);
		axLib::fileSystem->CloseFile(source);
		char name[1024];
		axStr::snPrintf(name, sizeof(name), "preloaded(%s)", fileName);
		// The memory file takes the place of the real one, which is already closed. It reads from
		// fileImage, so the image has to outlive it.
		source = new axFile_Memory(name, reinterpret_cast<const char *>(fileImage), read > 0 ? read : 0);
	}
	if (com_logDemos.GetBool()) {
		logFile = axLib::fileSystem->OpenFileWrite("demoread.log", "fs_savepath");
	}
	writing = false;
	atEnd = false;

	char header[HEADER_BYTES] = {};
	char expected[HEADER_BYTES] = {};
	// strncpy fills the rest with zeros, so all 36 bytes can be compared.
	std::strncpy(expected, HEADER, sizeof(expected));
	int scheme = DEMO_SCHEME_NONE;
	// The scheme is a plain int after the header, so compressed data starts at byte 40.
	if (source->Read(header, HEADER_BYTES) == HEADER_BYTES && std::memcmp(header, expected, HEADER_BYTES) == 0) {
		source->ReadInt(scheme);
	} else {
		// A demo without header: uncompressed from its first byte.
		source->Rewind();
		scheme = DEMO_SCHEME_NONE;
	}
	compressor = AllocCompressor(scheme);
	compressor->Init(source, false, 8);
	return true;
}

bool axDemoFile::OpenForWriting(const char *fileName) {
	Close();
	source = axLib::fileSystem->OpenFileWrite(fileName, "fs_savepath");
	if (!source) {
		return false;
	}
	if (com_logDemos.GetBool()) {
		logFile = axLib::fileSystem->OpenFileWrite("demowrite.log", "fs_savepath");
	}
	writing = true;
	char header[HEADER_BYTES] = {};
	std::strncpy(header, HEADER, sizeof(header));
	source->Write(header, HEADER_BYTES);
	const int scheme = com_compressDemos.GetInteger();
	// The number is stored as set, even an unlisted one: 7 is written as 7, and both sides turn it
	// into LZW.
	source->WriteInt(scheme);
	source->Flush();
	compressor = AllocCompressor(scheme);
	compressor->Init(source, true, 8);
	return true;
}

void axDemoFile::Close() {
	// Finishing may still write to the source, so it happens while both objects exist.
	if (writing && compressor) {
		compressor->FinishCompress();
	}
	// The compressor goes first: it refers to the source.
	delete compressor;
	compressor = nullptr;
	if (source) {
		// A preloaded source was made with new and is deleted; one from the file system goes back
		// through CloseFile.
		if (fileImage) {
			delete source;
		} else {
			axLib::fileSystem->CloseFile(source);
		}
		source = nullptr;
	}
	if (logFile) {
		axLib::fileSystem->CloseFile(logFile);
		logFile = nullptr;
	}
	// Freed only after the memory file that reads from it is gone.
	if (fileImage) {
		Mem_Free(fileImage);
		fileImage = nullptr;
	}
	// The table owns its strings, so pointers handed out by ReadHashString end here.
	for (int i = 0; i < demoStrings.Num(); i++) {
		delete demoStrings[i];
	}
	demoStrings.Clear();
	writing = false;
	atEnd = false;
}

const char *axDemoFile::ReadHashString() {
	if (logEnabled && logFile) {
		logFile->Printf("%s > Reading hash string\n", logPrefix.Text());
	}
	int index = 0;
	ReadInt(index);
	// -1 announces a new string, stored in full right after it; it takes the next free index.
	// Strings are allocated one by one, so earlier pointers survive the growth of the list.
	if (index == -1) {
		axStr *text = new axStr;
		ReadString(*text);
		demoStrings.Append(text);
		return text->Text();
	}
	if (index < -1 || index >= demoStrings.Num()) {
		// Close empties the table, so the lookup below depends on Error not returning.
		Close();
		axLib::common->Error("demo hash index out of range");
	}
	return demoStrings[index]->Text();
}

void axDemoFile::WriteHashString(const char *text) {
	if (logEnabled && logFile) {
		logFile->Printf("%s > Writing hash string\n", logPrefix.Text());
	}
	// Writing "a", "b", "a" stores -1 and "a", -1 and "b", then just 0.
	for (int i = 0; i < demoStrings.Num(); i++) {
		if (demoStrings[i]->Compare(text) == 0) {
			WriteInt(i);
			return;
		}
	}
	demoStrings.Append(new axStr(text));
	WriteInt(-1);
	WriteString(text);
}

void axDemoFile::ReadDict(axDict &dict) {
	// Old pairs are dropped first, so a count of zero or less leaves the dictionary empty.
	dict.Clear();
	int count = 0;
	ReadInt(count);
	// A count read from a damaged demo ends with its data.
	for (int i = 0; i < count && !atEnd; i++) {
		axStr key = ReadHashString();
		const char *value = ReadHashString();
		dict.Set(key.Text(), value);
	}
}

void axDemoFile::WriteDict(const axDict &dict) {
	const int count = dict.GetNumKeyVals();
	WriteInt(count);
	for (int i = 0; i < count; i++) {
		const axKeyValue *pair = dict.GetKeyVal(i);
		// Key before value, as ReadDict expects. Both use the table, so a pair seen before costs
		// two ints.
		WriteHashString(pair->GetKey().Text());
		WriteHashString(pair->GetValue().Text());
	}
}

void axDemoFile::Log(const char *text) {
	// Needs only an open log file; the switch in SetLog governs just the hash string traces.
	if (logFile && text && text[0]) {
		logFile->Write(text, static_cast<int>(std::strlen(text)));
	}
}

void axDemoFile::SetLog(bool enable, const char *prefix) {
	logEnabled = enable;
	// A null prefix keeps the previous one.
	if (prefix) {
		logPrefix = prefix;
	}
}
