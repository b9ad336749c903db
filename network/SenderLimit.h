// axSenderLimit, the budget of answers per source address.
#ifndef VORN3_NETWORK_SENDERLIMIT_H
#define VORN3_NETWORK_SENDERLIMIT_H

#include <cstdint>

#include "platform/NetAdr.h"

// A budget of answers per source address (its port aside) and second, over
// a bounded table of recent senders: one datagram of a few bytes must not draw
// answers without end, towards a forged source least of all. A sender past
// its budget is dropped, and named once with net_verbose while it floods.
// An entry gives way only once a whole second has passed without it, so
// rotating sources lift no one's budget; while the table is full, senders
// without an entry share one budget. All senders together draw at most
// TOTAL_ANSWERS_PER_SECOND, past which only a sender quiet in that second
// (fewer than QUIET_ANSWERS_PER_SECOND) is answered: a flood of many
// sources cannot keep a client's few requests out.
class axSenderLimit {
public:
	static constexpr int MAX_SENDERS = 256;
	static constexpr int ANSWERS_PER_SECOND = 64;
	static constexpr int TOTAL_ANSWERS_PER_SECOND = 1024;
	static constexpr int QUIET_ANSWERS_PER_SECOND = 4;

	axSenderLimit();
	void Clear();
	// Whether one more answer to the address fits its budget at time (ms).
	bool Allow(const netadr_t &address, int time);

private:
	struct sender_t {
		netadr_t address;
		int32_t second;
		int32_t answers;
		// Its flood has been named.
		bool named;
	};
	// The entry that counts for the address: its own, a new or stale one,
	// or the shared one while the table is full.
	sender_t &Counting(const netadr_t &address, int second);
	sender_t senders[MAX_SENDERS];
	int numSenders;
	sender_t shared;
	int32_t totalSecond;
	int32_t totalAnswers;
};

#endif
