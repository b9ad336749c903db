// The version check with the first master server and the download of a
// new version into the save folder. The project has no signing key, so no
// downloaded file is ever run or opened: the user is told where it lies.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "lib/core/Lib.h"
#include "lib/core/SafePath.h"
#include "lib/core/Str.h"
#include "network/AsyncClient.h"
#include "network/AsyncNetwork.h"
#include "network/NetworkText.h"
#include "platform/NetPort.h"
#include "platform/Sys.h"

namespace {

// Measured on clientTime, the clock that SendVersionCheck stores and RunUpdate compares.
constexpr int VERSION_REPLY_TIMEOUT_MSEC = 2000;

// These numbers go out in the "versionDL" message, so changing them changes what the master
// receives.
enum {
	UPDATE_PROGRESS_START = 0,
	UPDATE_PROGRESS_DONE = 1,
	UPDATE_PROGRESS_FAILED = 2,
};

}

// Starts the sequence that RunUpdate carries on. An automatic check runs only while the state is
// UPDATE_NONE; one from the menu may be repeated and starts over from UPDATE_SENT.
void axAsyncClient::SendVersionCheck(bool fromMenu) {
	if (updateState != UPDATE_NONE && !fromMenu) {
		axLib::common->DevPrintf("up-to-date check was already performed\n");
		return;
	}
	netadr_t master;
	if (!axAsyncNetwork::GetMasterAddress(0, master)) {
		// Nothing leaves the machine unless the user names a master.
		axLib::common->Printf("no master server is set (net_master0): no version check sent\n");
		return;
	}
	if (!clientPort->GetPort()) {
		// The request still goes to the port, which sends nothing while closed.
		InitPort();
	}
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteShort(CONNECTIONLESS_MARKER);
	msg.WriteString("versionCheck");
	msg.WriteLong(NETWORK_PROTOCOL_VERSION);
	msg.WriteString(cvarSystem->GetCVarString("si_version"));
	msg.WriteString(cvarSystem->GetCVarString("com_guid"));
	SendConnectionless(master, msg);
	axLib::common->DevPrintf("sent a version check request\n");
	updateState = UPDATE_SENT;
	// Only a check asked for in the menu shows a box when no reply comes; an automatic one ends
	// quietly.
	showUpdateMessage = fromMenu;
	updateSentTime = clientTime;
}

// Compares the host address without the port. With no master address available nothing counts as
// the master.
bool axAsyncClient::FromMaster(const netadr_t from) const {
	netadr_t master;
	return axAsyncNetwork::GetMasterAddress(0, master) && Sys_CompareNetAdrBase(from, master);
}

// The fields come in a fixed order: message, direct flag, address, mime byte, fallback. They are
// stored before they are checked, which does no harm because RunUpdate uses them only in
// UPDATE_READY, set at the very end.
void axAsyncClient::ProcessVersionMessage(const axBitMsg &msg) {
	axLib::common->Printf("A new version is available\n");
	char text[1024];
	msg.ReadString(text, sizeof(text));
	updateMessage = text;
	const int direct = msg.ReadByte();
	msg.ReadString(text, sizeof(text));
	updateURL = text;
	const int mime = msg.ReadByte();
	msg.ReadString(text, sizeof(text));
	updateFallback = text;
	// A read past the end of the message gives a negative byte, which tells a cut message from a
	// flag of 0.
	if (direct < 0 || mime < 0) {
		axLib::common->Printf("newVersion: message cut short, ignored\n");
		updateState = UPDATE_DONE;
		return;
	}
	if (!IsWebAddress(updateURL.Text())) {
		axLib::common->Printf("newVersion: address refused, not http:// or https://: %s\n", updateURL.Text());
		updateState = UPDATE_DONE;
		return;
	}
	if (updateFallback.Length() && !IsWebAddress(updateFallback.Text())) {
		axLib::common->Printf("newVersion: fallback address refused, not http:// or https://: %s\n",
			updateFallback.Text());
		// A bad fallback costs only the fallback, and the update goes on; a bad main address ends
		// it.
		updateFallback.Empty();
	}
	updateDirectDownload = direct != 0;
	updateMime = mime;
	updateState = UPDATE_READY;
}

// Reports a step to the master if its address can be had. Nothing waits for a reply, and the
// download goes on without the report.
void axAsyncClient::SendUpdateProgress(int progress) {
	netadr_t master;
	if (!axAsyncNetwork::GetMasterAddress(0, master)) {
		return;
	}
	unsigned char buffer[64];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteShort(CONNECTIONLESS_MARKER);
	msg.WriteString("versionDL");
	msg.WriteLong(NETWORK_PROTOCOL_VERSION);
	msg.WriteShort(progress);
	SendConnectionless(master, msg);
}

// Called through RunDownloads. True means this call ended or handled an update step, and pak
// downloads wait for the next call.
bool axAsyncClient::RunUpdate() {
	// A check sent at 5000 runs out at 7001, the first time above 5000 + 2000.
	if (updateState == UPDATE_SENT && clientTime > updateSentTime + VERSION_REPLY_TIMEOUT_MSEC) {
		updateState = UPDATE_DONE;
		if (showUpdateMessage) {
			session->MessageBox(MSG_OK, Net_Translate("#str_04839"), Net_Translate("#str_04837"), true);
			showUpdateMessage = false;
		}
		axLib::common->DevPrintf("No update available\n");
		return true;
	}
	// An update that is ready waits here until a running job has ended, since the job record holds
	// one download at a time.
	if (updateState != UPDATE_READY || !backgroundDownload.completed.load(std::memory_order_acquire)) {
		return false;
	}
	const char *answer = session->MessageBox(MSG_YESNO, updateMessage.Text(), Net_Translate("#str_04330"), true, "yes");
	if (!answer || axStr::Compare(answer, "yes")) {
		updateState = UPDATE_DONE;
		return true;
	}
	if (!updateDirectDownload) {
		updateState = UPDATE_DONE;
		axLib::sys->OpenURL(updateURL.Text(), true);
		return true;
	}
	// The last part of the address becomes the file's name in the save folder, so it must be a
	// plain relative name without backslashes.
	updateURL.ExtractFileName(updateFile);
	if (!updateFile.Length() || !IsSafeRelativePath(updateFile.Text()) || std::strchr(updateFile.Text(), '\\')) {
		axLib::common->Printf("update download refused: no plain file name in %s\n", updateURL.Text());
		updateState = UPDATE_DONE;
		return true;
	}
	axFile *file = axLib::fileSystem->OpenFileWrite(updateFile.Text(), "fs_savepath");
	if (!file) {
		axLib::common->Printf("update download: could not write %s\n", updateFile.Text());
		updateState = UPDATE_DONE;
		return true;
	}
	backgroundDownload.completed.store(false, std::memory_order_release);
	backgroundDownload.kind = DOWNLOAD_KIND_URL;
	backgroundDownload.file = file;
	backgroundDownload.state.store(DOWNLOAD_STATE_WAITING, std::memory_order_release);
	backgroundDownload.bytesNow.store(0, std::memory_order_release);
	backgroundDownload.bytesTotal.store(0, std::memory_order_release);
	backgroundDownload.url = updateURL;
	backgroundDownload.errorText[0] = '\0';
	axLib::fileSystem->BackgroundDownload(&backgroundDownload);
	updateState = UPDATE_DOWNLOADING;
	SendUpdateProgress(UPDATE_PROGRESS_START);
	WaitForDownload(axStr::FormatRotating("Downloading %s\n", updateFile.Text()), 0, 100);
	// Set for success and failure alike, so later calls do not start the same download again.
	updateState = UPDATE_DONE;

	if (backgroundDownload.state.load(std::memory_order_acquire) == DOWNLOAD_STATE_DONE) {
		SendUpdateProgress(UPDATE_PROGRESS_DONE);
		// The path is taken before the close, because the file object must not be used afterwards.
		const axStr path = file->GetFullPath();
		axLib::fileSystem->CloseFile(file);
		// Without a signing key no program passes the authenticity check,
		// and no other file is opened from here either: it stays where it is.
		axStr saved;
		axStr::Format(saved, Net_Translate("#str_04333"), path.Text());
		axLib::common->Printf("%s\n", saved.Text());
		session->MessageBox(MSG_OK, saved.Text(), Net_Translate("#str_04334"), true);
		return true;
	}
	if (backgroundDownload.errorText[0]) {
		axLib::common->Printf("update download failed. curl error: %s\n", backgroundDownload.errorText);
	}
	SendUpdateProgress(UPDATE_PROGRESS_FAILED);
	// The name is copied before the close for the same reason. The file is then closed first and
	// removed after, so no partial download stays behind.
	const axStr name = file->GetName();
	axLib::fileSystem->CloseFile(file);
	axLib::fileSystem->RemoveFile(name.Text());
	session->MessageBox(MSG_OK, Net_Translate("#str_04335"), Net_Translate("#str_04336"), true);
	if (updateFallback.Length()) {
		axLib::sys->OpenURL(updateFallback.Text(), true);
	} else {
		axLib::common->Printf("no fallback URL\n");
	}
	return true;
}
