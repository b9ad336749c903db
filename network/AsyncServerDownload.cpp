// The server's answer to a client that lacks some of its pure paks: the
// paks' names and sizes from the file system, with the addresses the game
// names for them. The server serves no files itself.
#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/services/Game.h"
#include "lib/core/Lib.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "network/AsyncServer.h"
#include "network/PakChecksums.h"

namespace {

// Entry 0, the game pak's place, and one per requested checksum.
constexpr int MAX_DOWNLOAD_ENTRIES = 128;
// Bytes the list keeps free for its end.
constexpr int LIST_END_RESERVE = 6;

struct pakEntry_t {
	axStr name;
	int size;
};

// The tokens of the game's answer, empty ones kept in their places.
void SplitTokens(axStrList &tokens, const char *text) {
	for (;;) {
		const char *end = std::strchr(text, ';');
		axStr token;
		token.Append(text, end ? static_cast<int>(end - text) : static_cast<int>(std::strlen(text)));
		tokens.Append(token);
		if (!end) {
			return;
		}
		text = end + 1;
	}
}

}

void axAsyncServer::ProcessDownloadRequestMessage(const netadr_t from, const axBitMsg &msg) {
	const int challenge = msg.ReadLong();
	const int clientId = msg.ReadShort();
	const int requestId = msg.ReadLong();
	const int index = ValidateChallenge(from, challenge, clientId);
	if (index < 0) {
		return;
	}
	if (challenges[index].state != CDK_PUREWAIT) {
		axLib::common->DevPrintf("client %s: got download request message, not in CDK_PUREWAIT\n",
			Sys_NetAdrToString(from));
		return;
	}

	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg answer;
	answer.Init(buffer, sizeof(buffer));
	answer.WriteShort(CONNECTIONLESS_MARKER);
	answer.WriteString("downloadInfo");
	answer.WriteLong(requestId);

	// One more than the entries after entry 0, for the list's end.
	int32_t checksums[MAX_DOWNLOAD_ENTRIES + 1];
	int count;
	if (Net_ReadPakChecksums(msg, checksums, MAX_DOWNLOAD_ENTRIES + 1, count) == PAK_LIST_TOO_LONG) {
		axLib::common->Printf("client %s: download request for more than %d paks refused\n", Sys_NetAdrToString(from),
			MAX_DOWNLOAD_ENTRIES - 1);
		answer.WriteByte(DL_NONE);
		SendConnectionless(from, answer);
		return;
	}

	axList<pakEntry_t> entries;
	entries.SetGranularity(16);
	entries.Append({"", 0});
	int missing = 0;
	axStr paks;
	for (int i = 0; i < count; i++) {
		char path[1024];
		const int size = axLib::fileSystem->ValidateDownloadPak(checksums[i], path);
		if (!size) {
			axLib::common->Warning("client requested an unknown pak 0x%x", static_cast<unsigned>(checksums[i]));
			path[0] = '\0';
			missing++;
		}
		entries.Append({path, size});
		paks += ";";
		paks += path;
	}
	axLib::common->DevPrintf("got download request for %d paks - %s\n", entries.Num() - missing, paks.Text());

	char urls[1024] = "";
	if (!game->DownloadRequest(Sys_NetAdrToString(from), "", paks.Text(), urls)) {
		axLib::common->DevPrintf("game: no downloads\n");
		answer.WriteByte(DL_NONE);
		SendConnectionless(from, answer);
		return;
	}

	axStrList tokens;
	urls[sizeof(urls) - 1] = '\0';
	SplitTokens(tokens, urls);
	int op = 0;
	int next = 0;
	while (!op && next < tokens.Num()) {
		op = atoi(tokens[next++].Text());
	}
	if (op == DL_REDIRECT) {
		if (next >= tokens.Num() || !tokens[next].Length()) {
			return;
		}
		axLib::common->DevPrintf("download request: redirect to URL %s\n", tokens[next].Text());
		answer.WriteByte(DL_REDIRECT);
		answer.WriteString(tokens[next].Text());
		SendConnectionless(from, answer);
		return;
	}
	if (op != DL_LIST) {
		if (op) {
			axLib::common->DevPrintf("wrong op type %d\n", op);
		}
		return;
	}

	// The addresses answer the entries in order, an empty one meaning the
	// entry is not offered; entries past the last address are not listed,
	// and addresses past the last entry are not read.
	answer.WriteByte(DL_LIST);
	int offered = 0;
	int total = 0;
	for (int i = 0; i < entries.Num() && next + i < tokens.Num(); i++) {
		const pakEntry_t &pak = entries[i];
		const char *address = tokens[next + i].Text();
		unsigned char entryBuffer[MAX_MESSAGE_SIZE];
		axBitMsg entry;
		entry.Init(entryBuffer, sizeof(entryBuffer));
		const bool yes = pak.size && address[0];
		if (yes) {
			entry.WriteByte(DL_PAK_YES);
			entry.WriteString(pak.name.Text());
			entry.WriteString(address);
			entry.WriteLong(pak.size);
		} else {
			entry.WriteByte(DL_PAK_NO);
			entry.WriteString(pak.name.Text());
		}
		if (answer.GetMaxSize() - answer.GetSize() - entry.GetSize() < LIST_END_RESERVE) {
			break;
		}
		if (yes) {
			offered++;
			total += pak.size;
		}
		answer.WriteData(entry.GetData(), entry.GetSize());
	}
	answer.WriteByte(DL_PAK_END);
	axLib::common->DevPrintf("download request: download %d paks, %d bytes\n", offered, total);
	SendConnectionless(from, answer);
}
