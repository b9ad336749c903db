// The HTTP transfer of download jobs.
#ifndef VORN3_FRAMEWORK_FILESYSTEM_HTTPDOWNLOAD_H
#define VORN3_FRAMEWORK_FILESYSTEM_HTTPDOWNLOAD_H

#include <atomic>
#include <cstdio>

#include "framework/filesystem/DownloadJob.h"

// The transfer of a URL job over HTTP. It runs over curl, which only the
// host build has (HttpDownload.cpp), so the job queue and its thread stay in
// the self-contained framework.

// Only http and https, also after a redirect; TLS peers are verified. The
// transfer fails when it stalls for stallSeconds, when more than the job's
// bytesTotal arrive (when it gives one), when the owner aborts the job and
// when stop becomes true. The data goes to stream, else to the job's file,
// else nowhere. Fills the job's state, transferCode and errorText; the
// caller sets completed.
void Http_Download(downloadJob_t &job, FILE *stream, const std::atomic<bool> &stop, int stallSeconds);

#endif
