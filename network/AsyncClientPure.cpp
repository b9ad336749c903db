// The client's side of a pure server: matching the server's pak list,
// asking where to download the paks it lacks, and downloading them one at
// a time before it reconnects.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/core/SafePath.h"
#include "lib/core/Str.h"
#include "network/AsyncClient.h"
#include "network/AsyncNetwork.h"
#include "network/NetworkText.h"
#include "network/PakChecksums.h"
#include "platform/Sys.h"

namespace {

// WriteAside copies through one heap buffer of this many bytes (1 MiB), so its memory use does not
// grow with the pak. A file of 2.5 MiB takes three rounds: two full pieces and one of 524288
// bytes.
constexpr int COPY_PIECE = 1048576;

// Compare gives 0 for equal texts, hence the negation. A null answer counts as no, so callers can
// pass the result of MessageBox straight in.
bool YesAnswer(const char *answer) {
	return answer && !axStr::Compare(answer, "yes");
}

}

// Decides whether a name sent by the server may become a path below the save folder. "base/x.pk4"
// passes; "x.pk4" has no folder, "base/sub/x.pk4" has a second slash and "base/.pk4" starts its
// file part with a dot, so these three fail. The name must not be null.
bool Net_IsDownloadPakName(const char *name) {
	// "game/name.pk4": one plain file in a game folder of this client.
	const char *slash = std::strchr(name, '/');
	// The test for a missing slash has to stay ahead of the two that look behind it. Backslashes
	// are refused because some platforms take them as separators, which would hide a further
	// folder in what looks like one file name.
	if (!IsSafeRelativePath(name) || !slash || std::strchr(slash + 1, '/') || std::strchr(name, '\\') ||
		!axStr::HasExtension(name, ".pk4") || slash[1] == '.') {
		return false;
	}
	axStr folder;
	folder.Append(name, static_cast<int>(slash - name));
	// Either cvar may be empty; the test of game[0] keeps an empty value from counting as a folder
	// name. Case is ignored in the comparison.
	for (const char *game : {"base", cvarSystem->GetCVarString("fs_game"), cvarSystem->GetCVarString("fs_game_base")}) {
		if (game[0] && !folder.CompareNoCase(game)) {
			return true;
		}
	}
	return false;
}

// Blocks until the shared job reports completion. The caller must have cleared the completed flag
// and started the job first, or this returns at once. start and end are the percentages of the
// whole bar that this one file covers.
void axAsyncClient::WaitForDownload(const char *title, int start, int end) {
	session->DownloadProgressBox(&backgroundDownload, title, start, end);
	// Without a window the box returns at once: the job still runs.
	while (!backgroundDownload.completed.load(std::memory_order_acquire)) {
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
}

// Shared by the connectionless and the reliable path. True means the file system took the server's
// list and the caller should report its own checksums; false means there is nothing to report,
// because the list was refused or a restart, request, reconnect or disconnect was set off here.
bool axAsyncClient::ProcessPureMessage(const netadr_t from, const axBitMsg &msg) {
	int32_t list[MAX_PURE_PAKS];
	int count;
	if (Net_ReadPakChecksums(msg, list, MAX_PURE_PAKS, count) == PAK_LIST_TOO_LONG) {
		axLib::common->Printf("MAX_PURE_PAKS ( %d ) exceeded in axAsyncClient::ProcessPureMessage\n", MAX_PURE_PAKS);
		return false;
	}
	// The extra element leaves room for the closing zero even when all MAX_PURE_PAKS paks are
	// missing.
	int32_t missing[MAX_PURE_PAKS + 1];
	const fsPureResult_t reply = axLib::fileSystem->SetPureServerChecksums(list, missing);
	if (reply == PURE_SET_RESTART) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
		clientState = CS_PURERESTART;
		// The list is handed over before reloadEngine is issued, so that it is already in place
		// when the restart begins.
		axLib::fileSystem->SetRestartChecksums(list);
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reloadEngine");
		return false;
	}
	if (reply != PURE_SET_MISSING) {
		return true;
	}
	int missingCount = 0;
	// Zero ends the list, so the count stops at the first one. The bound keeps missingCount at
	// MAX_PURE_PAKS or less, which is still a valid index for the zero written below.
	while (missingCount < MAX_PURE_PAKS && missing[missingCount]) {
		missingCount++;
	}
	missing[missingCount] = 0;
	char text[MAX_PURE_PAKS * 12];
	Net_FormatPakChecksums(missing, text, sizeof(text));
	// With downloads switched off the player is only told what is missing. The count and checksums
	// are added when at least one pak is known; otherwise the message names just the server.
	if (!axAsyncNetwork::clientDownload.GetInteger()) {
		axStr message;
		axStr::Format(message, Net_Translate("#str_07210"), Sys_NetAdrToString(from));
		if (missingCount > 0) {
			message += axStr::FormatRotating(Net_Translate("#str_06751"), missingCount, text);
		}
		axLib::common->Printf("%s", message.Text());
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
		session->MessageBox(MSG_OK, message.Text(), Net_Translate("#str_06735"), true);
		return false;
	}
	// The request carries the challenge and client id of a connection still being set up. Once the
	// state has reached CS_CONNECTED, no request is sent and the client issues a reconnect
	// instead.
	if (clientState < CS_CONNECTED) {
		axLib::common->DevPrintf("missing %d paks: %s\n", missingCount, text);
		const int requestId = NewDownloadRequestId(missing, missingCount);
		unsigned char buffer[MAX_MESSAGE_SIZE];
		axBitMsg request;
		request.Init(buffer, sizeof(buffer));
		request.WriteShort(CONNECTIONLESS_MARKER);
		request.WriteString("downloadRequest");
		request.WriteLong(serverChallenge);
		request.WriteShort(clientId);
		request.WriteLong(requestId);
		Net_WritePakChecksums(request, missing);
		SendConnectionless(from, request);
		return false;
	}
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reconnect");
	return false;
}

// Asking again for the same paks in the same order keeps the open request's id, so an answer
// already on its way is still accepted. A new list, or a request that was already answered (id
// -1), gets a new id.
int axAsyncClient::NewDownloadRequestId(const int32_t missing[], int count) {
	bool same = count == downloadCount;
	for (int i = 0; same && i < count; i++) {
		same = downloadChecksums[i] == missing[i];
	}
	if (same && downloadRequestId != -1) {
		return downloadRequestId;
	}
	// At most MAX_DOWNLOAD_CHECKSUMS - 1 values are copied after the clearing, so the array keeps
	// a zero at its end.
	std::memset(downloadChecksums, 0, sizeof(downloadChecksums));
	for (int i = 0; i < count && i < MAX_DOWNLOAD_CHECKSUMS - 1; i++) {
		downloadChecksums[i] = missing[i];
	}
	// The mask limits the id to 0..32767, so it can never equal the -1 that stands for "no request
	// open". The unsigned arithmetic may wrap without harm. At 1 millisecond: 69069 + 1 = 69070,
	// and its low 15 bits give 3534.
	downloadRequestId = static_cast<int32_t>((static_cast<uint32_t>(Net_Milliseconds()) * 69069u + 1u) & 0x7fff);
	downloadCount = count;
	return downloadRequestId;
}

// Handles the pure list that arrives before the connection stands. Outside CS_CONNECTING the
// message is dropped before it can touch the file system, which also covers a repeat that comes
// after the state has moved on.
void axAsyncClient::ProcessPureServerMessage(const netadr_t from, const axBitMsg &msg) {
	if (clientState != CS_CONNECTING) {
		axLib::common->Printf("clientState != CS_CONNECTING, pure msg ignored\n");
		return;
	}
	if (!ProcessPureMessage(from, msg)) {
		return;
	}
	int32_t list[MAX_PURE_PAKS];
	// The answer is read back from the file system after it took the list, so it reports what the
	// client holds and not an echo of the message.
	axLib::fileSystem->GetPureServerChecksums(list);
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg answer;
	answer.Init(buffer, sizeof(buffer));
	answer.WriteShort(CONNECTIONLESS_MARKER);
	answer.WriteString("pureClient");
	answer.WriteLong(serverChallenge);
	answer.WriteShort(clientId);
	Net_WritePakChecksums(answer, list);
	SendConnectionless(from, answer);
}

// Handles a pure list sent inside a running connection. Its answer goes through the reliable queue
// and not as a connectionless packet.
void axAsyncClient::ProcessReliablePure(const axBitMsg &msg) {
	session->SetGUI(nullptr, nullptr);
	const int init = msg.ReadLong();
	// A list that belongs to an earlier game start must not change the paks of the present one, so
	// it is dropped before ProcessPureMessage sees it.
	if (init != gameInitId) {
		axLib::common->DevPrintf("ignoring pure server checksum from an outdated gameInitId (%d)\n", init);
		return;
	}
	if (!ProcessPureMessage(serverAddress, msg)) {
		return;
	}
	if (axAsyncNetwork::verbose.GetInteger()) {
		axLib::common->Printf("received new pure server info. ExecuteMapChange and report back\n");
	}
	// The map change comes before the checksums are fetched, so that the report describes the
	// state after the change.
	session->ExecuteMapChange(true);
	int32_t list[MAX_PURE_PAKS];
	axLib::fileSystem->GetPureServerChecksums(list);
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg answer;
	answer.Init(buffer, sizeof(buffer));
	answer.WriteByte(CLIENT_RELIABLE_PURE);
	answer.WriteLong(gameInitId);
	Net_WritePakChecksums(answer, list);
	QueueReliable(answer);
}

// Turns the server's answer into downloadList. Nothing is fetched here: RunDownloads starts the
// work on a later call if the list is still filled, so every refusal by the player has to clear
// it. The sender goes unused; the answer is matched by its request id.
void axAsyncClient::ProcessDownloadInfoMessage(const netadr_t, const axBitMsg &msg) {
	const int number = msg.ReadLong();
	const int op = msg.ReadByte();
	// The test for -1 is needed on its own: without it a message that carries -1 would match while
	// no request is open.
	if (downloadRequestId == -1 || number != downloadRequestId) {
		axLib::common->Printf("bad download id from server, ignored\n");
		return;
	}
	// Each request accepts one answer. Clearing the id here makes a duplicate fail the test above.
	downloadRequestId = -1;
	if (op == DL_REDIRECT) {
		char address[1024];
		msg.ReadString(address, sizeof(address));
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
		if (!IsWebAddress(address)) {
			axLib::common->Printf("download address refused, not http:// or https://: %s\n", address);
			return;
		}
		axStr question;
		axStr::Format(question, Net_Translate("#str_07217"), address);
		if (YesAnswer(session->MessageBox(MSG_YESNO, question.Text(), Net_Translate("#str_07218"), true, "yes"))) {
			axLib::sys->OpenURL(address, true);
		}
		return;
	}
	if (op != DL_LIST) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
		session->MessageBox(MSG_OK, Net_Translate("#str_07223"), Net_Translate("#str_07218"), true);
		return;
	}

	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
	// The list stays filled from the player's consent until the last pak is done, so a filled list
	// means that work is waiting or running, and its entries and total must not be overwritten.
	if (downloadList.Num()) {
		axLib::common->Printf("tried to process a download list while already busy downloading things\n");
		return;
	}
	downloadTotalSize = 0;
	bool gamePakOffered = false;
	bool allOffered = true;
	int listed = 0;
	int skipped = 0;
	// Each entry is a kind byte and a name; DL_PAK_YES adds an address and a size. The index i
	// ties an entry to its checksum: entry 1 takes downloadChecksums[0], entry 2 takes
	// downloadChecksums[1].
	for (int i = 0;; i++) {
		if (msg.GetRemainingReadBits() < 8) {
			// A list cut short ends where its message does.
			break;
		}
		const int kind = msg.ReadByte();
		if (kind == DL_PAK_END) {
			break;
		}
		if (kind != DL_PAK_YES && kind != DL_PAK_NO) {
			continue;
		}
		pakDownload_t entry;
		char name[1024];
		msg.ReadString(name, sizeof(name));
		entry.fileName = name;
		entry.size = 0;
		// Entry i answers the i-th requested checksum; the game pak's place
		// has none listed, and so no download of it can match.
		const bool requested = i > 0 && i - 1 < downloadCount && i - 1 < MAX_DOWNLOAD_CHECKSUMS - 1;
		entry.checksum = requested ? downloadChecksums[i - 1] : 0;
		if (i > 0 && !requested) {
			skipped++;
			// The fields of a skipped entry are still read, or the next kind byte would be taken
			// from the middle of its address.
			if (kind == DL_PAK_YES) {
				char address[1024];
				msg.ReadString(address, sizeof(address));
				msg.ReadLong();
			}
			continue;
		}
		listed++;
		if (kind == DL_PAK_YES) {
			char address[1024];
			msg.ReadString(address, sizeof(address));
			// The size is compared with what is left below 0x7fffffff, because adding first could
			// overflow. With a total of 2147483000 there are 647 bytes left, so a size of 648 is
			// refused.
			const int size = msg.ReadLong();
			if (i == 0) {
				gamePakOffered = true;
			}
			// A refused entry still joins the list, but with an empty url and size 0.
			// RunPakDownloads drops such entries, and allOffered records that the set is
			// incomplete.
			if (!IsWebAddress(address)) {
				axLib::common->Printf("download of %s refused, not an http:// or https:// address: %s\n", name,
					address);
				allOffered = false;
			} else if (!Net_IsDownloadPakName(name)) {
				axLib::common->Printf("download of %s refused, not a .pk4 in a game folder\n", name);
				allOffered = false;
			} else if (size <= 0 || size > (0x7fffffff - downloadTotalSize)) {
				axLib::common->Printf("download of %s refused, bad size %d\n", name, size);
				allOffered = false;
			} else {
				entry.url = address;
				entry.size = size;
				downloadTotalSize += size;
				axLib::common->Printf("download %s from %s ( 0x%x )\n", name, address,
					static_cast<unsigned>(entry.checksum));
			}
		} else if (i > 0) {
			// Reached for requested paks only. When entry 0, the game pak, is not offered, that is
			// no shortfall and allOffered stays as it was.
			axLib::common->Printf("no download offered for %s ( 0x%x )\n", name, static_cast<unsigned>(entry.checksum));
			allOffered = false;
		}
		downloadList.Append(entry);
	}
	if (skipped) {
		axLib::common->Printf("%d entries of the download list answer no requested pak, not downloaded\n", skipped);
	}
	// Entry 0 is the game pak's place; the rest answer requested paks.
	const int answered = listed > 0 ? listed - 1 : 0;
	// With three paks requested and entries 0, 1 and 2 listed, answered is 2 and one file is
	// reported as ignored.
	if (answered < downloadCount) {
		axLib::common->Printf("%d files were ignored by the server\n", downloadCount - answered);
		allOffered = false;
	}
	axStr sizeText;
	sizeText.FormatBestUnit("%.2f", static_cast<float>(downloadTotalSize), 0);
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
	// Accepted sizes are above zero, so a total of zero means that not one entry has a usable
	// address.
	if (!downloadTotalSize) {
		downloadList.Clear();
		session->MessageBox(MSG_OK, Net_Translate("#str_07219"), Net_Translate("#str_07218"), true);
		return;
	}
	// An offered game pak gets a question of its own, and a no drops the whole list, not just that
	// pak.
	if (gamePakOffered) {
		if (!YesAnswer(session->MessageBox(MSG_YESNO, Net_Translate("#str_07220"), Net_Translate("#str_07221"), true,
				"yes"))) {
			downloadList.Clear();
			return;
		}
	}
	// An incomplete set is fetched only after a yes. The return skips the question below, so the
	// player isn't asked about the same size twice.
	if (!allOffered) {
		axStr question;
		axStr::Format(question, Net_Translate("#str_07222"), sizeText.Text());
		if (!YesAnswer(session->MessageBox(MSG_YESNO, question.Text(), Net_Translate("#str_07218"), true, "yes"))) {
			downloadList.Clear();
		}
		return;
	}
	// The value 1 asks before a complete set is fetched; other nonzero values go ahead without
	// this question. A player who has just agreed to the game pak isn't asked again.
	if (!gamePakOffered && axAsyncNetwork::clientDownload.GetInteger() == 1) {
		axStr question;
		axStr::Format(question, Net_Translate("#str_07224"), sizeText.Text());
		if (!YesAnswer(session->MessageBox(MSG_YESNO, question.Text(), Net_Translate("#str_07218"), true, "yes"))) {
			downloadList.Clear();
		}
	}
}

// Works through the list from the front and blocks until it is empty or one pak fails. A failure
// drops the remaining entries and skips the reconnect; paks saved before it stay on disk.
void axAsyncClient::RunPakDownloads() {
	const int paks = downloadList.Num();
	downloadedSize = 0;
	int pakNumber = 1;
	while (downloadList.Num()) {
		// This is a copy, so name, address and size stay valid here whatever happens to the list
		// during the wait.
		const pakDownload_t entry = downloadList[0];
		if (!entry.url.Length()) {
			downloadList.RemoveIndex(0);
			continue;
		}
		axLib::common->Printf("start download for %s\n", entry.url.Text());
		axFile *temporary = axLib::fileSystem->MakeTemporaryFile();
		if (!temporary) {
			axLib::common->Printf("could not create temporary file\n");
			downloadList.Clear();
			return;
		}
		// The job record is shared with the version update. All its fields are set before the job
		// is handed over, and completed goes false first so that WaitForDownload really waits for
		// this file.
		backgroundDownload.completed.store(false, std::memory_order_release);
		backgroundDownload.kind = DOWNLOAD_KIND_URL;
		backgroundDownload.file = temporary;
		backgroundDownload.state.store(DOWNLOAD_STATE_WAITING, std::memory_order_release);
		backgroundDownload.bytesNow.store(0, std::memory_order_release);
		backgroundDownload.bytesTotal.store(entry.size, std::memory_order_release);
		backgroundDownload.url = entry.url;
		backgroundDownload.errorText[0] = '\0';
		axLib::fileSystem->BackgroundDownload(&backgroundDownload);

		axStr title;
		axStr::Format(title, Net_Translate("#str_07213"), entry.fileName.Text());
		if (paks > 1) {
			title += axStr::FormatRotating(" (%d/%d)", pakNumber, paks);
		}
		int start = 0;
		int end = 100;
		// Maps this file to its share of the bar. With 400 bytes in total, 100 done and an entry
		// of 200, it runs from 25 to 75. The float is needed: an int times 100 would overflow
		// above about 21 MB.
		if (downloadTotalSize) {
			start = static_cast<int>(static_cast<float>(downloadedSize) * 100.0f / downloadTotalSize);
			end = static_cast<int>(static_cast<float>(downloadedSize + entry.size) * 100.0f / downloadTotalSize);
		}
		WaitForDownload(title.Text(), start, end);

		if (backgroundDownload.state.load(std::memory_order_acquire) != DOWNLOAD_STATE_DONE) {
			axLib::common->Printf("download failed: %s\n", entry.url.Text());
			if (backgroundDownload.errorText[0]) {
				axLib::common->Printf("curl error: %s\n", backgroundDownload.errorText);
			}
			// On failure the temporary file is closed here; after a successful download SavePak
			// closes it.
			axLib::fileSystem->CloseFile(temporary);
			session->MessageBox(MSG_OK, Net_Translate("#str_07215"), Net_Translate("#str_07216"), true);
			downloadList.Clear();
			return;
		}
		axLib::common->Printf("file downloaded\n");
		if (!SavePak(temporary, entry)) {
			downloadList.Clear();
			return;
		}
		pakNumber++;
		downloadedSize += entry.size;
		downloadList.RemoveIndex(0);
	}
	// Appended to the command buffer, and reached only when no pak failed. The server's list is
	// then met again with the new paks in place.
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "reconnect\n");
}

// Takes over the temporary file and closes it on every path. The order is write aside, compare
// checksum, choose a name, move, then add the pak to the file system. A refusal before the move
// also removes the aside file.
bool axAsyncClient::SavePak(axFile *temporary, const pakDownload_t &entry) {
	// The name was checked when the list came; every path is below
	// fs_savepath. The download is written aside and checked there, so a
	// refused or failed one leaves the player's files as they were.
	const axStr saveBase = cvarSystem->GetCVarString("fs_savepath");
	axStr aside = saveBase;
	aside.AppendPath(entry.fileName.Text());
	aside += ".download";
	const bool written = WriteAside(temporary, aside.Text());
	axLib::fileSystem->CloseFile(temporary);
	if (!written) {
		std::remove(aside.Text());
		return RefuseDownload(axStr::FormatRotating("could not write %s", aside.Text()));
	}
	const int checksum = axLib::fileSystem->PakFileChecksum(aside.Text());
	// Zero is refused by itself, since entry 0 of the list carries checksum 0 and a pak without a
	// checksum would otherwise pass as equal to it.
	if (!checksum || checksum != entry.checksum) {
		std::remove(aside.Text());
		axStr message;
		axStr::Format(message, Net_Translate("#str_07214"), static_cast<unsigned>(checksum),
			static_cast<unsigned>(entry.checksum));
		return RefuseDownload(message.Text());
	}
	// A different pak the player holds under that name stays: the download
	// takes a name of its own, which the pure list does not care about.
	axStr name = entry.fileName;
	axStr path = saveBase;
	path.AppendPath(name.Text());
	if (HoldsOtherPak(path.Text(), checksum)) {
		name = entry.fileName;
		name.StripFileExtension();
		// The checksum makes the new name distinct: "base/x.pk4" with checksum 0x1a2b becomes
		// "base/x_00001a2b.pk4".
		name += axStr::FormatRotating("_%08x.pk4", static_cast<unsigned>(checksum));
		path = saveBase;
		path.AppendPath(name.Text());
		if (HoldsOtherPak(path.Text(), checksum)) {
			std::remove(aside.Text());
			return RefuseDownload(axStr::FormatRotating("download of %s refused: %s and %s are other paks, kept",
				entry.fileName.Text(), entry.fileName.Text(), name.Text()));
		}
		axLib::common->Printf("%s is another pak of the same name, kept: the download goes to %s\n",
			entry.fileName.Text(), name.Text());
	}
	// Both paths lie in the same folder, so this is a plain rename and the pak shows up under its
	// final name in one step, already complete.
	const bool moved = std::rename(aside.Text(), path.Text()) == 0;
	// Cleared before AddZipFile, so that a directory listing from before the move cannot hide the
	// new file.
	axLib::fileSystem->ClearDirCache();
	if (!moved) {
		std::remove(aside.Text());
		return RefuseDownload(axStr::FormatRotating("could not move the download to %s", path.Text()));
	}
	axLib::common->Printf("saved as %s\n", path.Text());
	return axLib::fileSystem->AddZipFile(name.Text(), checksum) == checksum;
}

// Copies the whole temporary file to OSPath and reports whether every byte went through. Closing
// the source and removing a partial copy are left to SavePak.
bool axAsyncClient::WriteAside(axFile *temporary, const char *OSPath) {
	axLib::fileSystem->CreateOSPath(OSPath);
	axFile *saved = axLib::fileSystem->OpenExplicitFileWrite(OSPath);
	if (!saved) {
		return false;
	}
	void *piece = Mem_Alloc(COPY_PIECE);
	// Seeking to the end gives the length; the seek back is needed because the copy must start at
	// the first byte.
	temporary->Seek(0, FS_FROM_END);
	const int length = temporary->Tell();
	temporary->Seek(0, FS_FROM_START);
	bool whole = true;
	for (int done = 0; whole && done < length;) {
		const int ask = length - done < COPY_PIECE ? length - done : COPY_PIECE;
		// A short read or a short write clears whole, which ends the loop and makes the result
		// false.
		whole = temporary->Read(piece, ask) == ask && saved->Write(piece, ask) == ask;
		done += ask;
	}
	Mem_Free(piece);
	// The close checks the write through its flush and renames it into place.
	return axLib::fileSystem->CloseFile(saved) && whole;
}

// True only if a file exists there and its checksum differs. A missing file or the very same pak
// gives false, so the name may be used. After the close, held serves only as a flag for "the file
// was there".
bool axAsyncClient::HoldsOtherPak(const char *OSPath, int checksum) {
	axFile *held = axLib::fileSystem->OpenExplicitFileRead(OSPath);
	axLib::fileSystem->CloseFile(held);
	return held && axLib::fileSystem->PakFileChecksum(OSPath) != checksum;
}

// Always returns false, so SavePak can report and fail in one return statement. The text goes
// through "%s", as it can contain a server's file name with percent signs.
bool axAsyncClient::RefuseDownload(const char *message) {
	axLib::common->Printf("%s\n", message);
	session->MessageBox(MSG_OK, message, "Download failed", true);
	return false;
}

// The update goes first, and a true from RunUpdate means it used this call. Paks also wait while a
// job is running, because both kinds of download share backgroundDownload.
void axAsyncClient::RunDownloads() {
	if (RunUpdate() || !backgroundDownload.completed.load(std::memory_order_acquire)) {
		return;
	}
	if (downloadList.Num()) {
		RunPakDownloads();
	}
}
