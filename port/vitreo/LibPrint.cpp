// The library's printers, its assertion report and the overlay text.
#include "port/vitreo/LibPrint.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "port/vitreo/LibState.h"

namespace vitreo {

namespace {

// Formats text into fixed buffers and sends it to standard output, standard error or a bitmap. The
// two variadic printers share this helper and differ only in the ending they pass, which is
// printed apart from the buffer, so a line cut to 1023 characters still gets its line end.
void PrintFormatted(const char *format, va_list args, const char *end) {
	char text[1024];
	std::vsnprintf(text, sizeof(text), textOrEmpty(format), args);
	std::printf("%s%s", text, end);
	std::fflush(stdout);
}

}

const char *textOrEmpty(const char *text) {
	return text ? text : "";
}

void printAndFlush(const char *format, ...) {
	va_list args;
	va_start(args, format);
	PrintFormatted(format, args, "");
	va_end(args);
}

void printLineAndFlush(const char *format, ...) {
	va_list args;
	va_start(args, format);
	PrintFormatted(format, args, "\n");
	va_end(args);
}

void printDebugValue(const char *label, int32_t value) {
	if (egldebug) {
		printAndFlush("%s%d\n", label, value);
	}
	if (gludebug) {
		printAndFlush("%s%d\n", label, value);
	}
}

void assertionFailed(const char *source, const char *expression) {
	// Flushed first because abort need not write out buffered output, and so that earlier text
	// comes before the message.
	std::fflush(stdout);
	std::fprintf(stderr, "assertion \"%s\" failed: file \"%s\"\n", expression, source);
	std::abort();
}

void drawOverlayText(aos::bitMap_t *map, int32_t x, int32_t y, const char *format, ...) {
	if (showFPSopenglES != 1) {
		return;
	}
	printDebugValue(" x=", x);
	printDebugValue(" y=", y);
	if (!format || !IGraphics || !map) {
		return;
	}
	va_list args;
	va_start(args, format);
	// The text is cut to 255 characters and stays in the shared settings buffer until the next
	// overlay call overwrites it.
	std::vsnprintf(libSettings.overlayText, sizeof(libSettings.overlayText), format, args);
	va_end(args);
	aos::rastPort_t port;
	IGraphics->InitRastPort(&port);
	port.bitMap = map;
	IGraphics->SetAPen(&port, 1);
	IGraphics->SetBPen(&port, 0);
	// This mode draws only the letters' own pixels, so the picture behind them stays visible.
	IGraphics->SetDrMd(&port, aos::DRAW_JAM1);
	IGraphics->Move(&port, static_cast<int16_t>(x), static_cast<int16_t>(y));
	IGraphics->Text(&port, libSettings.overlayText, static_cast<uint16_t>(std::strlen(libSettings.overlayText)));
}

}
