// axException, the engine's abandoning exception, the allocators'
// axAllocError and the script compiler's axCompileError.
#ifndef VORN3_LIB_CORE_EXCEPTION_H
#define VORN3_LIB_CORE_EXCEPTION_H

#include <cstring>

// The exception the engine throws to abandon an operation. The text lives in
// a fixed array so that throwing never allocates; longer texts are cut.
class axException {
public:
	static const int MAX_ERROR_LEN = 1024;

	explicit axException(const char *text = "") {
		const char *source = text ? text : "";
		const size_t length = strnlen(source, MAX_ERROR_LEN - 1);
		std::memcpy(error, source, length);
		error[length] = '\0';
	}
	virtual ~axException() = default;

	const char *GetError() const { return error; }

	char error[MAX_ERROR_LEN];
};

// A refused allocation: the one that asked gives up what it was making.
class axAllocError : public axException {
public:
	explicit axAllocError(const char *text) : axException(text) {}
};

// The exception of the script program and its compiler: one compile fails.
class axCompileError : public axException {
public:
	explicit axCompileError(const char *text) : axException(text) {}
};

#endif
