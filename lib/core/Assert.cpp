// The report of a failed assertion, on the platform's debug output when
// there is one and on stderr before it, followed by an abort.
#include "lib/core/Assert.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Sys.h"

void ReportAssertionFailure(const char *file, int line, const char *expression) {
	if (axLib::sys) {
		axLib::sys->DebugPrintf("\n\nASSERTION FAILED!\n%s(%d): '%s'\n", file, line, expression);
	} else {
		std::fprintf(stderr, "\n\nASSERTION FAILED!\n%s(%d): '%s'\n", file, line, expression);
	}
	std::abort();
}
