// The background download thread. It sleeps on its wake-up event until the
// file system stops it; the queue it serves joins it here.
#include "framework/Common.h"
#include "framework/FileSystemLocal.h"

namespace {

// Signal event 0 wakes the download thread.
constexpr int TRIGGER_EVENT_DOWNLOAD = 0;

int DownloadThreadMain(void *parms) {
	volatile bool *stop = static_cast<volatile bool *>(parms);
	while (!*stop) {
		Sys_WaitForEvent(TRIGGER_EVENT_DOWNLOAD);
	}
	return 0;
}

}

void axFileSystemLocal::StartBackgroundDownloadThread() {
	if (backgroundThread.threadHandle) {
		common->Printf("background thread already running\n");
		return;
	}
	Sys_CreateThread(DownloadThreadMain, const_cast<bool *>(&downloadStop), backgroundThread, "backgroundDownload");
}

void axFileSystemLocal::StopBackgroundDownloadThread() {
	if (!backgroundThread.threadHandle) {
		return;
	}
	downloadStop = true;
	Sys_TriggerEvent(TRIGGER_EVENT_DOWNLOAD);
	Sys_DestroyThread(backgroundThread);
	downloadStop = false;
}
