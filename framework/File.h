#ifndef VORN3_FRAMEWORK_FILE_H
#define VORN3_FRAMEWORK_FILE_H

#include <cstdint>

// A file handed out by the file system: read or written at its current
// position, and given back through axFileSystem::CloseFile.
class axFile {
public:
	virtual ~axFile() = default;

	// Full path of the file, valid while it is open.
	virtual const char *GetFullPath() const = 0;
	// Reads up to len bytes; returns the number read.
	virtual int Read(void *buffer, int len) = 0;
	// Writes len bytes; returns the number written.
	virtual int Write(const void *buffer, int len) = 0;
	virtual int Length() const = 0;
	// Modification time in seconds; -1 (all bits set) for a file that does not exist.
	virtual int32_t Timestamp() const = 0;
};

#endif
