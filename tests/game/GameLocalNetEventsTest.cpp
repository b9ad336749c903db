// Entity network events in the queues of both sides, and the server's checks.
#include <string>
#include <vector>

#include "game/GameLocal.h"
#include "game/framework/GameCVars.h"
#include "lib/core/BitMsg.h"
#include "tests/game/entities/entity/EntityTest.h"

namespace {

// Entity network events in the queues of both sides, and what the server
// takes from a client.
class GameLocalNetEventsTest : public axEntityTest {
protected:
	void TearDown() override {
		gameLocalObject.eventQueue.Shutdown();
		gameLocal.isServer = false;
		gameLocal.isClient = false;
		axEntityTest::TearDown();
	}
	// Message 24 for the entity at the time, with the parameter size given
	// and that many bytes unless cut.
	static std::vector<unsigned char> EventMessage(int handle, int event, int time, int size, int bytes) {
		std::vector<unsigned char> buffer(GAME_MESSAGE_BYTES);
		axBitMsg msg;
		msg.Init(buffer.data(), static_cast<int>(buffer.size()));
		msg.BeginWriting();
		msg.WriteByte(GM_ENTITY_EVENT);
		msg.WriteLong(handle);
		msg.WriteByte(event);
		msg.WriteLong(time);
		msg.WriteByte(size);
		for (int i = 0; i < bytes; i++) {
			msg.WriteByte(i);
		}
		buffer.resize(static_cast<size_t>(msg.GetSize()));
		return buffer;
	}
	static void ServerTakes(int clientNum, const std::vector<unsigned char> &bytes) {
		axBitMsg msg;
		msg.Init(bytes.data(), static_cast<int>(bytes.size()));
		msg.SetSize(static_cast<int>(bytes.size()));
		gameLocalObject.ServerProcessReliableMessage(clientNum, msg);
	}
	static std::vector<int> QueuedTimes() {
		std::vector<int> times;
		for (const netEvent_t *event = gameLocalObject.eventQueue.Start(); event; event = event->next) {
			times.push_back(event->time);
		}
		return times;
	}
	// The queue an arrival order leaves on one side.
	static std::vector<int> Arrive(eventOrder_t order, const std::vector<int> &times) {
		gameLocalObject.eventQueue.Shutdown();
		for (int time : times) {
			netEvent_t *event = gameLocalObject.eventQueue.Alloc();
			event->time = time;
			gameLocalObject.eventQueue.Enqueue(event, order);
		}
		return QueuedTimes();
	}

	axRecordingNetworkSystem net;
};

TEST_F(GameLocalNetEventsTest, TheServerDropsLaterEventsAndTheClientKeepsArrivalOrder) {
	developer.SetBool(true);
	EXPECT_EQ(Arrive(EVENT_DROP_LATER, {100, 120, 140, 110}), (std::vector<int>{100, 110}));
	EXPECT_NE(TestCommon().printed.find("caused removal of event with id 0 ( time 140 )"), std::string::npos);
	EXPECT_NE(TestCommon().printed.find("caused removal of event with id 0 ( time 120 )"), std::string::npos);
	EXPECT_EQ(Arrive(EVENT_APPEND, {100, 120, 140, 110}), (std::vector<int>{100, 120, 140, 110}));
	// At 130 the client delivers up to the event of 140 and stops there.
	gameLocal.time = 130;
	gameLocal.isClient = true;
	gameLocalObject.ClientRunNetEvents();
	EXPECT_EQ(QueuedTimes(), (std::vector<int>{140, 110}));
	EXPECT_EQ(gameLocalObject.eventQueue.GetAllocCount(), 2);
	developer.SetBool(false);
}

TEST_F(GameLocalNetEventsTest, AParameterSizeBeyondTheBufferOrTheMessageIsNeverQueued) {
	axTestEntity *ent = SpawnTest("ent");
	const int handle = gameLocal.EntityHandle(ent);
	struct case_t {
		int size, bytes;
		bool queued;
	};
	const case_t cases[] = {{0, 0, true}, {EVENT_PARAM_BYTES, EVENT_PARAM_BYTES, true},
		{EVENT_PARAM_BYTES + 1, EVENT_PARAM_BYTES + 1, false}, {255, 255, false}, {20, 19, false}};
	for (const case_t &c : cases) {
		gameLocalObject.eventQueue.Shutdown();
		gameLocal.isClient = true;
		const std::vector<unsigned char> bytes = EventMessage(handle, 1, 0, c.size, c.bytes);
		axBitMsg msg;
		msg.Init(bytes.data(), static_cast<int>(bytes.size()));
		msg.SetSize(static_cast<int>(bytes.size()));
		const size_t warnings = TestCommon().devWarnings.size();
		gameLocalObject.ClientProcessReliableMessage(0, msg);
		const netEvent_t *queued = gameLocalObject.eventQueue.Start();
		EXPECT_EQ(queued != nullptr, c.queued) << c.size;
		if (queued) {
			EXPECT_EQ(queued->paramsSize, c.size);
			EXPECT_EQ(queued->paramsBuf[c.size ? c.size - 1 : 0], c.size ? (c.size - 1) & 0xff : 0);
		} else {
			ASSERT_EQ(TestCommon().devWarnings.size(), warnings + 1) << c.size;
			EXPECT_NE(TestCommon().devWarnings.back().find("invalid param size"), std::string::npos);
		}
		EXPECT_EQ(gameLocalObject.eventQueue.GetAllocCount(), c.queued ? 1 : 0) << c.size;
	}
}

// A client's event waits in the server's queue until it is due: one due
// further ahead than any prediction would hold memory at the sender's will.
TEST_F(GameLocalNetEventsTest, AClientsEventDueFarAheadIsRefused) {
	gameLocal.time = 1000;
	struct case_t {
		int time;
		bool queued;
	};
	const case_t cases[] = {{500, true}, {1000 + MAX_CLIENT_EVENT_LEAD_MSEC, true},
		{1000 + MAX_CLIENT_EVENT_LEAD_MSEC + 1, false}, {0x7fffffff, false}};
	for (const case_t &c : cases) {
		gameLocalObject.eventQueue.Shutdown();
		TestCommon().printed.clear();
		const std::vector<unsigned char> bytes = EventMessage(0, 1, c.time, 0, 0);
		axBitMsg msg;
		msg.Init(bytes.data(), static_cast<int>(bytes.size()));
		msg.SetSize(static_cast<int>(bytes.size()));
		msg.ReadByte();
		const int handle = msg.ReadLong();
		gameLocalObject.ReadNetEvent(msg, EVENT_DROP_LATER, handle);
		EXPECT_EQ(gameLocalObject.eventQueue.GetAllocCount(), c.queued ? 1 : 0) << c.time;
		EXPECT_EQ(TestCommon().printed.find("ms ahead refused") != std::string::npos, !c.queued) << c.time;
	}
}

// A client's event may address its own player and the weapon it holds;
// any other is refused aloud and the server carries on.
TEST_F(GameLocalNetEventsTest, AClientsEventForAnotherEntityIsRefusedAndNothingEnds) {
	axTestEntity *other = SpawnTest("other");
	gameLocal.isServer = true;
	const int targets[] = {gameLocal.EntityHandle(other), ENTITYNUM_WORLD, 5, 0};
	for (int handle : targets) {
		TestCommon().printed.clear();
		EXPECT_NO_THROW(ServerTakes(3, EventMessage(handle, 1, 0, 0, 0)));
		EXPECT_EQ(gameLocalObject.eventQueue.Start(), nullptr) << handle;
		EXPECT_NE(TestCommon().printed.find("client 3: entity event for entity "), std::string::npos) << handle;
	}
	// The player's own event with a size beyond the buffer or the message.
	for (const std::vector<int> &sizes : {std::vector<int>{EVENT_PARAM_BYTES + 1, EVENT_PARAM_BYTES + 1},
			 std::vector<int>{20, 19}}) {
		TestCommon().printed.clear();
		EXPECT_NO_THROW(ServerTakes(3, EventMessage(3, 1, 0, sizes[0], sizes[1])));
		EXPECT_EQ(gameLocalObject.eventQueue.Start(), nullptr) << sizes[0];
		EXPECT_NE(TestCommon().printed.find("entity event 1 with a parameter size of " + std::to_string(sizes[0]) +
											" refused\n"),
			std::string::npos)
			<< TestCommon().printed;
	}
	// Numbers no message has, from a client: printed and passed over.
	const std::vector<unsigned char> unknown = {200};
	EXPECT_NO_THROW(ServerTakes(3, unknown));
	EXPECT_NE(TestCommon().printed.find("Unknown client->server reliable message: 200"), std::string::npos);
}

TEST_F(GameLocalNetEventsTest, ASavedEventReachesALaterClientWithItsTime) {
	axTestEntity *ent = SpawnTest("ent");
	gameLocal.isServer = true;
	gameLocal.time = 480;
	unsigned char buffer[4] = {};
	axBitMsg params;
	params.Init(buffer, sizeof(buffer));
	params.BeginWriting();
	params.WriteByte(7);
	ent->ServerSendEvent(2, &params, true, -1);
	gameLocal.time = 960;
	net.sent.clear();
	gameLocalObject.ServerWriteInitialReliableMessages(4);
	const std::vector<unsigned char> expected = [&] {
		std::vector<unsigned char> bytes = EventMessage(gameLocal.EntityHandle(ent), 2, 480, 1, 0);
		bytes.push_back(7);
		return bytes;
	}();
	bool found = false;
	for (const auto &sent : net.sent) {
		found |= sent.to == "client 4" && sent.bytes == expected;
	}
	EXPECT_TRUE(found);
}

} // namespace
