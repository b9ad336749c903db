// The writer of md5 text files below the save path.
#ifndef VORN3_RENDERER_FORMATS_MD5TEXTWRITER_H
#define VORN3_RENDERER_FORMATS_MD5TEXTWRITER_H

#include "lib/core/Lib.h"
#include "lib/core/Str.h"

class axFile;

// The text of an md5 file below fs_savepath: lines end in "\n" alone and each
// is formatted in a 4095-character buffer, so a longer line is cut there.
class axMd5TextWriter {
public:
	// Opens the file; a refusal prints "<writer>: couldn't open <path>".
	axMd5TextWriter(const char *writer, const char *path);
	~axMd5TextWriter();
	axMd5TextWriter(const axMd5TextWriter &) = delete;
	axMd5TextWriter &operator=(const axMd5TextWriter &) = delete;

	bool IsOpen() const { return file != nullptr; }
	void Line(const char *fmt, ...) AX_PRINTF_LIKE(2, 3);
	// Closes the file; false when its bytes did not all reach the disk.
	bool Close();

	// Text written between quotes, which have no escape: a quote or a
	// character below 32 would end or break the string, so it becomes '_'.
	static axStr Quoted(const axStr &text);

private:
	axFile *file;
};

#endif
