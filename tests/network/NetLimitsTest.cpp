// The limits a flood of many sources meets: the answer budgets, the remote
// console's guessing limit and the lines a hostile datagram draws.
#include <gtest/gtest.h>

#include <string>

#include "network/LimitedLines.h"
#include "network/RconGuard.h"
#include "network/SenderLimit.h"
#include "tests/network/NetworkTest.h"

namespace {

// 10.b.c.d for the number: sources of different /24s apart from the low byte.
netadr_t Source(int n) {
	netadr_t address = {};
	address.type = NA_IP;
	address.ip[0] = 10;
	address.ip[1] = static_cast<unsigned char>(n >> 16);
	address.ip[2] = static_cast<unsigned char>(n >> 8);
	address.ip[3] = static_cast<unsigned char>(n);
	address.port = 27666;
	return address;
}

// A silenced guesser stays silent however many others guess after it, and
// guessers without room in the table share one limit.
TEST(NetLimits, RotatingGuessersLiftNoOnesSilence) {
	axRconGuard guard;
	const netadr_t silenced = Source(1);
	int time = 1000;
	for (int i = 0; i < axRconGuard::WRONG_LIMIT; i++) {
		guard.Wrong(silenced, time);
	}
	ASSERT_FALSE(guard.Allowed(silenced, time));
	const int rotating = axRconGuard::MAX_SOURCES + 6;
	const int rounds = 10;
	int answered = 0;
	for (int round = 0; round < rounds; round++) {
		for (int i = 0; i < rotating; i++) {
			const netadr_t other = Source(100 + i);
			if (guard.Allowed(other, time)) {
				guard.Wrong(other, time);
				answered++;
			}
		}
		time += 100;
	}
	EXPECT_FALSE(guard.Allowed(silenced, time));
	// Each guesser with an entry, and the rest together, at the limit.
	EXPECT_LE(answered, axRconGuard::MAX_SOURCES * axRconGuard::WRONG_LIMIT);
	EXPECT_GE(answered, (axRconGuard::MAX_SOURCES - 1) * axRconGuard::WRONG_LIMIT);
	time = 1000 + axRconGuard::SILENCE_MSEC;
	EXPECT_TRUE(guard.Allowed(silenced, time));
	time += axRconGuard::WRONG_WINDOW_MSEC;
	for (int i = 0; i < rotating; i++) {
		EXPECT_TRUE(guard.Allowed(Source(100 + i), time)) << i;
	}
}

// Strangers who fill the table with one guess each, then silence the
// shared entry, keep a new address out for a few seconds, not a minute;
// guessers without an entry still get no more than one address would.
TEST(NetLimits, AFullTableSilencesANewcomerForAFewSecondsOnly) {
	axRconGuard guard;
	int time = 1000;
	for (int i = 0; i < axRconGuard::MAX_SOURCES; i++) {
		guard.Wrong(Source(100 + i), time);
	}
	int shared = 0;
	for (int i = 0; i < 3 * axRconGuard::WRONG_LIMIT; i++) {
		const netadr_t stranger = Source(100000 + i);
		if (guard.Allowed(stranger, time)) {
			shared++;
			guard.Wrong(stranger, time);
		}
	}
	EXPECT_EQ(shared, axRconGuard::WRONG_LIMIT);
	const netadr_t administrator = Source(200000);
	EXPECT_FALSE(guard.Allowed(administrator, time));
	EXPECT_TRUE(guard.Allowed(administrator, time + axRconGuard::SHARED_SILENCE_MSEC));
	EXPECT_LE(axRconGuard::SHARED_SILENCE_MSEC, 5000);
	// The table's own guessers keep their entries and limits.
	EXPECT_TRUE(guard.Allowed(Source(100), time + axRconGuard::SHARED_SILENCE_MSEC));
}

// A crowd of guessers each silenced, and more from new addresses every
// half second, leave an administrator arriving from an address of its own
// answered at once; no guesser gets more than its limit.
TEST(NetLimits, ACrowdOfSilencedGuessersLeavesANewcomerAnswered) {
	axRconGuard guard;
	int time = 1000;
	int most = 0;
	const auto guess = [&](const netadr_t &address) {
		int answered = 0;
		for (int i = 0; i < 2 * axRconGuard::WRONG_LIMIT; i++) {
			if (guard.Allowed(address, time)) {
				guard.Wrong(address, time);
				answered++;
			}
		}
		most = answered > most ? answered : most;
	};
	for (int i = 0; i < 80; i++) {
		guess(Source(100 + i));
	}
	for (int burst = 0; burst < 40; burst++, time += 500) {
		guess(Source(1000 + burst));
		EXPECT_TRUE(guard.Allowed(Source(200000), time)) << burst;
	}
	EXPECT_EQ(most, axRconGuard::WRONG_LIMIT);
}

// A sender past its budget stays refused however many others ask after
// it; senders without room in the table share one budget; all together
// draw at most the total, past which a quiet sender is still answered.
TEST(NetLimits, RotatingSendersLiftNoOnesBudgetAndTheTotalIsBounded) {
	axSenderLimit limit;
	const int time = 5000;
	const netadr_t flooder = Source(1);
	for (int i = 0; i < axSenderLimit::ANSWERS_PER_SECOND; i++) {
		ASSERT_TRUE(limit.Allow(flooder, time));
	}
	EXPECT_FALSE(limit.Allow(flooder, time));
	const int others = axSenderLimit::MAX_SENDERS + 2 * axSenderLimit::ANSWERS_PER_SECOND;
	int answered = 0;
	for (int i = 0; i < others; i++) {
		answered += limit.Allow(Source(100 + i), time);
	}
	EXPECT_FALSE(limit.Allow(flooder, time));
	EXPECT_EQ(answered, axSenderLimit::MAX_SENDERS - 1 + axSenderLimit::ANSWERS_PER_SECOND);
	// Two seconds on, the entries give way again.
	EXPECT_TRUE(limit.Allow(Source(100 + others - 1), time + 2000));

	axSenderLimit total;
	const int sources = 40;
	answered = 0;
	for (int round = 0; round < axSenderLimit::ANSWERS_PER_SECOND; round++) {
		for (int i = 0; i < sources; i++) {
			answered += total.Allow(Source(1000 + i), time);
		}
	}
	EXPECT_EQ(answered, axSenderLimit::TOTAL_ANSWERS_PER_SECOND);
	for (int i = 0; i < axSenderLimit::QUIET_ANSWERS_PER_SECOND; i++) {
		EXPECT_TRUE(total.Allow(Source(7), time)) << i;
	}
	EXPECT_FALSE(total.Allow(Source(7), time));
	EXPECT_TRUE(total.Allow(Source(1000), time + 1000));
}

class axLimitedLinesTest : public axNetworkTest {};

// A line is printed once per source and period; its repeats are counted
// and the count ends the next one printed. Other sources and other lines
// are apart.
TEST_F(axLimitedLinesTest, ALineIsPrintedOncePerSourceAndPeriodWithItsCount) {
	for (int i = 0; i < 300; i++) {
		Net_PrintBadMessage(Source(1));
		Net_PrintLimited(Source(1), "axMsgChannel::Process: fixing up a translated port\n");
	}
	Net_PrintBadMessage(Source(2));
	EXPECT_EQ(common->printed, "10.0.0.1:27666: bad message\naxMsgChannel::Process: fixing up a translated port\n"
		"10.0.0.2:27666: bad message\n");
	common->Clear();
	TestSys().milliseconds += LIMITED_LINE_MSEC - 1;
	Net_PrintBadMessage(Source(1));
	EXPECT_EQ(common->printed, "");
	TestSys().milliseconds += 1;
	Net_PrintBadMessage(Source(1));
	Net_PrintBadMessage(Source(1));
	EXPECT_EQ(common->printed, "10.0.0.1:27666: bad message (300 more held back)\n");
	// A flood of sources beyond the table shares one line a period.
	common->Clear();
	for (int i = 0; i < 1000; i++) {
		Net_PrintBadMessage(Source(100 + i));
	}
	size_t lines = 0;
	for (char c : common->printed) {
		lines += c == '\n';
	}
	EXPECT_LE(lines, 260u);
	EXPECT_GE(lines, 250u);
}

}
