// The background thread: block reads of disk files and downloads of URLs,
// served newest first from one queue under critical section 0.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "lib/core/Lib.h"
#include "framework/filesystem/HttpDownload.h"

namespace {

// Signal event 0 wakes the download thread.
constexpr int TRIGGER_EVENT_DOWNLOAD = 0;

void Complete(downloadJob_t *job, downloadState_t state) {
	job->state.store(state, std::memory_order_release);
	// Last: the owner reads every other field once it sees this.
	job->completed.store(true, std::memory_order_release);
}

}

void axFileSystemLocal::BackgroundDownload(downloadJob_t *job) {
	if (job->kind == DOWNLOAD_KIND_FILE && !dynamic_cast<axFile_Permanent *>(job->file)) {
		// A pak member cannot be read on another thread: it is read at once.
		const bool read = job->file && job->file->Seek(job->position, FS_FROM_START) == 0 &&
			job->file->Read(job->buffer, job->length) == job->length;
		Complete(job, read ? DOWNLOAD_STATE_DONE : DOWNLOAD_STATE_FAILED);
		return;
	}
	axCriticalSectionLock lock(CRITICAL_SECTION_ZERO);
	job->next = downloadQueue;
	downloadQueue = job;
	Sys_TriggerEvent(TRIGGER_EVENT_DOWNLOAD);
}

int axFileSystemLocal::DownloadThreadMain(void *parms) {
	axFileSystemLocal &fs = *static_cast<axFileSystemLocal *>(parms);
	while (!fs.downloadStop.load(std::memory_order_acquire)) {
		downloadJob_t *job;
		{
			axCriticalSectionLock lock(CRITICAL_SECTION_ZERO);
			job = fs.downloadQueue;
			if (job) {
				fs.downloadQueue = job->next;
			}
		}
		if (!job) {
			Sys_WaitForEvent(TRIGGER_EVENT_DOWNLOAD);
			continue;
		}
		job->next = nullptr;
		axFile_Permanent *disk = dynamic_cast<axFile_Permanent *>(job->file);
		if (job->kind == DOWNLOAD_KIND_FILE) {
			const size_t length = job->length > 0 ? static_cast<size_t>(job->length) : 0;
			const bool read = disk && disk->handle && std::fseek(disk->handle, job->position, SEEK_SET) == 0 &&
				std::fread(job->buffer, 1, length, disk->handle) == length;
			Complete(job, read ? DOWNLOAD_STATE_DONE : DOWNLOAD_STATE_FAILED);
			continue;
		}
		Http_Download(*job, disk ? disk->handle : nullptr, fs.downloadStop, fs.downloadStallSeconds);
		Complete(job, static_cast<downloadState_t>(job->state.load(std::memory_order_acquire)));
	}
	return 0;
}

void axFileSystemLocal::StartBackgroundDownloadThread() {
	if (backgroundThread.threadHandle) {
		axLib::common->Printf("background thread already running\n");
		return;
	}
	Sys_CreateThread(DownloadThreadMain, this, backgroundThread, "backgroundDownload");
}

void axFileSystemLocal::StopBackgroundDownloadThread() {
	if (!backgroundThread.threadHandle) {
		return;
	}
	// A running transfer sees the request in its progress callback.
	downloadStop.store(true, std::memory_order_release);
	Sys_TriggerEvent(TRIGGER_EVENT_DOWNLOAD);
	Sys_DestroyThread(backgroundThread);
	downloadStop.store(false, std::memory_order_release);
}

axFile *axFileSystemLocal::MakeTemporaryFile() {
	FILE *handle = std::tmpfile();
	if (!handle) {
		axLib::common->Warning("axFileSystem::MakeTemporaryFile failed: %s", std::strerror(errno));
		return nullptr;
	}
	axFile_Permanent *file = new axFile_Permanent;
	file->name = "<tempfile>";
	file->fullPath = "<tempfile>";
	file->modeBits = FS_MODE_READ | FS_MODE_WRITE;
	file->length = 0;
	file->handle = handle;
	return file;
}

int axFileSystemLocal::ValidateDownloadPak(int checksum, char path[MAX_OSPATH]) {
	const pakArchive_t *pak = FindPakByChecksum(static_cast<uint32_t>(checksum), false);
	if (!pak) {
		return 0;
	}
	const char *name = pak->pakFilename.Text();
	for (const char *c = name; *c; c++) {
		if (*c == '/' || *c == '\\') {
			name = c + 1;
		}
	}
	if (std::strncmp(name, "pak", 3) == 0) {
		axLib::common->DevPrintf("%s is not a donwloadable pak\n", pak->pakFilename.Text());
		return 0;
	}
	const axCVar *const roots[] = { &fs_savepath, &fs_devpath, &fs_basepath, &fs_cdpath };
	for (const axCVar *root : roots) {
		// A root matches as whole directories only: one written with a
		// trailing separator, or one whose name begins another root's,
		// still gives the path from the game directory on.
		axStr base = root->GetString();
		base.StripTrailing('/');
		base.StripTrailing('\\');
		const int length = base.Length();
		if (length && pak->pakFilename.Length() > length + 1 &&
			axStr::CompareNoCaseN(base.Text(), pak->pakFilename.Text(), length) == 0 &&
			(pak->pakFilename[length] == '/' || pak->pakFilename[length] == '\\')) {
			axStr::Copynz(path, pak->pakFilename.Text() + length + 1, MAX_OSPATH);
			return pak->length;
		}
	}
	axLib::common->Warning("axFileSystem::ValidateDownloadPak: failed to extract relative path for %s",
		pak->pakFilename.Text());
	return 0;
}
