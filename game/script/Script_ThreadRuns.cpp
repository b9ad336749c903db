// A thread's memory and the run list that defers freeing a thread deleted
// while it runs.
#include "game/script/Script_Thread.h"

// Kept apart from the thread's other operations, so that the allocation and
// the deferred release are seen as one pair.

namespace {

// Threads whose run is in progress, innermost last, and whether each was
// deleted meanwhile: its memory is freed only when its run returns.
struct runningThread_t {
	void *memory;
	bool deleted;
};
axList<runningThread_t> runningThreads;

} // namespace

void *axThread::operator new(size_t size) {
	return axClass::operator new(size);
}

void axThread::operator delete(void *ptr) {
	bool running = false;
	for (int i = 0; i < runningThreads.Num(); i++) {
		if (runningThreads[i].memory == ptr) {
			runningThreads[i].deleted = true;
			running = true;
		}
	}
	if (!running) {
		axClass::operator delete(ptr);
	}
}

void axThread::BeginRun(axThread *thread) {
	runningThreads.Append(runningThread_t{thread, false});
}

bool axThread::EndRun() {
	const runningThread_t running = runningThreads[runningThreads.Num() - 1];
	runningThreads.RemoveIndex(runningThreads.Num() - 1);
	if (!running.deleted) {
		return false;
	}
	// An outer run of the same thread frees it when that run returns.
	for (int i = 0; i < runningThreads.Num(); i++) {
		if (runningThreads[i].memory == running.memory) {
			return true;
		}
	}
	axClass::operator delete(running.memory);
	return true;
}
