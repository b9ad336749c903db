// The table of recent senders and the answers each may still draw.
#include "network/SenderLimit.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"

// Limits how many answers each address draws per second, with a total over all of them. Allow gets
// the sender's entry from Counting, resets the counters of a past second and then grants or
// refuses. When the table is full and no entry is stale, new addresses share one entry.
axSenderLimit::axSenderLimit() {
	Clear();
}

void axSenderLimit::Clear() {
	std::memset(static_cast<void *>(senders), 0, sizeof(senders));
	numSenders = 0;
	shared = {};
	totalSecond = 0;
	totalAnswers = 0;
}

axSenderLimit::sender_t &axSenderLimit::Counting(const netadr_t &address, int second) {
	sender_t *stale = nullptr;
	for (int i = 0; i < numSenders; i++) {
		if (Sys_CompareNetAdrBase(senders[i].address, address)) {
			return senders[i];
		}
		// An entry of the previous second is kept, because Allow still needs its answers and
		// named: at second 12 one from 10 may go, one from 11 not. The search continues, as the
		// address's own entry may come later.
		if (!stale && second - senders[i].second > 1) {
			stale = &senders[i];
		}
	}
	sender_t *sender = numSenders < MAX_SENDERS ? &senders[numSenders++] : stale;
	if (!sender) {
		return shared;
	}
	*sender = {};
	sender->address = address;
	sender->second = second;
	return *sender;
}

bool axSenderLimit::Allow(const netadr_t &address, int time) {
	const int second = time / 1000;
	sender_t &sender = Counting(address, second);
	if (sender.second != second) {
		// A sender named stays named while it keeps flooding.
		if (sender.answers < ANSWERS_PER_SECOND || second - sender.second > 1) {
			sender.named = false;
		}
		sender.second = second;
		sender.answers = 0;
	}
	if (totalSecond != second) {
		totalSecond = second;
		totalAnswers = 0;
	}
	// Once the total is used up, a sender below QUIET_ANSWERS_PER_SECOND is still answered, so a
	// flood from others does not shut it out and the total can be exceeded.
	const bool fits = sender.answers < ANSWERS_PER_SECOND &&
		(totalAnswers < TOTAL_ANSWERS_PER_SECOND || sender.answers < QUIET_ANSWERS_PER_SECOND);
	if (fits) {
		sender.answers++;
		totalAnswers++;
		return true;
	}
	if (!sender.named && cvarSystem->GetCVarInteger("net_verbose")) {
		axLib::common->Printf("%s: too many requests, dropping its datagrams\n", Sys_NetAdrToString(address));
	}
	// Set even when nothing was printed, so turning net_verbose on during a flood does not name
	// its sender.
	sender.named = true;
	return false;
}
