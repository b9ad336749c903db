// The jobs of the file system's background thread.
#ifndef VORN3_FRAMEWORK_FILESYSTEM_DOWNLOADJOB_H
#define VORN3_FRAMEWORK_FILESYSTEM_DOWNLOADJOB_H

#include <atomic>
#include <cstdint>

#include "lib/core/Str.h"

class axFile;

enum downloadKind_t {
	DOWNLOAD_KIND_URL = 0,
	DOWNLOAD_KIND_FILE = 1,
};

enum downloadState_t {
	DOWNLOAD_STATE_WAITING = 0,
	DOWNLOAD_STATE_RUNNING = 1,
	DOWNLOAD_STATE_DONE = 2,
	// Written by the owner to stop a running transfer.
	DOWNLOAD_STATE_ABORTED = 3,
	DOWNLOAD_STATE_FAILED = 4,
};

// One job of the file system's background thread, owned by the caller: a
// block read of a file or the download of a URL into a file. The owner sets
// state to waiting and completed to false, hands the job over and polls
// completed; once it reads true (acquire) every result field is final. The
// three fields that change while the job runs are atomics, stored with
// release and loaded with acquire on both sides.
struct downloadJob_t {
	// The queue's link; only the file system writes it.
	downloadJob_t *next = nullptr;
	int kind = DOWNLOAD_KIND_URL;
	// Read by a file job; written by a URL job, whose data is dropped without one.
	axFile *file = nullptr;
	int32_t position = 0;
	int32_t length = 0;
	// At least length bytes.
	void *buffer = nullptr;
	axStr url;
	// Why a URL job failed; empty otherwise.
	char errorText[1024] = {};
	// Set by the owner to the most a URL job may receive (0: no limit);
	// otherwise filled from the transfer.
	std::atomic<int32_t> bytesTotal{ 0 };
	std::atomic<int32_t> bytesNow{ 0 };
	// The transfer's result code when it failed; 2 when none could be created.
	int32_t transferCode = 0;
	std::atomic<int32_t> state{ DOWNLOAD_STATE_WAITING };
	std::atomic<bool> completed{ false };
};

#endif
