// The HTTP transfer of a download job over curl.
#include "framework/filesystem/HttpDownload.h"

#include <curl/curl.h>

#include <cstring>

#include "framework/filesystem/File.h"
#include "platform/Terminal.h"

namespace {

// Runs one download job as a blocking curl transfer on the calling thread. Http_Download sets up a
// handle and moves the job to RUNNING, and curl then calls the two callbacks from inside
// curl_easy_perform. Both callbacks share one transfer_t on that function's stack: the write
// callback counts and stores bytes, while the progress callback publishes counters and turns an
// abort or stop into a curl error. Other threads follow the job through its atomics.
struct transfer_t {
	downloadJob_t *job;
	FILE *stream;
	const std::atomic<bool> *stop;
	// The owner's bound on the bytes received, 0 for none.
	int64_t limit;
	int64_t received;
};

// Curl treats any return other than the offered byte count as a write error and ends the transfer.
// With a limit of 1000 and 900 received, a block of 100 passes and one of 101 is refused before
// any of it is stored.
size_t DownloadWriteCallback(char *data, size_t size, size_t count, void *user) {
	transfer_t &transfer = *static_cast<transfer_t *>(user);
	const size_t bytes = size * count;
	// More than the owner expects: a short count ends the transfer.
	if (transfer.limit > 0 && transfer.received + static_cast<int64_t>(bytes) > transfer.limit) {
		return 0;
	}
	transfer.received += static_cast<int64_t>(bytes);
	if (transfer.stream) {
		return std::fwrite(data, 1, bytes, transfer.stream);
	}
	if (transfer.job->file) {
		const int written = transfer.job->file->Write(data, static_cast<int>(bytes));
		// A negative result must not reach the cast, where it would become a huge size_t.
		return written > 0 ? static_cast<size_t>(written) : 0;
	}
	return bytes;
}

// A nonzero return makes curl_easy_perform fail with CURLE_ABORTED_BY_CALLBACK, so cancelling
// takes effect at the next progress call.
int DownloadProgressCallback(void *user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
	transfer_t &transfer = *static_cast<transfer_t *>(user);
	downloadJob_t &job = *transfer.job;
	if (job.state.load(std::memory_order_acquire) == DOWNLOAD_STATE_ABORTED ||
		transfer.stop->load(std::memory_order_acquire)) {
		return 1;
	}
	// Without an owner's bound, the size curl reports is published for display; limit was copied
	// earlier, so this never turns into a bound.
	if (transfer.limit == 0) {
		job.bytesTotal.store(static_cast<int32_t>(total), std::memory_order_release);
	}
	job.bytesNow.store(static_cast<int32_t>(now), std::memory_order_release);
	return 0;
}

}

void Http_Download(downloadJob_t &job, FILE *stream, const std::atomic<bool> &stop, int stallSeconds) {
	// Global setup runs once, on the first call; if it fails, every later download fails too.
	static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
	job.errorText[0] = '\0';
	CURL *curl = initialized ? curl_easy_init() : nullptr;
	if (!curl) {
		job.transferCode = CURLE_FAILED_INIT;
		job.state.store(DOWNLOAD_STATE_FAILED, std::memory_order_release);
		return;
	}
	transfer_t transfer = { &job, stream, &stop, job.bytesTotal.load(std::memory_order_acquire), 0 };
	char errorBuffer[CURL_ERROR_SIZE] = {};
	CURLcode result = CURLE_OK;
	// The first option that fails sticks in result and the rest are skipped, so one check after
	// the list covers them all.
	auto set = [&](CURLoption option, auto value) {
		if (result == CURLE_OK) {
			result = curl_easy_setopt(curl, option, value);
		}
	};
	set(CURLOPT_ERRORBUFFER, errorBuffer);
	set(CURLOPT_URL, job.url.Text());
	set(CURLOPT_FAILONERROR, 1L);
	set(CURLOPT_WRITEFUNCTION, DownloadWriteCallback);
	set(CURLOPT_WRITEDATA, &transfer);
	set(CURLOPT_NOPROGRESS, 0L);
	set(CURLOPT_XFERINFOFUNCTION, DownloadProgressCallback);
	set(CURLOPT_XFERINFODATA, &transfer);
	// Only web addresses, wherever a redirect points; peers are verified.
	set(CURLOPT_PROTOCOLS_STR, "http,https");
	set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
	set(CURLOPT_SSL_VERIFYPEER, 1L);
	set(CURLOPT_SSL_VERIFYHOST, 2L);
	// A stalled transfer ends: less than a byte a second for stallSeconds.
	set(CURLOPT_LOW_SPEED_LIMIT, 1L);
	set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallSeconds));
	set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(stallSeconds));
	// No signals on a thread of its own.
	set(CURLOPT_NOSIGNAL, 1L);
	if (result != CURLE_OK) {
		job.transferCode = result;
		job.state.store(DOWNLOAD_STATE_FAILED, std::memory_order_release);
		curl_easy_cleanup(curl);
		return;
	}

	job.bytesNow.store(0, std::memory_order_release);
	// An abort the owner gave before the transfer began is kept.
	int32_t state = job.state.load(std::memory_order_acquire);
	// A failed exchange reloads state, so the loop ends either on ABORTED or with RUNNING stored;
	// after success, state still holds the value from before.
	while (state != DOWNLOAD_STATE_ABORTED &&
		!job.state.compare_exchange_weak(state, DOWNLOAD_STATE_RUNNING, std::memory_order_acq_rel)) {
	}
	// An early abort takes the ordinary failure path, so the job ends as FAILED with the abort
	// code in transferCode.
	if (state == DOWNLOAD_STATE_ABORTED) {
		axStr::Copynz(errorBuffer, curl_easy_strerror(CURLE_ABORTED_BY_CALLBACK), sizeof(errorBuffer));
		result = CURLE_ABORTED_BY_CALLBACK;
	} else {
		result = curl_easy_perform(curl);
	}
	if (result != CURLE_OK) {
		if (!errorBuffer[0]) {
			axStr::Copynz(errorBuffer, curl_easy_strerror(result), sizeof(errorBuffer));
		}
		Sys_Printf("curl_easy_perform failed: %s\n", errorBuffer);
		axStr::Copynz(job.errorText, errorBuffer, sizeof(job.errorText));
		job.transferCode = result;
		// Stored last with release order, so a thread that acquires FAILED also sees errorText and
		// transferCode.
		job.state.store(DOWNLOAD_STATE_FAILED, std::memory_order_release);
	} else {
		if (stream) {
			std::fflush(stream);
		}
		job.state.store(DOWNLOAD_STATE_DONE, std::memory_order_release);
	}
	curl_easy_cleanup(curl);
}
