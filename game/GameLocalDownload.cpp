// The answer to a client's pak download request: where each pak it lacks
// can be fetched, by the server's download settings. The game serves no
// files itself.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/filesystem/FileSystem.h"
#include "game/GameLocal.h"
#include "lib/core/Str.h"

// Answers a pak request by the net_serverDownload mode: 0 refuses, 1 replies "1;" and one server
// address, and other values reply "2;" and a list of addresses. SplitSemicolonList cuts both the
// offered table and the request into lower-case items and keeps the empty ones, since a place in
// the reply answers the same place in the request. If only the first and third of three paks are
// offered, the reply is "2;first;;third".
void axGameLocal::SplitSemicolonList(axStrList &list, const char *text) {
	char copy[1024];
	axStr::Copynz(copy, text ? text : "", sizeof(copy));
	const char *start = copy;
	for (;;) {
		const char *end = std::strchr(start, ';');
		axStr item;
		item.Append(start, end ? static_cast<int>(end - start) : static_cast<int>(std::strlen(start)));
		item.ToLower();
		list.Append(item);
		if (!end) {
			return;
		}
		start = end + 1;
	}
}

bool axGameLocal::DownloadRequest(const char *address, const char *, const char *paks, char urls[1024]) {
	const int mode = cvarSystem->GetCVarInteger("net_serverDownload");
	if (mode == 0) {
		return false;
	}
	if (mode == 1) {
		const char *url = cvarSystem->GetCVarString("si_serverURL");
		if (!url[0]) {
			Printf("si_serverURL not set\n");
			return false;
		}
		axStr::snPrintf(urls, 1024, "1;%s", url);
		return true;
	}

	axStr reply = "2;";
	axStrList offered;
	axStrList requested;
	SplitSemicolonList(offered, cvarSystem->GetCVarString("net_serverDlTable"));
	SplitSemicolonList(requested, paks);
	const char *baseURL = cvarSystem->GetCVarString("net_serverDlBaseURL");
	for (int i = 0; i < requested.Num(); i++) {
		if (i > 0) {
			reply += ";";
		}
		const axStr &pak = requested[i];
		if (!pak.Length()) {
			if (i == 0) {
				DPrintf("no game pak request\n");
			} else {
				DPrintf("no pak %d\n", i);
			}
			continue;
		}
		int match = 0;
		// FilenameCompare gives zero for equal names, so the loop stops at the first match; match
		// equal to the count means none was found.
		while (match < offered.Num() && axLib::fileSystem->FilenameCompare(offered[match].Text(), pak.Text())) {
			match++;
		}
		if (match == offered.Num()) {
			DPrintf("download for %s: pak not matched: %s\n", address, pak.Text());
			continue;
		}
		axStr url = baseURL;
		url.AppendPath(offered[match].Text());
		DPrintf("download for %s: %s\n", address, url.Text());
		reply += url;
	}
	axStr::Copynz(urls, reply.Text(), 1024);
	return true;
}
