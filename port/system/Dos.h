// The stand-in's dos: printing, the last error code and the preferences folder.
#ifndef VORN3_PORT_SYSTEM_DOS_H
#define VORN3_PORT_SYSTEM_DOS_H

#include <cstdarg>

#include "port/system/Tags.h"

// dos: formatted printing, the last error code and the directory the
// wrapper library keeps its preferences in.

namespace aos {

// IoErr codes the Parts name.
constexpr int32_t ERROR_NO_FREE_STORE = 103;
constexpr int32_t ERROR_NO_MORE_ENTRIES = 232;

struct dosIFace_t : interface_t {
	void (*PutStr)(const char *text);
	void (*VPrintf)(const char *format, va_list args);
	int32_t (*IoErr)();
	// "<preferences directory>/<name>" (the directory alone for an empty
	// name); false when it does not fit.
	bool (*PrefsPath)(const char *name, char *path, int32_t size);
};

// The entries, for a back end filling a record with its functions of the
// same names (AOS_INTERFACE).
#define AOS_DOS_ENTRIES(ENTRY) ENTRY(PutStr) ENTRY(VPrintf) ENTRY(IoErr) ENTRY(PrefsPath)


extern dosIFace_t *IDOS;

}

#endif
