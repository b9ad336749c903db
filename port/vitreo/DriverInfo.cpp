// The GL driver's strings, the library's banner and the processor, printed.
#include "port/vitreo/DriverInfo.h"

#include "port/system/Gles2Values.h"
#include "port/vitreo/CpuReport.h"
#include "port/vitreo/LibPrint.h"
#include "port/vitreo/LibState.h"

namespace vitreo {

namespace {

// Before a context exists the driver has no strings: they print empty.
const char *DriverString(aos::glEnum_t name) {
	const uint8_t *text = IOGLES2 ? IOGLES2->glGetString(name) : nullptr;
	return text ? reinterpret_cast<const char *>(text) : "";
}

}

void dumpInfo() {
	if (egldebug) {
		printLineAndFlush("dumpInfo EGL:");
	}
	if (gludebug) {
		printLineAndFlush("dumpInfo GLU:");
	}
	printAndFlush("Vendor: %s\n", DriverString(aos::GL_VENDOR));
	printAndFlush("Renderer: %s\n", DriverString(aos::GL_RENDERER));
	printAndFlush("Version: %s\n", DriverString(aos::GL_VERSION));
	printAndFlush("GLSL: %s\n", DriverString(aos::GL_SHADING_LANGUAGE_VERSION));
	printAndFlush("Extensions: %s\n", DriverString(aos::GL_EXTENSIONS));
	printLineAndFlush("vitreo.library: Version 0.7.21 of the Vorn3 project's port");
	printAndFlush("CPU: %s\n", printCpuInfo());
	printLineAndFlush("%s", "");
}

}
