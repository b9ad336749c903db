// Entities over the network: bind state, colours, GUIs and events.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/decl/DeclManager.h"
#include "game/GameLocal.h"
#include "game/framework/GameCVars.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "tests/game/entities/entity/EntityTest.h"

namespace {

// The server's half writes into a message, the client's half reads the same
// bytes back: a loopback pair without a base.
class EntityNetworkTest : public axEntityTest {
protected:
	void TearDown() override {
		// The events a server saves for later clients stay until a map's end,
		// as they would for the next test.
		gameLocalObject.ShutdownNetworkState();
		gameLocal.isServer = false;
		gameLocal.isClient = false;
		axEntityTest::TearDown();
	}
	// A message without a base: what the writer puts in, a reader takes
	// out from the start.
	struct loopback_t {
		loopback_t() {
			msg.Init(buffer, sizeof(buffer));
			msg.BeginWriting();
			writer.Init(nullptr, nullptr, &msg);
		}
		axBitMsgDelta Reader() {
			msg.BeginReading();
			axBitMsgDelta reader;
			reader.Init(nullptr, nullptr, static_cast<const axBitMsg *>(&msg));
			return reader;
		}
		unsigned char buffer[16];
		axBitMsg msg;
		axBitMsgDelta writer;
	};
	// The 24 bind bits the entity writes.
	static int BindBits(const axEntity *ent) {
		loopback_t loop;
		ent->WriteBindToSnapshot(loop.writer);
		return loop.Reader().ReadBits(24);
	}
	// The entity reads bind bits as a peer sent them.
	static void ReadBind(axEntity *ent, int bits) {
		loopback_t loop;
		loop.msg.WriteBits(bits, 24);
		ent->ReadBindFromSnapshot(loop.Reader());
	}
	// An entity event as the client receives the message.
	static bool Receive(const std::vector<unsigned char> &bytes) { return ClientTakesMessage(bytes); }

	axRecordingNetworkSystem net;
};

TEST_F(EntityNetworkTest, TheBindStateNamesTheMasterTheKindAndTheIndex) {
	axTestEntity *master = SpawnTest("master");
	axTestEntity *rider = SpawnTest("rider");
	EXPECT_EQ(BindBits(rider), 4095);
	rider->Bind(master, true);
	EXPECT_EQ(BindBits(rider), master->entityNumber | 1 << 12);
	rider->Bind(master, false);
	EXPECT_EQ(BindBits(rider), master->entityNumber);

	// Read back on another entity: bound the same way, and unbound by 4095.
	axTestEntity *copy = SpawnTest("copy");
	ReadBind(copy, BindBits(rider));
	EXPECT_EQ(copy->GetBindMaster(), master);
	EXPECT_FALSE(copy->flags.bindOrientated);
	ReadBind(copy, 4095);
	EXPECT_FALSE(copy->IsBound());
}

TEST_F(EntityNetworkTest, APeersBindStateCannotMakeALoopOrReachAMissingJoint) {
	axTestEntity *master = SpawnTest("master");
	axTestEntity *rider = SpawnTest("rider");
	axTestEntity *below = SpawnTest("below");
	below->Bind(rider, true);
	const int empty = 2000;
	ASSERT_EQ(gameLocal.entities[empty], nullptr);
	const struct {
		int bits;
		const axEntity *master;
	} cases[] = {
		{empty, nullptr},
		{rider->entityNumber, nullptr},
		// The rider's own follower as its master would make a loop.
		{below->entityNumber, nullptr},
		// Joint 7 and body 3 of a master without joints or bodies: its origin.
		{master->entityNumber | 1 << 13 | 7 << 15, master},
		{master->entityNumber | 2 << 13 | 3 << 15, master},
		{master->entityNumber | 3 << 13, master},
	};
	for (const auto &c : cases) {
		rider->Bind(master, true);
		ReadBind(rider, c.bits);
		EXPECT_EQ(rider->GetBindMaster(), c.master) << c.bits;
		EXPECT_EQ(rider->GetBindJoint(), -1) << c.bits;
		EXPECT_EQ(rider->GetBindBody(), -1) << c.bits;
	}
}

TEST_F(EntityNetworkTest, ColourAndGuiStateComeBackAndTheGuiEventRunsOnce) {
	axTestEntity *sender = SpawnTest("sender");
	sender->SetColor(axVec4(1.0f, 0.5f, 0.0f, 0.25f));
	axStateGui senderGui;
	senderGui.SetStateInt("networkState", 3);
	sender->renderEntity.gui[0] = &senderGui;
	loopback_t loop;
	sender->WriteColorToSnapshot(loop.writer);
	sender->WriteGUIToSnapshot(loop.writer);
	sender->renderEntity.gui[0] = nullptr;

	axTestEntity *receiver = SpawnTest("receiver");
	axStateGui gui;
	receiver->renderEntity.gui[0] = &gui;
	for (int i = 0; i < 2; i++) {
		const axBitMsgDelta read = loop.Reader();
		receiver->ReadColorFromSnapshot(read);
		receiver->ReadGUIFromSnapshot(read);
	}
	const float *parms = receiver->renderEntity.shaderParms;
	EXPECT_EQ(parms[0], 1.0f);
	EXPECT_NEAR(parms[1], 0.5f, 1.0f / 255.0f);
	EXPECT_EQ(parms[2], 0.0f);
	EXPECT_NEAR(parms[3], 0.25f, 1.0f / 255.0f);
	EXPECT_EQ(gui.GetStateInt("networkState", "0"), 3);
	EXPECT_EQ(gui.events, (std::vector<std::string>{"networkState"}));
	receiver->renderEntity.gui[0] = nullptr;
}

TEST_F(EntityNetworkTest, SoundEventsReachTheClientUnlessTooOld) {
	axTestEntity *speaker = SpawnTest("speaker");
	developer.SetBool(true);
	gameLocal.isServer = true;
	const axSoundShader *tone = declManager->FindSound("tone");
	speaker->StartSoundShader(tone, 2, 0, true, nullptr);
	speaker->StopSound(2, true);
	// Not broadcast: nothing goes out.
	speaker->StartSoundShader(tone, 2, 0, false, nullptr);
	gameLocal.isServer = false;
	ASSERT_EQ(net.sent.size(), 2u);
	EXPECT_EQ(net.sent[0].to, "all");
	// Type, handle, event 0, the time, 5 payload bytes: the index and the channel.
	const std::vector<unsigned char> start = net.sent[0].bytes;
	ASSERT_EQ(start.size(), 16u);
	EXPECT_EQ(start[5], 0);
	EXPECT_EQ(start[10], 5);
	EXPECT_EQ(start[15], 2);
	EXPECT_EQ(net.sent[1].bytes[5], 1);

	speaker->FreeSoundEmitter(true);
	soundWorld.emitters.clear();
	gameLocalObject.ResetClientDeclRemap(0);
	gameLocal.realClientTime = gameLocal.time + 1001;
	EXPECT_TRUE(Receive(start));
	EXPECT_TRUE(soundWorld.emitters.empty());
	EXPECT_NE((common->printed + common->devPrinted).find("start sound shader too old (1001 ms)"), std::string::npos);
	gameLocal.realClientTime = gameLocal.time + 1000;
	EXPECT_TRUE(Receive(start));
	EXPECT_TRUE(Receive(net.sent[1].bytes));
	ASSERT_EQ(soundWorld.emitters.size(), 1u);
	EXPECT_EQ(soundWorld.Emitter(1)->calls, (std::vector<std::string>{"start tone 2 0", "stop 2"}));

	// A sound index the server never named abandons the game; an event the
	// class lacks is not handled; an older entity of the slot is passed over
	// in silence; a cut message is no event.
	std::vector<unsigned char> forged = start;
	forged[5] = 9;
	EXPECT_FALSE(Receive(forged));
	forged = start;
	forged[3] ^= 0x40;
	EXPECT_TRUE(Receive(forged));
	EXPECT_EQ(soundWorld.Emitter(1)->calls.size(), 2u);
	EXPECT_FALSE(Receive(std::vector<unsigned char>(start.begin(), start.end() - 1)));
	developer.SetBool(false);
	// Last: the error shuts the map down.
	forged = start;
	forged[11] = 0xff;
	forged[12] = 0x7f;
	EXPECT_THROW(Receive(forged), axException);
	EXPECT_NE(TestCommon().errors.back().find("client received unmapped sound decl index 32767 from server"),
		std::string::npos);
}

// The events kept for clients that join later go with the map they name.
TEST_F(EntityNetworkTest, ANewMapKeepsNoEventsForLaterClients) {
	axTestEntity *ent = SpawnTest("ent");
	unsigned char buffer[8] = {};
	axBitMsg event;
	event.Init(buffer, sizeof(buffer));
	event.BeginWriting();
	event.WriteByte(1);
	gameLocal.SaveNetEvent(ent, 3, &event);
	const netEvent_t *saved = gameLocalObject.savedEventQueue.Start();
	ASSERT_NE(saved, nullptr);
	EXPECT_EQ(saved->spawnId, gameLocal.EntityHandle(ent));
	EXPECT_EQ(saved->event, 3);
	EXPECT_EQ(saved->paramsSize, 1);
	gameLocalObject.ResetNetworkState();
	EXPECT_EQ(gameLocalObject.savedEventQueue.Start(), nullptr);
}

TEST_F(EntityNetworkTest, EventsGoOutOnlyFromAServerAndTheirPayloadFitsItsSize) {
	axTestEntity *ent = SpawnTest("ent");
	unsigned char buffer[300] = {};
	axBitMsg payload;
	payload.Init(buffer, sizeof(buffer));
	payload.BeginWriting();
	payload.WriteData(buffer, EVENT_PARAM_BYTES);
	// On a client nothing goes out.
	ent->ServerSendEvent(5, &payload, false, -1);
	EXPECT_TRUE(net.sent.empty());
	gameLocal.isServer = true;
	ent->ServerSendEvent(5, &payload, true, 3);
	ASSERT_EQ(net.sent.size(), 1u);
	EXPECT_EQ(net.sent[0].to, "all but 3");
	EXPECT_EQ(net.sent[0].bytes.size(), 11u + EVENT_PARAM_BYTES);
	ASSERT_NE(gameLocalObject.savedEventQueue.Start(), nullptr);
	EXPECT_EQ(gameLocalObject.savedEventQueue.Start()->paramsSize, EVENT_PARAM_BYTES);
	// Re-predicted frames send nothing.
	gameLocal.isNewFrame = false;
	ent->ServerSendEvent(5, nullptr, false, -1);
	gameLocal.isNewFrame = true;
	EXPECT_EQ(net.sent.size(), 1u);
	// One byte more than an event's parameters hold: refused, and said so.
	payload.WriteByte(1);
	ent->ServerSendEvent(5, &payload, false, -1);
	EXPECT_EQ(net.sent.size(), 1u);
	EXPECT_NE(common->printed.find("entity 'ent': event 5 parameters of 129 bytes refused (at most 128)"),
		std::string::npos);
	// The client's own events go to the server.
	gameLocal.isServer = false;
	gameLocal.isClient = true;
	ent->ClientSendEvent(4, nullptr);
	ASSERT_EQ(net.sent.size(), 2u);
	EXPECT_EQ(net.sent[1].to, "server");
	EXPECT_EQ(net.sent[1].bytes.size(), 11u);
}

TEST_F(EntityNetworkTest, ANetworkEntityGoingAwayTellsTheClients) {
	axTestEntity *ent = SpawnTest("ent");
	axTestEntity *local = SpawnTest("local");
	ent->flags.networkSync = true;
	const int handle = gameLocal.EntityHandle(ent);
	gameLocal.isServer = true;
	delete ent;
	delete local;
	ASSERT_EQ(net.sent.size(), 1u);
	const std::vector<unsigned char> bytes = net.sent[0].bytes;
	ASSERT_EQ(bytes.size(), 5u);
	EXPECT_EQ(bytes[0], 3);
	const uint32_t sent = bytes[1] | bytes[2] << 8 | bytes[3] << 16 | static_cast<uint32_t>(bytes[4]) << 24;
	EXPECT_EQ(sent, static_cast<uint32_t>(handle));
}

} // namespace
