#include "lib/core/SafePath.h"

#include <cstring>

#include "lib/core/Str.h"

bool IsSafeRelativePath(const char *path) {
	if (!path || std::strstr(path, "..") || std::strchr(path, ':')) {
		return false;
	}
	if (!path[0]) {
		return true;
	}
	bool componentStart = true;
	for (const char *p = path; *p; p++) {
		const bool separator = *p == '/' || *p == '\\';
		if (separator && componentStart) {
			return false;
		}
		componentStart = separator;
	}
	return !componentStart;
}

const char *SkipLeadingSeparator(const char *path) {
	return path && (path[0] == '/' || path[0] == '\\' || path[0] == ':') ? path + 1 : path;
}

bool IsWebAddress(const char *address) {
	return address && (!axStr::CompareNoCaseN(address, "http://", 7) || !axStr::CompareNoCaseN(address, "https://", 8));
}
