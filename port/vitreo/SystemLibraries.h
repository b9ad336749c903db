// Opening and closing the system libraries and devices the wrapper uses.
#ifndef VORN3_PORT_VITREO_SYSTEMLIBRARIES_H
#define VORN3_PORT_VITREO_SYSTEMLIBRARIES_H

#include "port/vitreo/LibState.h"

namespace vitreo {

// Opens, in order, each library and device of the table that is not open
// yet; a failure is printed and the rest is still opened.
void openSystemLibraries();
// Releases, in reverse order, what is open; safe to call again.
void closeSystemLibraries();

// One row of the table: the library into base, its interface returned
// (interface name "main" when none is given); null on failure, printed.
aos::interface_t *openLibraryInterface(aos::library_t **base, const char *name, uint32_t version,
	uint32_t interfaceVersion, const char *interfaceName);
void closeLibraryInterface(aos::library_t **base, aos::interface_t **iface);

// A fatal path: the system libraries closed, then the exit.
[[noreturn]] void endProgram(int status);

}

#endif
