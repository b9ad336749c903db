// A text as a path: separators, extensions, the path, file name and base,
// media names and the file-name hash.
#include "lib/core/Str.h"

#include <cstdint>
#include <cstring>

#include "lib/core/StrChars.h"

using axStrChars::Byte;
using axStrChars::FoldPath;
using axStrChars::IsSeparator;
using axStrChars::LowerAscii;

int axStr::FileNameHash(const char *name) {
	uint32_t hash = 0;
	for (uint32_t i = 0; name[i] && name[i] != '.'; i++) {
		hash += static_cast<uint32_t>(FoldPath(Byte(name + i))) * (i + 119);
	}
	return static_cast<int>(hash & 1023);
}

void axStr::BackSlashesToSlashes() {
	for (int i = 0; i < len; i++) {
		if (data[i] == '\\') {
			data[i] = '/';
		}
	}
}

void axStr::StripFileExtension() {
	const int dot = FindLastChar('.');
	if (dot >= 0) {
		CapLength(dot);
	}
}

void axStr::StripAllExtensions() {
	const int dot = FindChar('.');
	if (dot >= 0) {
		CapLength(dot);
	}
}

void axStr::SetFileExtension(const char *extension) {
	StripFileExtension();
	if (extension[0] != '.') {
		Append('.');
	}
	Append(extension);
}

void axStr::DefaultFileExtension(const char *extension) {
	if (FindChar('.') >= 0) {
		return;
	}
	if (extension[0] != '.') {
		Append('.');
	}
	Append(extension);
}

void axStr::DefaultPath(const char *basePath) {
	if (len > 0 && IsSeparator(data[0])) {
		return;
	}
	Insert(basePath, 0);
}

void axStr::AppendPath(const char *text) {
	if (!text || !*text) {
		return;
	}
	if (Owns(text)) {
		const axStr copy(text);
		AppendPath(copy.data);
		return;
	}
	EnsureAlloced(len + static_cast<int>(std::strlen(text)) + 2);
	if (len > 0 && data[len - 1] != '/') {
		Append('/');
	}
	if (*text == '/') {
		text++;
	}
	for (; *text; text++) {
		Append(*text == '\\' ? '/' : *text);
	}
}

void axStr::StripFilename() {
	int pos = len - 1;
	while (pos > 0 && !IsSeparator(data[pos])) {
		pos--;
	}
	CapLength(pos);
}

void axStr::StripPath() {
	int pos = len;
	while (pos > 0 && !IsSeparator(data[pos - 1])) {
		pos--;
	}
	*this = data + pos;
}

void axStr::ExtractFilePath(axStr &dest) const {
	int pos = len;
	while (pos > 0 && !IsSeparator(data[pos - 1])) {
		pos--;
	}
	if (&dest == this) {
		dest.CapLength(pos);
		return;
	}
	dest.Empty();
	dest.Append(data, pos);
}

namespace {

// Start of the file name: the character after the last separator, where a
// final separator itself is not looked at.
int FileNameStart(const char *data, int len) {
	int pos = len - 1;
	while (pos > 0 && !IsSeparator(data[pos - 1])) {
		pos--;
	}
	return pos < 0 ? 0 : pos;
}

}

void axStr::ExtractFileName(axStr &dest) const {
	dest = data + FileNameStart(data, len);
}

void axStr::ExtractFileBase(axStr &dest) const {
	if (&dest == this) {
		const axStr copy(*this);
		copy.ExtractFileBase(dest);
		return;
	}
	const int start = FileNameStart(data, len);
	int end = start;
	while (end < len && data[end] != '.') {
		end++;
	}
	dest.Empty();
	dest.Append(data + start, end - start);
}

void axStr::ExtractFileExtension(axStr &dest) const {
	int pos = len - 1;
	while (pos > 0 && data[pos - 1] != '.') {
		pos--;
	}
	if (pos <= 0) {
		dest.Empty();
	} else {
		dest = data + pos;
	}
}

void axStr::StripMediaName(const char *name, axStr &out) {
	const axStr copy(name);
	out.Empty();
	for (const char *p = copy.data; *p && *p != '.'; p++) {
		out.Append(static_cast<char>(FoldPath(Byte(p))));
	}
}

bool axStr::HasExtension(const char *name, const char *extension) {
	int i = static_cast<int>(std::strlen(name)) - 1;
	int j = static_cast<int>(std::strlen(extension)) - 1;
	for (; i >= 0 && j >= 0; i--, j--) {
		if (LowerAscii(Byte(name + i)) != LowerAscii(Byte(extension + j))) {
			return false;
		}
	}
	return j < 0;
}

bool axStr::IsNumeric(const char *text) {
	if (!text) {
		return false;
	}
	if (*text == '-') {
		text++;
	}
	bool dot = false;
	for (; *text; text++) {
		if (*text == '.') {
			if (dot) {
				return false;
			}
			dot = true;
		} else if (*text < '0' || *text > '9') {
			return false;
		}
	}
	return true;
}
