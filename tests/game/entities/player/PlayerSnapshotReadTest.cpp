// What a client's player takes from a server's snapshot of its own state,
// however the server wrote it.
#include <climits>

#include "game/GameWorld.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "tests/game/entities/player/PlayerLevelTest.h"

namespace {

using PlayerSnapshotReadTest = axPlayerLevelTest;

// A step-smoothing time from anywhere in its 32 bits is taken within the
// game's clock, so the view's bob counts from it without overflow; one the
// server could have sent stays as it came.
TEST_F(PlayerSnapshotReadTest, TheStepTimeIsTakenWithinTheClock) {
	StartRoom();
	Frames(10);
	const int now = gameLocal.time;
	struct case_t {
		int sent, taken;
	};
	const case_t cases[] = {
		{now - 48, now - 48},
		{0, 0},
		{INT_MIN, 0},
		{-5, 0},
		{now + 1000, now},
		{INT_MAX, now},
	};
	for (const case_t &c : cases) {
		unsigned char buffer[1024];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		axBitMsgDelta writer;
		writer.Init(nullptr, nullptr, &msg);
		player->stepSmoothTime = c.sent;
		player->WritePrivateState(writer);
		player->stepSmoothTime = 0;
		msg.BeginReading();
		axBitMsgDelta reader;
		reader.Init(nullptr, nullptr, static_cast<const axBitMsg *>(&msg));
		player->ReadPrivateState(reader);
		EXPECT_EQ(player->stepSmoothTime, c.taken) << c.sent;
		player->UpdateViewBob(axVec3(0, 0, 0));
	}
}

}
