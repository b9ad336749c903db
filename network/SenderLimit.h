// axSenderLimit, the budget of answers per source address.
#ifndef VORN3_NETWORK_SENDERLIMIT_H
#define VORN3_NETWORK_SENDERLIMIT_H

#include <cstdint>

#include "platform/NetAdr.h"

// A budget of answers per source address (its port aside) and second, over a
// bounded table of recent senders: one datagram of a few bytes must not draw
// answers without end, towards a forged source least of all. A sender past
// its budget is dropped, and named once with net_verbose while it floods.
class axSenderLimit {
public:
	static constexpr int MAX_SENDERS = 256;
	static constexpr int ANSWERS_PER_SECOND = 64;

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
	sender_t senders[MAX_SENDERS];
	int numSenders;
	// The entry replaced next once the table is full: the oldest.
	int nextReplaced;
};

#endif
