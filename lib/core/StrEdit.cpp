// Editing a text: stripping, trimming, quotes, replacing, sub-texts,
// splitting and joining.
#include "lib/core/Str.h"

#include <cstring>

#include "lib/core/List.h"

namespace {

inline bool IsBlank(char c) {
	const unsigned char u = static_cast<unsigned char>(c);
	return u >= 1 && u <= ' ';
}

}

// ---------------------------------------------------------------------------
// Stripping
// ---------------------------------------------------------------------------

void axStr::StripLeading(char c) {
	int count = 0;
	while (count < len && data[count] == c) {
		count++;
	}
	if (count > 0) {
		std::memmove(data, data + count, static_cast<size_t>(len - count) + 1);
		len -= count;
	}
}

void axStr::StripLeadingText(const char *text) {
	while (StripLeadingOnce(text)) {
	}
}

bool axStr::StripLeadingOnce(const char *text) {
	const int l = text ? static_cast<int>(std::strlen(text)) : 0;
	if (l == 0 || l > len || std::memcmp(data, text, static_cast<size_t>(l)) != 0) {
		return false;
	}
	std::memmove(data, data + l, static_cast<size_t>(len - l) + 1);
	len -= l;
	return true;
}

void axStr::StripTrailing(char c) {
	while (len > 0 && data[len - 1] == c) {
		len--;
	}
	data[len] = '\0';
}

void axStr::StripTrailingText(const char *text) {
	while (StripTrailingOnce(text)) {
	}
}

bool axStr::StripTrailingOnce(const char *text) {
	const int l = text ? static_cast<int>(std::strlen(text)) : 0;
	if (l == 0 || l > len || std::memcmp(data + len - l, text, static_cast<size_t>(l)) != 0) {
		return false;
	}
	len -= l;
	data[len] = '\0';
	return true;
}

void axStr::StripTrailingWhitespace() {
	while (len > 0 && IsBlank(data[len - 1])) {
		len--;
	}
	data[len] = '\0';
}

void axStr::Trim() {
	StripTrailingWhitespace();
	StripLeading(' ');
}

void axStr::StripQuotes() {
	if (len == 0 || data[0] != '"') {
		return;
	}
	if (data[len - 1] == '"') {
		data[--len] = '\0';
	}
	if (len > 0) {
		StripLeadingOnce("\"");
	}
}

// ---------------------------------------------------------------------------
// Replacing and pieces
// ---------------------------------------------------------------------------

void axStr::Replace(const char *oldText, const char *newText) {
	const int oldLength = oldText ? static_cast<int>(std::strlen(oldText)) : 0;
	if (oldLength == 0) {
		return;
	}
	if (!newText) {
		newText = "";
	}
	if (Owns(oldText) || Owns(newText)) {
		// Rebuilding overwrites our own text, so take the arguments out of it first.
		const axStr oldCopy(oldText), newCopy(newText);
		Replace(oldCopy.data, newCopy.data);
		return;
	}
	int occurrences = 0;
	for (int i = 0; i < len;) {
		if (std::strncmp(data + i, oldText, static_cast<size_t>(oldLength)) == 0) {
			occurrences++;
			i += oldLength;
		} else {
			i++;
		}
	}
	if (occurrences == 0) {
		return;
	}
	const axStr copy(*this);
	const int newLength = static_cast<int>(std::strlen(newText));
	EnsureAlloced(len + occurrences * (newLength - oldLength) + 2, false);
	int out = 0;
	for (int i = 0; i < copy.len;) {
		if (std::strncmp(copy.data + i, oldText, static_cast<size_t>(oldLength)) == 0) {
			std::memcpy(data + out, newText, static_cast<size_t>(newLength));
			out += newLength;
			i += oldLength;
		} else {
			data[out++] = copy.data[i++];
		}
	}
	data[out] = '\0';
	len = static_cast<int>(std::strlen(data));
}

const char *axStr::MidTo(int start, int count, axStr &result) const {
	if (&result == this) {
		const axStr copy(*this);
		return copy.MidTo(start, count, result);
	}
	result.Empty();
	if (start < 0) {
		start = 0;
	}
	if (len == 0 || count <= 0 || start >= len) {
		return nullptr;
	}
	if (count > len - start) {
		count = len - start;
	}
	result.Append(data + start, count);
	return result.data;
}

axStr axStr::Mid(int start, int count) const {
	axStr result;
	MidTo(start, count, result);
	return result;
}

axStr axStr::Right(int count) const {
	if (count >= len) {
		return *this;
	}
	return Mid(len - count, count);
}

// ---------------------------------------------------------------------------
// Lists of strings
// ---------------------------------------------------------------------------

namespace {

int SplitInto(axStrList &list, const char *text, char separator, bool unique) {
	if (!text || !*text) {
		return 0;
	}
	axStr copy(text);
	copy.StripLeading(separator);
	copy.StripTrailing(separator);
	int tokens = 0;
	axStr token;
	const char *p = copy.Text();
	while (*p) {
		const char *end = p;
		while (*end && *end != separator) {
			end++;
		}
		if (end > p) {
			token.Empty();
			token.Append(p, static_cast<int>(end - p));
			tokens++;
			if (!unique || list.FindIndex(token) == -1) {
				list.Append(token);
			}
		}
		p = *end ? end + 1 : end;
	}
	return tokens;
}

}

int axStr::Split(axStrList &list, const char *text, char separator) {
	return SplitInto(list, text, separator, false);
}

int axStr::SplitUnique(axStrList &list, const char *text, char separator) {
	return SplitInto(list, text, separator, true);
}

int axStr::Join(const axStrList &list, const char *separator) {
	// The count is the elements' lengths plus one per gap between two of them,
	// whatever the separator's length, also when there is none.
	int count = 0;
	for (int i = 0; i < list.Num(); i++) {
		if (i > 0) {
			if (separator) {
				Append(separator);
			}
			count++;
		}
		Append(list[i]);
		count += list[i].Length();
	}
	return count;
}

int axStr::JoinUnique(const axStrList &list, const char *separator) {
	axStrList distinct;
	for (int i = 0; i < list.Num(); i++) {
		if (distinct.FindIndex(list[i]) == -1) {
			distinct.Append(list[i]);
		}
	}
	return Join(distinct, separator);
}
