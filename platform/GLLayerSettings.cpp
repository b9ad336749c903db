// Reading and writing "vitreo.cfg", line by line, and the layer's start-up
// and shutdown steps over it.
#include "platform/GLLayerSettings.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Files.h"
#include "platform/GLLayerOptions.h"

int16_t eglDebugFlag;
int32_t envApplyPending;
int32_t layerMessagesOn;

namespace {

constexpr int MAX_KEY = 127;
// Longer lines are read in pieces, each taken as a line of its own.
constexpr int LINE_PIECE = 254;

// The reader's key and number keep their contents from line to line and
// from one read of the file to the next: a part a line lacks keeps the
// previous one.
char currentKey[MAX_KEY + 1];
int32_t currentNumber;

void Trace(const char *text) {
	if (eglDebugFlag) {
		std::printf("%s\n", text);
	}
}

const char *SkipBlanks(const char *s) {
	while (*s == ' ' || *s == '\t') {
		s++;
	}
	return s;
}

bool IsWordEnd(char c) {
	return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads the line's first word as the key and its second as the number.
void ParseLine(const char *line) {
	const char *s = SkipBlanks(line);
	const char *wordEnd = s;
	while (!IsWordEnd(*wordEnd)) {
		wordEnd++;
	}
	if (wordEnd == s) {
		return;
	}
	const size_t length = wordEnd - s;
	if (length > MAX_KEY) {
		// A word this long matches no key.
		currentKey[0] = '\0';
	} else {
		std::memcpy(currentKey, s, length);
		currentKey[length] = '\0';
	}
	const char *number = SkipBlanks(wordEnd);
	char *numberEnd;
	const long value = std::strtol(number, &numberEnd, 10);
	if (numberEnd != number) {
		currentNumber = static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
	}
}

void StoreCurrent() {
	if (std::strcmp(currentKey, "#") == 0) {
		return;
	}
	for (const eglSetting_t &setting : eglSettings) {
		if (std::strcmp(currentKey, setting.key) == 0) {
			options.*setting.field = currentNumber;
			return;
		}
	}
}

void ReadSettings(FILE *file) {
	char piece[LINE_PIECE + 1];
	while (std::fgets(piece, sizeof(piece), file)) {
		ParseLine(piece);
		StoreCurrent();
	}
}

// The directory is made when missing, with the directories above it.
void MakeVitreoDirectory() {
	char path[1024];
	if (!VitreoPath("", path, sizeof(path)) || Sys_IsFileOrDir(path) == FILE_KIND_DIRECTORY) {
		return;
	}
	for (char *s = path + 1; *s; s++) {
		if (*s == '/') {
			*s = '\0';
			Sys_Mkdir(path);
			*s = '/';
		}
	}
	Sys_Mkdir(path);
}

void DumpOptions() {
	std::printf("options.egldebug == %d\n", options.egldebug);
	for (int option = 0; option < LAYER_OPTIONS; option++) {
		for (const eglSetting_t &setting : eglSettings) {
			if (std::strcmp(setting.key, LayerOptionName(option)) == 0) {
				std::printf("options.%s == %d\n", setting.key, options.*setting.field);
				break;
			}
		}
	}
}

}

void load_cfg_egl() {
	Trace("-------- enter on load_cfg_egl --------");
	SetDefaultOptions();
	char path[1024];
	if (!VitreoPath("vitreo.cfg", path, sizeof(path))) {
		return;
	}
	if (FILE *file = std::fopen(path, "r")) {
		ReadSettings(file);
		std::fclose(file);
		return;
	}
	MakeVitreoDirectory();
	write_cfg_egl();
	exportOptions(EXPORT_FIRST_RUN);
}

void write_cfg_egl() {
	Trace("-------- enter on write_cfg_egl --------");
	char path[1024];
	if (!VitreoPath("vitreo.cfg", path, sizeof(path))) {
		return;
	}
	FILE *file = std::fopen(path, "w");
	if (!file) {
		return;
	}
	std::fputs("# Vitreo GL layer settings\n\n", file);
	for (const eglSetting_t &setting : eglSettings) {
		std::fputs(setting.comment, file);
		std::fprintf(file, "%s %d\n", setting.key, options.*setting.field);
	}
	std::fputs("\n", file);
	std::fclose(file);
}

void initialyzeENV_gl4es() {
	load_cfg_egl();
	if (options.egldebug == 1) {
		eglDebugFlag = 1;
	}
	if (envApplyPending != 1) {
		envApplyPending = 1;
		if (eglDebugFlag) {
			std::printf("-------- enter on initialyzeENV_gl4es --------\n");
			DumpOptions();
		}
		return;
	}
	layerMessagesOn = 0;
	exportOptions(EXPORT_APPLY);
	envApplyPending = 0;
	Trace("-------- initialyzeENV_gl4es is initialyzed now!! --------");
}

void shutdownENV_gl4es() {
	layerMessagesOn = 0;
	Trace("-------- enter on shutdownENV_gl4es --------");
	load_cfg_egl();
	exportOptions(EXPORT_WITHDRAW);
}
