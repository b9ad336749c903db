// A model file read whole for one of the import readers.
#ifndef VORN3_RENDERER_MODELS_IMPORT_IMPORTFILE_H
#define VORN3_RENDERER_MODELS_IMPORT_IMPORTFILE_H

#include <cstdint>

#include "framework/filesystem/FileSystem.h"

// A model file read whole through the file system, zero-terminated, and
// released when its reader is done, also when an error leaves it.
struct importFile_t {
	explicit importFile_t(const char *fileName) {
		length = axLib::fileSystem->ReadFile(fileName, &data, &timeStamp);
	}
	~importFile_t() {
		if (data) {
			axLib::fileSystem->FreeFile(data);
		}
	}
	importFile_t(const importFile_t &) = delete;
	importFile_t &operator=(const importFile_t &) = delete;

	// Whether the file has any bytes.
	bool Read() const { return length > 0 && data; }
	const char *Text() const { return static_cast<const char *>(data); }

	void *data = nullptr;
	int length = -1;
	int32_t timeStamp = 0;
};

#endif
