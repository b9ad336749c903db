// The standard I/O calls of a program linked with "--wrap" for each, made to
// fail at one step of writing below one folder, as on a full disk.
#include "tests/support/WriteFaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

extern "C" {
// Stands between a program and the C library's file calls: with the linker's "--wrap", a call to
// fopen lands in __wrap_fopen, while __real_fopen names the library's own. InjectWriteFault sets
// the step and folder; the open then records streams that write below the folder, and the write,
// flush and close look their stream up there. One mutex guards this shared state.
FILE *__real_fopen(const char *path, const char *mode);
size_t __real_fwrite(const void *data, size_t size, size_t count, FILE *stream);
int __real_fflush(FILE *stream);
int __real_fclose(FILE *stream);
int __real_rename(const char *from, const char *to);
}

namespace {

struct faults_t {
	std::mutex lock;
	writeStep_t step = WRITE_STEP_NONE;
	std::string folder;
	// Streams written below the folder; those whose disk is full.
	std::set<FILE *> written;
	std::set<FILE *> full;
};

faults_t &Faults() {
	// Never freed, so calls made while static objects are destroyed still find it.
	static faults_t *faults = new faults_t;
	return *faults;
}

bool Below(const faults_t &f, const char *path) {
	// An empty folder matches nothing, though strncmp over zero characters would report equality.
	return f.step != WRITE_STEP_NONE && path && !f.folder.empty() && !std::strncmp(path, f.folder.c_str(), f.folder.size());
}

// Whether the stream's step fails now.
bool Fails(FILE *stream, writeStep_t step) {
	faults_t &f = Faults();
	// The mutex is not recursive, so callers must not hold it here.
	std::lock_guard<std::mutex> hold(f.lock);
	return f.step == step && f.written.count(stream);
}

}

void InjectWriteFault(writeStep_t step, const std::string &folder) {
	faults_t &f = Faults();
	std::lock_guard<std::mutex> hold(f.lock);
	f.step = step;
	f.folder = folder;
	// Streams already open are forgotten; only those opened after this call can fail.
	f.written.clear();
	f.full.clear();
}

const char *WriteStepName(writeStep_t step) {
	static const char *const names[] = {"none", "open", "write", "flush", "close", "rename"};
	return names[step];
}

extern "C" {

FILE *__wrap_fopen(const char *path, const char *mode) {
	const bool writing = std::strpbrk(mode, "wa+") != nullptr;
	faults_t &f = Faults();
	{
		std::lock_guard<std::mutex> hold(f.lock);
		if (writing && Below(f, path) && f.step == WRITE_STEP_OPEN) {
			errno = ENOSPC;
			return nullptr;
		}
	}
	FILE *stream = __real_fopen(path, mode);
	std::lock_guard<std::mutex> hold(f.lock);
	if (stream && writing && Below(f, path)) {
		f.written.insert(stream);
	}
	return stream;
}

size_t __wrap_fwrite(const void *data, size_t size, size_t count, FILE *stream) {
	if (!Fails(stream, WRITE_STEP_WRITE) || size == 0) {
		return __real_fwrite(data, size, count, stream);
	}
	faults_t &f = Faults();
	std::lock_guard<std::mutex> hold(f.lock);
	// The insert succeeds once per stream: a first write of 10 items puts out 5, the next none.
	if (!f.full.insert(stream).second) {
		errno = ENOSPC;
		return 0;
	}
	return __real_fwrite(data, size, count / 2, stream);
}

int __wrap_fflush(FILE *stream) {
	// The real flush still runs; only its result is replaced.
	const int result = __real_fflush(stream);
	if (stream && Fails(stream, WRITE_STEP_FLUSH)) {
		errno = ENOSPC;
		return EOF;
	}
	return result;
}

int __wrap_fclose(FILE *stream) {
	const bool fails = Fails(stream, WRITE_STEP_CLOSE);
	{
		faults_t &f = Faults();
		std::lock_guard<std::mutex> hold(f.lock);
		// Forgotten before the real close, since afterwards another fopen may be given the same
		// pointer.
		f.written.erase(stream);
		f.full.erase(stream);
	}
	const int result = __real_fclose(stream);
	if (fails) {
		errno = ENOSPC;
		return EOF;
	}
	return result;
}

int __wrap_rename(const char *from, const char *to) {
	{
		faults_t &f = Faults();
		std::lock_guard<std::mutex> hold(f.lock);
		if (f.step == WRITE_STEP_RENAME && Below(f, to)) {
			errno = ENOSPC;
			return -1;
		}
	}
	return __real_rename(from, to);
}
}
