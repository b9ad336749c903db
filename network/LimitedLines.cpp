// The table of lines printed per source, which holds back their repeats.
#include "network/LimitedLines.h"

#include <cstdarg>
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Str.h"
#include "network/NetworkText.h"

namespace {

struct limitedLine_t {
	netadr_t source;
	// The format names the line: each place prints its own.
	const char *format;
	int32_t printed;
	int32_t held;
};

// Sources beyond the table share its last entry, whatever their line.
constexpr int MAX_LIMITED_LINES = 256;
limitedLine_t lines[MAX_LIMITED_LINES + 1];
int numLines;

limitedLine_t &LineOf(const netadr_t &source, const char *format, int time) {
	limitedLine_t *expired = nullptr;
	for (int i = 0; i < numLines; i++) {
		limitedLine_t &line = lines[i];
		if (Sys_CompareNetAdrBase(line.source, source) && !std::strcmp(line.format, format)) {
			return line;
		}
		if (!expired && time - line.printed >= LIMITED_LINE_MSEC) {
			expired = &line;
		}
	}
	limitedLine_t *line = numLines < MAX_LIMITED_LINES ? &lines[numLines++] : expired;
	if (!line) {
		line = &lines[MAX_LIMITED_LINES];
		if (line->format) {
			return *line;
		}
	}
	*line = {source, format, time - LIMITED_LINE_MSEC, 0};
	return *line;
}

}

void Net_PrintLimited(const netadr_t &source, const char *format, ...) {
	const int time = Net_Milliseconds();
	limitedLine_t &line = LineOf(source, format, time);
	if (time - line.printed < LIMITED_LINE_MSEC) {
		line.held++;
		return;
	}
	char text[1024];
	va_list args;
	va_start(args, format);
	axStr::vsnPrintf(text, sizeof(text), format, args);
	va_end(args);
	if (line.held) {
		// The count goes before the line's own end.
		const size_t length = std::strlen(text);
		const bool newline = length && text[length - 1] == '\n';
		if (newline) {
			text[length - 1] = '\0';
		}
		axLib::common->Printf("%s (%d more held back)%s", text, line.held, newline ? "\n" : "");
	} else {
		axLib::common->Printf("%s", text);
	}
	line.printed = time;
	line.held = 0;
}

void Net_PrintBadMessage(const netadr_t &source) {
	Net_PrintLimited(source, "%s: bad message\n", Sys_NetAdrToString(source));
}

void Net_ClearLimitedLines() {
	numLines = 0;
	lines[MAX_LIMITED_LINES] = {};
}
