// GLUT's display string, extension check and error report.
#include <cstdlib>
#include <cstring>
#include <string>

#include "port/system/Gles2Values.h"
#include "port/vitreo/Glues.h"
#include "port/vitreo/LibOptions.h"

namespace vitreo {

int32_t displayAttributes[17] = {
	0x3033, 4, 0x3020, 0, 0x3024, 0, 0x3023, 0, 0x3022, 0, 0x3021, -1, 0x3025, 32, 0x3026, 0, 0x3038,
};

namespace {

// The names of the display string, in the order of their attributes.
const char *const displayNames[] = {"surface", "buffer", "red", "green", "blue", "alpha", "depth", "stencil"};

// A driver that reports an error for ever stops the checks here.
constexpr int MAX_ERROR_READS = 16;

}

void gluesInitDisplayString(const char *text) {
	const std::string copy = text ? text : "";
	size_t start = 0;
	while (start < copy.size()) {
		const size_t end = copy.find_first_of(" \t", start);
		const std::string token = copy.substr(start, end == std::string::npos ? std::string::npos : end - start);
		start = end == std::string::npos ? copy.size() : end + 1;
		for (int name = 0; name < 8; name++) {
			const size_t length = std::strlen(displayNames[name]);
			if (token.compare(0, length, displayNames[name]) != 0) {
				continue;
			}
			size_t digits = length;
			while (digits < token.size() && (token[digits] == '<' || token[digits] == '=' || token[digits] == '>')) {
				digits++;
			}
			const long value = std::strtol(token.c_str() + digits, nullptr, 10);
			displayAttributes[name * 2 + 1] = value < 0 ? -1 : static_cast<int32_t>(value > 0x7FFFFFFF ? 0x7FFFFFFF : value);
		}
	}
}

int gluesExtensionSupported(const char *name) {
	gluesAssertInitialised();
	// An empty name would match everywhere and never move the search on.
	if (!name || !name[0] || std::strchr(name, ' ')) {
		return 0;
	}
	const char *extensions = glLayerGetString(aos::GL_EXTENSIONS);
	if (!extensions) {
		return 0;
	}
	const size_t length = std::strlen(name);
	for (const char *hit = std::strstr(extensions, name); hit; hit = std::strstr(hit + length, name)) {
		const bool starts = hit == extensions || hit[-1] == ' ';
		const bool ends = hit[length] == ' ' || hit[length] == '\0';
		if (starts && ends) {
			return 1;
		}
	}
	return 0;
}

void gluesReportErrors() {
	for (int read = 0; read < MAX_ERROR_READS; read++) {
		const aos::glEnum_t error = glLayerGetError();
		if (error == aos::GL_NO_ERROR) {
			return;
		}
		gluDebugLine("GL error: %d", static_cast<int>(error));
	}
}

}
