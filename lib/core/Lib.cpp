// The base library's start-up, shutdown and the Error and Warning that
// forward to the common object.
#include "lib/core/Lib.h"

#include <cstdarg>

#include "framework/Common.h"
#include "lib/core/Dict.h"
#include "lib/core/Heap.h"
#include "lib/core/Str.h"
#include "lib/core/WorkMemory.h"
#include "lib/math/Math.h"
#include "lib/math/Polynomial.h"
#include "lib/simd/Simd.h"

axCommon *axLib::common = nullptr;
axSys *axLib::sys = nullptr;
axFileSystem *axLib::fileSystem = nullptr;
axCVarSystem *axLib::cvarSystem = nullptr;

void axLib::Init() {
	Mem_Init();
	axStr::InitMemory();
	axSIMD::Init();
	// Square roots need the seed table; the polynomial self-test takes them
	// and allocates from the heap.
	axMath::Init();
	axPolynomial::Test();
	// The pools' lookups depend on their case flags, so no dictionary may be
	// filled before this.
	axDict::Init();
}

void axLib::Shutdown() {
	axDict::Shutdown();
	axStr::ShutdownMemory();
	axWorkMemory::Shutdown();
	axSIMD::Shutdown();
	Mem_Shutdown();
}

void axLib::Error(const char *fmt, ...) {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	common->Error("%s", text);
	__builtin_unreachable();
}

void axLib::Warning(const char *fmt, ...) {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	common->Warning("%s", text);
}
