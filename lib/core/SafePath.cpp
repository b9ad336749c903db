// The checks of outside paths: a safe game-relative path, a path without
// its leading separator, and a web address.
#include "lib/core/SafePath.h"

#include <cstring>

#include "lib/core/Str.h"

bool IsSafeRelativePath(const char *path) {
	if (!path) {
		return false;
	}
	// One pass: no "..", no ':', no empty component, no separator at either end.
	bool componentStart = true;
	const char *p = path;
	for (; *p; p++) {
		if (*p == ':' || (*p == '.' && p[1] == '.')) {
			return false;
		}
		const bool separator = *p == '/' || *p == '\\';
		if (separator && componentStart) {
			return false;
		}
		componentStart = separator;
	}
	return p == path || !componentStart;
}

const char *SkipLeadingSeparator(const char *path) {
	return path && (path[0] == '/' || path[0] == '\\' || path[0] == ':') ? path + 1 : path;
}

bool IsWebAddress(const char *address) {
	return address && (!axStr::CompareNoCaseN(address, "http://", 7) || !axStr::CompareNoCaseN(address, "https://", 8));
}
