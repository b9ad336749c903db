// Lines and quoted names of an md5 text file.
#include "renderer/formats/Md5TextWriter.h"

#include <cstdarg>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"

// Opens a file for writing on construction, appends formatted lines to it and closes it at the
// latest on destruction. Line uses the file without a check, so it may be called only while IsOpen
// holds.
axMd5TextWriter::axMd5TextWriter(const char *writer, const char *path) {
	file = axLib::fileSystem->OpenFileWrite(path);
	if (!file) {
		axLib::common->Printf("%s: couldn't open %s\n", writer, path);
	}
}

axMd5TextWriter::~axMd5TextWriter() {
	Close();
}

bool axMd5TextWriter::Close() {
	axFile *closed = file;
	// Cleared before closing, so the destructor's call after an explicit Close finds null and does
	// not close the file twice.
	file = nullptr;
	return closed && axLib::fileSystem->CloseFile(closed);
}

void axMd5TextWriter::Line(const char *fmt, ...) {
	char text[4095];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	axStr line = text;
	line += '\n';
	file->Write(line.Text(), line.Length());
}

axStr axMd5TextWriter::Quoted(const axStr &text) {
	axStr out = text;
	for (int i = 0; i < out.Length(); i++) {
		// Unsigned, or bytes above 127 would count as below 32 where char is signed.
		const unsigned char c = static_cast<unsigned char>(out[i]);
		if (c < 32 || c == '"') {
			out[i] = '_';
		}
	}
	return out;
}
