// Searching a text: characters, sub-texts and the wildcard filter.
#include "lib/core/Str.h"

#include <cstring>

#include "lib/core/StrChars.h"

namespace {

using axStrChars::Byte;

inline int Upper(int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

inline int Fold(const char *p, bool caseSensitive) { return caseSensitive ? Byte(p) : Upper(Byte(p)); }

}

int axStr::FindChar(const char *text, char c, int start, int end) {
	const int length = static_cast<int>(std::strlen(text));
	if (end == -1 || end > length - 1) {
		end = length - 1;
	}
	for (int i = start < 0 ? 0 : start; i <= end; i++) {
		if (text[i] == c) {
			return i;
		}
	}
	return -1;
}

int axStr::FindText(const char *text, const char *sub, bool caseSensitive, int start, int end) {
	const int length = static_cast<int>(std::strlen(text));
	if (end == -1 || end > length) {
		end = length;
	}
	if (start < 0) {
		start = 0;
	}
	const int l = static_cast<int>(std::strlen(sub));
	if (l == 0) {
		return start;
	}
	for (int i = start; i <= end - l; i++) {
		int j = 0;
		while (j < l && Fold(text + i + j, caseSensitive) == Fold(sub + j, caseSensitive)) {
			j++;
		}
		if (j == l) {
			return i;
		}
	}
	return -1;
}

int axStr::FindLastChar(char c) const {
	for (int i = len - 1; i >= 0; i--) {
		if (data[i] == c) {
			return i;
		}
	}
	return -1;
}

bool axStr::Filter(const char *filter, const char *name, bool caseSensitive) {
	axStr run;
	while (*filter) {
		if (*filter == '*') {
			// The literal run up to the next wildcard; "[[" stands for "[".
			filter++;
			run.Empty();
			while (*filter && *filter != '*' && *filter != '?' && !(filter[0] == '[' && filter[1] != '[')) {
				run.Append(*filter);
				filter += filter[0] == '[' ? 2 : 1;
			}
			if (run.Length() > 0) {
				// Only the first occurrence is tried.
				const int index = FindText(name, run.Text(), caseSensitive);
				if (index == -1) {
					return false;
				}
				name += index + run.Length();
			}
		} else if (*filter == '?') {
			// One character must be there to stand for.
			if (*name == '\0') {
				return false;
			}
			filter++;
			name++;
		} else if (filter[0] == '[' && filter[1] == '[') {
			if (*name != '[') {
				return false;
			}
			filter += 2;
			name++;
		} else if (*filter == '[') {
			filter++;
			const int c = Fold(name, caseSensitive);
			bool found = false;
			while (*filter && !found) {
				if (filter[0] == ']' && filter[1] != ']') {
					break;
				}
				const bool range = filter[1] == '-' && filter[2] != '\0' && (filter[2] != ']' || filter[3] == ']');
				if (range) {
					found = Fold(filter, caseSensitive) <= c && c <= Fold(filter + 2, caseSensitive);
					filter += 3;
				} else {
					found = Fold(filter, caseSensitive) == c;
					filter++;
				}
			}
			if (!found) {
				return false;
			}
			// Skip the rest of the class; "]]" pairs belong to it.
			while (*filter && !(filter[0] == ']' && filter[1] != ']')) {
				filter += filter[0] == ']' ? 2 : 1;
			}
			if (*filter) {
				filter++;
			}
			name++;
		} else {
			if (Fold(filter, caseSensitive) != Fold(name, caseSensitive)) {
				return false;
			}
			filter++;
			name++;
		}
	}
	return true;
}
