#ifndef VORN3_FRAMEWORK_FILE_H
#define VORN3_FRAMEWORK_FILE_H

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "lib/core/Str.h"
#include "lib/text/FloatString.h"

// Origins of axFile::Seek.
enum fsSeekOrigin_t {
	FS_FROM_CURRENT = 0,
	FS_FROM_END = 1,
	FS_FROM_START = 2,
};

// A file handed out by the file system: read or written at its current
// position, and given back through axFileSystem::CloseFile.
class axFile {
public:
	virtual ~axFile() = default;

	// Name the file was opened by.
	virtual const char *GetName() const { return ""; }
	// Full path of the file, valid while it is open.
	virtual const char *GetFullPath() const = 0;
	// Reads up to len bytes; returns the number read.
	virtual int Read(void *buffer, int len) = 0;
	// Writes len bytes; returns the number written.
	virtual int Write(const void *buffer, int len) = 0;
	virtual int Length() const = 0;
	// Modification time in seconds; -1 (all bits set) for a file that does not exist.
	virtual int32_t Timestamp() const = 0;
	virtual int Tell() const = 0;
	// Makes every later write go straight to the file.
	virtual void ForceFlush() {}
	// Writes out what is buffered.
	virtual void Flush() = 0;
	// 0 on success, -1 when the file cannot move there.
	virtual int Seek(long offset, fsSeekOrigin_t origin) {
		(void)offset;
		(void)origin;
		return -1;
	}

	// A 32-bit little-endian length and the bytes, without a terminator.
	int WriteString(const char *text);
	// Reads the form WriteString writes; false on a short or overlong record.
	bool ReadString(axStr &text);

	// Formats at most 4095 characters and writes every "\n" as "\r\n", so
	// that text files end their lines in CR LF. Returns the bytes written.
	int Printf(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) {
		char text[4096];
		va_list args;
		va_start(args, fmt);
		axStr::vsnPrintf(text, sizeof(text), fmt, args);
		va_end(args);
		char out[2 * sizeof(text)];
		int length = 0;
		for (const char *c = text; *c; c++) {
			if (*c == '\n') {
				out[length++] = '\r';
			}
			out[length++] = *c;
		}
		return Write(out, length);
	}

	// Formats as FormatFloatString does (a plain "%f" without trailing zeros)
	// and writes the text; returns the number of bytes written.
	int WriteFloatString(const char *format, ...) AX_PRINTF_LIKE(2, 3) {
		axStr text;
		va_list args;
		va_start(args, format);
		FormatFloatString(text, format, args);
		va_end(args);
		return Write(text.Text(), text.Length());
	}
};

// A file on disk.
class axFile_Permanent : public axFile {
public:
	axFile_Permanent(const char *relativeName, const char *fullPath, FILE *handle, bool syncWrites);
	~axFile_Permanent() override;

	const char *GetName() const override { return name.Text(); }
	const char *GetFullPath() const override { return fullPath.Text(); }
	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;
	int Length() const override;
	int32_t Timestamp() const override;
	int Tell() const override;
	void Flush() override;

private:
	axStr name;
	axStr fullPath;
	FILE *handle;
	bool syncWrites;
};

#endif
