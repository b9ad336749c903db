#include "lib/core/Lib.h"

#include <cstdarg>
#include <cstdio>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/simd/Simd.h"

axCommon *axLib::common = nullptr;
axSys *axLib::sys = nullptr;
axFileSystem *axLib::fileSystem = nullptr;
axCVarSystem *axLib::cvarSystem = nullptr;

void axLib::Init() {
	Mem_Init();
	axSIMD::Init();
}

void axLib::Shutdown() {
	axSIMD::Shutdown();
	Mem_Shutdown();
}

void axLib::Error(const char *fmt, ...) {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	std::vsnprintf(text, sizeof(text), fmt, args);
	va_end(args);
	common->Error("%s", text);
	__builtin_unreachable();
}

void axLib::Warning(const char *fmt, ...) {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	std::vsnprintf(text, sizeof(text), fmt, args);
	va_end(args);
	common->Warning("%s", text);
}
