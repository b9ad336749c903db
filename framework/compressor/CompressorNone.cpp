// The pass-through compressor and the file queries it forwards.
#include "framework/compressor/CompressorNone.h"

#include "framework/Common.h"
#include "lib/core/Lib.h"

// Hands reads and writes straight to the file given to Init, with the byte count the file itself
// returns. The direction is fixed there: Read gives 0 while compressing and Write gives 0 while
// decompressing. Without a file the queries answer with an empty string or 0 and the flushes do
// nothing.
void axCompressor_None::Init(axFile *f, bool c, int) {
	file = f;
	compress = c;
}

const char *axCompressor_None::GetName() const {
	return file ? file->GetName() : "";
}

const char *axCompressor_None::GetFullPath() const {
	return file ? file->GetFullPath() : "";
}

int axCompressor_None::Read(void *buffer, int len) {
	// A length below 1 also ends here, so the file is not asked for an empty read.
	if (compress || len < 1 || !file) {
		return 0;
	}
	return file->Read(buffer, len);
}

int axCompressor_None::Write(const void *buffer, int len) {
	if (!compress || len < 1 || !file) {
		return 0;
	}
	return file->Write(buffer, len);
}

int axCompressor_None::Length() const {
	return file ? file->Length() : 0;
}

int32_t axCompressor_None::Timestamp() const {
	return file ? file->Timestamp() : 0;
}

int axCompressor_None::Tell() const {
	return file ? file->Tell() : 0;
}

void axCompressor_None::ForceFlush() {
	if (file) {
		file->ForceFlush();
	}
}

void axCompressor_None::Flush() {
	if (file) {
		file->ForceFlush();
	}
}

int axCompressor_None::Seek(long, fsSeekOrigin_t) {
	axLib::common->Error("cannot seek on axCompressor");
	return -1;
}

axCompressor *axCompressor::AllocNone() {
	return new axCompressor_None;
}
