// The executable's path, the home directory and the XDG folders below
// which the game keeps its files.
#include "platform/Paths.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "framework/Common.h"
#include "platform/Files.h"

char sys_executablePath[1024];

void Sys_SetExecutablePath(const char *argv0) {
	sys_executablePath[0] = '\0';
	char resolved[PATH_MAX];
	if (argv0 && realpath(argv0, resolved)) {
		axStr::Copynz(sys_executablePath, resolved, sizeof(sys_executablePath));
	}
}

namespace {

// The user's home directory: $HOME, else the password database's entry.
const char *HomeDirectory() {
	const char *home = std::getenv("HOME");
	if (home && home[0]) {
		return home;
	}
	const passwd *entry = getpwuid(getuid());
	return entry && entry->pw_dir && entry->pw_dir[0] ? entry->pw_dir : nullptr;
}

// "palvex" below the directory the variable names. The variable counts only
// when it holds an absolute path; otherwise its default below the home
// directory applies, so nothing lands where the program was started.
bool XdgPath(const char *variable, const char *homeDefault, axStr &path) {
	char text[1024];
	const char *value = std::getenv(variable);
	if (value && value[0] == '/') {
		axStr::snPrintf(text, sizeof(text), "%s/palvex", value);
	} else if (const char *home = HomeDirectory()) {
		axStr::snPrintf(text, sizeof(text), "%s/%s/palvex", home, homeDefault);
	} else {
		return false;
	}
	path = text;
	return true;
}

bool IsDirectory(const axStr &base, const char *name) {
	char text[1024];
	axStr::snPrintf(text, sizeof(text), "%s/%s", base.Text(), name);
	return Sys_IsFileOrDir(text) == FILE_KIND_DIRECTORY;
}

}

bool Sys_GetPath(sysPathKind kind, axStr &path) {
	path.Empty();
	switch (kind) {
	case SYS_PATH_CONFIG:
		return XdgPath("XDG_CONFIG_HOME", ".config", path);
	case SYS_PATH_SAVE:
		return XdgPath("XDG_DATA_HOME", ".local/share", path);
	case SYS_PATH_EXECUTABLE: {
		// The executable itself, so that stripping its file name leaves its directory.
		char text[1024];
		const ssize_t length = readlink("/proc/self/exe", text, sizeof(text) - 1);
		if (length > 0) {
			text[length] = '\0';
			path = text;
			return true;
		}
		if (sys_executablePath[0]) {
			path = sys_executablePath;
			return true;
		}
		return false;
	}
	case SYS_PATH_BASE:
		if (Sys_IsFileOrDir("base") == FILE_KIND_DIRECTORY) {
			path = "base";
			return true;
		}
		common->Warning("base path 'base' does not exist");
		if (Sys_GetPath(SYS_PATH_EXECUTABLE, path)) {
			path.StripFilename();
			char demo[1024];
			axStr::snPrintf(demo, sizeof(demo), "%s/demo/demo00.pk4", path.Text());
			if (IsDirectory(path, "base")) {
				common->Warning("using path of executable: %s", path.Text());
				return true;
			}
			if (Sys_IsFileOrDir(demo) == FILE_KIND_FILE) {
				common->Warning("using path of executable (seems to contain demo game data): %s", path.Text());
				return true;
			}
			path.Empty();
		}
		if (Sys_IsFileOrDir("/PROGDIR") == FILE_KIND_DIRECTORY) {
			common->Warning("using hardcoded default base path: /PROGDIR");
			path = "/PROGDIR";
			return true;
		}
		return false;
	}
	return false;
}
