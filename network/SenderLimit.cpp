// The table of recent senders and the answers each may still draw.
#include "network/SenderLimit.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"

axSenderLimit::axSenderLimit() {
	Clear();
}

void axSenderLimit::Clear() {
	std::memset(static_cast<void *>(senders), 0, sizeof(senders));
	numSenders = 0;
	nextReplaced = 0;
}

bool axSenderLimit::Allow(const netadr_t &address, int time) {
	const int second = time / 1000;
	sender_t *sender = nullptr;
	for (int i = 0; i < numSenders; i++) {
		if (Sys_CompareNetAdrBase(senders[i].address, address)) {
			sender = &senders[i];
			break;
		}
	}
	if (!sender) {
		if (numSenders < MAX_SENDERS) {
			sender = &senders[numSenders++];
		} else {
			sender = &senders[nextReplaced];
			nextReplaced = (nextReplaced + 1) % MAX_SENDERS;
		}
		sender->address = address;
		sender->second = second;
		sender->answers = 0;
		sender->named = false;
	}
	if (sender->second != second) {
		// A sender named stays named while it keeps flooding.
		if (sender->answers < ANSWERS_PER_SECOND || second - sender->second > 1) {
			sender->named = false;
		}
		sender->second = second;
		sender->answers = 0;
	}
	if (sender->answers < ANSWERS_PER_SECOND) {
		sender->answers++;
		return true;
	}
	sender->answers = ANSWERS_PER_SECOND;
	if (!sender->named && cvarSystem->GetCVarInteger("net_verbose")) {
		axLib::common->Printf("%s: too many requests, dropping its datagrams\n", Sys_NetAdrToString(address));
	}
	sender->named = true;
	return false;
}
