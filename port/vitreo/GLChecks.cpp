// The driver's strings, its pending errors by site, a vertex buffer and the
// frame-rate display's switch.
#include "port/vitreo/GLChecks.h"

#include <cstdio>
#include <cstring>

#include "port/system/Gles2Values.h"
#include "port/vitreo/LibPrint.h"
#include "port/vitreo/LibState.h"

namespace vitreo {

// Wraps small pieces of GL work around the IOGLES2 interface: printing the driver's strings,
// draining its error queue and filling a vertex buffer. lastGLError and lastGLErrorSite hold the
// last error printed and its site, and checkGLError compares against them to keep a repeated error
// quiet.
aos::glEnum_t lastGLError;
char lastGLErrorSite[1024];

namespace {

// Bounds the loop in checkGLError, which would otherwise not end if glGetError kept returning an
// error.
constexpr int MAX_ERROR_READS = 16;

// glGetString may return null on failure, and null must not reach printf's %s.
const char *DriverString(aos::glEnum_t name) {
	const uint8_t *text = IOGLES2->glGetString(name);
	return text ? reinterpret_cast<const char *>(text) : "";
}

}

void printGLStrings() {
	std::printf("Vendor: %s\n", DriverString(aos::GL_VENDOR));
	std::printf("Renderer: %s\n", DriverString(aos::GL_RENDERER));
	std::printf("Version: %s\n", DriverString(aos::GL_VERSION));
	std::printf("GLSL: %s\n", DriverString(aos::GL_SHADING_LANGUAGE_VERSION));
	checkGLError("dumpInfo");
}

void checkGLError(const char *site) {
	// Sized like lastGLErrorSite, so the name is cut the same way for the comparison and the
	// memcpy fits exactly.
	char name[sizeof(lastGLErrorSite)];
	std::snprintf(name, sizeof(name), "%s", textOrEmpty(site));
	for (int read = 0; read < MAX_ERROR_READS; read++) {
		const aos::glEnum_t error = IOGLES2->glGetError();
		if (error == aos::GL_NO_ERROR) {
			return;
		}
		// Only the latest pair is remembered: errors 0x500, 0x500, 0x502 at one site print two
		// lines, and a following 0x500 would print again.
		if (error == lastGLError && std::strcmp(name, lastGLErrorSite) == 0) {
			continue;
		}
		std::fprintf(stderr, "GL error 0x%X detected in %s\n", error, name);
		std::memcpy(lastGLErrorSite, name, sizeof(name));
		lastGLError = error;
	}
}

// The caller owns the returned buffer name. The array buffer binding is 0 afterwards, so an
// earlier binding has to be made again.
aos::glUint_t createVertexBuffer(aos::glSizeiPtr_t size, const void *data, aos::glEnum_t usage) {
	if (!data) {
		assertionFailed("vitreo", "data != NULL");
	}
	aos::glUint_t buffer = 0;
	IOGLES2->glGenBuffers(1, &buffer);
	if (buffer == 0) {
		assertionFailed("vitreo", "vbo_object != 0");
	}
	IOGLES2->glBindBuffer(aos::GL_ARRAY_BUFFER, buffer);
	IOGLES2->glBufferData(aos::GL_ARRAY_BUFFER, size, data, usage);
	IOGLES2->glBindBuffer(aos::GL_ARRAY_BUFFER, 0);
	return buffer;
}

void setShowFps(int32_t value) {
	printDebugValue(" FPSactivated=", value);
	showFPSopenglES = value == 1 ? 1 : 0;
}

}
