// axLib, the base library's service pointers, start-up and shutdown.
#ifndef VORN3_LIB_CORE_LIB_H
#define VORN3_LIB_CORE_LIB_H

class axCommon;
class axSys;
class axFileSystem;
class axCVarSystem;

#if defined(__GNUC__)
#define AX_PRINTF_LIKE(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define AX_PRINTF_LIKE(fmtIndex, firstArg)
#endif

// The base library's frame: its own copies of the four service pointers,
// through which everything below the framework reports and reads, and its
// start-up and shutdown.
class axLib {
public:
	static axCommon *common;
	static axSys *sys;
	static axFileSystem *fileSystem;
	static axCVarSystem *cvarSystem;

	static void Init();
	static void Shutdown();

	// Forward to the common object's Error and Warning; texts over 1023
	// characters are cut.
	[[noreturn]] static void Error(const char *fmt, ...) AX_PRINTF_LIKE(1, 2);
	static void Warning(const char *fmt, ...) AX_PRINTF_LIKE(1, 2);
};

#endif
