// Entities' snapshot fields: effects, lights, statics and emitters.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/EntityFx.h"
#include "game/entities/Light.h"
#include "game/entities/StaticEntity.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "tests/game/entities/FxTest.h"
#include "tests/game/entities/SnapshotRecord.h"
#include "tests/support/MsgBuffer.h"

namespace {

// The server's entity writes its snapshot record, the client's reads the
// same bytes: a loopback pair without a base.
class SnapshotFieldsTest : public axFxTest {
protected:
	// Runs the base setup first, then declares "fx/long", the effect both effect tests spawn. Its
	// one light action has a duration of 2, so it is still going in each of the timing cases
	// below, and a client that refuses it does so for lateness, not because the effect is over.
	void SetUp() override {
		axFxTest::SetUp();
		AddDecls("fx/test.fx", "fx fx/long {\n { light \"lights/t\", 1, 1, 1, 100 fadeIn 2 duration 2 }\n}\n");
	}
	void TearDown() override {
		// The effect tests set this flag on the shared gameLocal. It is cleared before the base
		// class tears down, so that neither that step nor a later test still sees a client.
		gameLocal.isClient = false;
		axFxTest::TearDown();
	}
	static std::vector<unsigned char> Write(const axEntity *ent) { return SnapshotRecord(ent); }
	static void Read(axEntity *ent, const std::vector<unsigned char> &bytes) {
		// A record is whole bytes, so padding may follow its last field: 61 bits of fields fill 8
		// bytes and leave 3 bits. Eight or more left over means the reader took fewer fields than
		// the writer put in.
		EXPECT_LT(ReadSnapshotRecord(ent, bytes), 8) << ent->GetName();
	}
	// An effect's record as a peer may send it: the physics and bind state
	// of the effect given, then the index and start time.
	static std::vector<unsigned char> ForgedFx(const axEntityFx *like, int index, int startTime) {
		axMsgBuffer<1024> msg;
		axBitMsgDelta delta;
		delta.Init(nullptr, nullptr, &msg);
		// The order is the wire format: physics, bind state, index, start time. The fields carry
		// no tags, so a swapped or missing one would shift all that follow.
		like->GetPhysics()->WriteToSnapshot(delta);
		like->WriteBindToSnapshot(delta);
		// All 32 bits are sent, so the negative indices of the test reach the reader with their
		// sign.
		delta.WriteBits(index, 32);
		delta.WriteBits(startTime, 32);
		return msg.Bytes();
	}
	// Spawns an effect entity that waits for activation. An empty fx name gives one without an
	// effect, which is what the tests use as the receiving client.
	axEntityFx *Fx(const char *name, const char *fx) {
		return static_cast<axEntityFx *>(
			SpawnArgs({{"classname", "func_fx"}, {"name", name}, {"fx", fx}, {"triggered", "1"}}));
	}
};

TEST_F(SnapshotFieldsTest, AClientPlaysTheServersEffectFromItsStartUnlessItLapsed) {
	axEntityFx *server = Fx("server", "fx/long");
	// The clock is set before the activation because the effect takes its start time from it.
	gameLocal.time = 1000;
	server->ProcessEvent(&EV_Activate, static_cast<const axEntity *>(server));
	ASSERT_EQ(server->StartTime(), 1000);
	// Taken once while the game still runs as a server; each case below reads these same bytes.
	const std::vector<unsigned char> record = Write(server);

	gameLocal.isClient = true;
	const struct {
		// The client's clock when the record arrives. With a start at 1000 the cases are 500, 1000
		// and 1001 ms late: exactly one second still plays, one millisecond more does not.
		int time;
		bool plays;
	} cases[] = {{1500, true}, {2000, true}, {2001, false}};
	for (const auto &c : cases) {
		// A fresh entity for each case, since one that has taken a record ignores later ones.
		axEntityFx *client = Fx("client", "");
		gameLocal.time = c.time;
		Read(client, record);
		if (c.plays) {
			ASSERT_EQ(client->Effect(), server->Effect()) << c.time;
			// The start is the server's and not the time of reading, so a client that reads at
			// 1500 is already 500 ms into the effect.
			EXPECT_EQ(client->StartTime(), 1000);
			EXPECT_EQ(client->Actions()[0].startTime, 1000);
		} else {
			// Set up, as if played: a late joiner sees nothing of it.
			EXPECT_EQ(client->Effect(), nullptr);
			// A lapsed effect leaves 0 here, whereas a dropped index leaves -1 in the next test.
			// The difference is what marks this entity as set up.
			EXPECT_EQ(client->StartTime(), 0);
		}
		// Once it has an effect or is set up, further records change nothing.
		Read(client, record);
		EXPECT_EQ(client->StartTime(), c.plays ? 1000 : 0);
		delete client;
	}
}

TEST_F(SnapshotFieldsTest, AnEffectIndexNoDeclarationHasIsDropped) {
	// Spawned before the client flag is set; it only lends its physics and bind state to the
	// forged records.
	axEntityFx *like = Fx("like", "fx/long");
	gameLocal.isClient = true;
	// Only 100 ms after the start of 1000, so lateness can't be why those cases are dropped. The
	// case with start 0 would be 1100 ms late, but it too must end at -1, not at the 0 of a lapsed
	// effect.
	gameLocal.time = 1100;
	const struct {
		// Indices -1 and 0 are dropped silently; other unknown ones, negative or too large, print
		// a line.
		int index, start;
		const char *printed;
	} cases[] = {
		{-1, 1000, ""},
		{0, 0, ""},
		{9999, 1000, "FX at index 9999 not found\n"},
		{-7, 1000, "FX at index -7 not found\n"},
	};
	for (const auto &c : cases) {
		axEntityFx *client = Fx("client", "");
		// Empties the captured output so that each case is compared with its own lines only.
		common->Clear();
		Read(client, ForgedFx(like, c.index, c.start));
		EXPECT_EQ(client->Effect(), nullptr) << c.index;
		EXPECT_EQ(client->StartTime(), -1) << c.index;
		EXPECT_EQ(common->printed, c.printed) << c.index;
		delete client;
	}
}

TEST_F(SnapshotFieldsTest, ALightsLevelRadiusParmsAndColourReachTheClient) {
	axLight *server = static_cast<axLight *>(SpawnArgs({{"classname", "light"}, {"name", "lamp"},
		{"light_radius", "300 200 120"}, {"_color", "1 0.5 0.25"}, {"origin", "0 0 100"}}));
	// Given neither radius nor colour, so the values checked below must have come from the record.
	axLight *client = static_cast<axLight *>(SpawnArgs({{"classname", "light"}, {"name", "lamp2"},
		{"origin", "0 0 100"}}));
	// Values outside 0 to 1, which a parm squeezed into a colour byte could not carry.
	server->SetLightParm(4, -12.0f);
	server->SetLightParm(7, 3.0f);
	server->SetColor(axVec4(1.0f, 0.5f, 0.25f, 1.0f));
	Read(client, Write(server));
	const renderLight_t &a = server->GetRenderLight();
	const renderLight_t &b = client->GetRenderLight();
	EXPECT_EQ(b.lightRadius, axVec3(300, 200, 120));
	for (int i = 0; i < 3; i++) {
		// One step of an 8-bit channel is allowed: 0.5 falls between 127/255 and 128/255 and can't
		// arrive exactly.
		EXPECT_NEAR(b.shaderParms[i], a.shaderParms[i], 1.0f / 255.0f) << i;
	}
	EXPECT_FLOAT_EQ(b.shaderParms[3], 1.0f);
	EXPECT_FLOAT_EQ(b.shaderParms[4], -12.0f);
	EXPECT_FLOAT_EQ(b.shaderParms[7], 3.0f);
	EXPECT_EQ(client->GetLightLevel(), server->GetLightLevel());
	// Switched off on the server, the client's light goes off too.
	server->Off();
	Read(client, Write(server));
	EXPECT_EQ(client->GetLightLevel(), 0);
	// Switching on again shows that a client at level 0 isn't stuck there; the level is compared
	// with the server's, whatever its value.
	server->On();
	Read(client, Write(server));
	EXPECT_EQ(client->GetLightLevel(), server->GetLightLevel());
}

TEST_F(SnapshotFieldsTest, AStaticEntitysColourAndVisibilityAndAnEmittersParmsReachTheClient) {
	axStaticEntity *server = static_cast<axStaticEntity *>(SpawnArgs({{"classname", "func_static"}, {"name", "s1"}}));
	axStaticEntity *client = static_cast<axStaticEntity *>(SpawnArgs({{"classname", "func_static"}, {"name", "s2"}}));
	server->SetColor(axVec4(0.5f, 0.25f, 1.0f, 1.0f));
	server->Hide();
	Read(client, Write(server));
	EXPECT_TRUE(client->IsHidden());
	axVec4 color;
	client->GetColor(color);
	EXPECT_NEAR(color.x, 0.5f, 1.0f / 255.0f);
	EXPECT_NEAR(color.y, 0.25f, 1.0f / 255.0f);
	// Compared exactly, unlike the other two channels, because 1.0 is 255/255 and loses nothing in
	// a byte.
	EXPECT_EQ(color.z, 1.0f);
	server->Show();
	Read(client, Write(server));
	EXPECT_FALSE(client->IsHidden());

	axFuncEmitter *on = static_cast<axFuncEmitter *>(SpawnArgs({{"classname", "func_emitter"}, {"name", "e1"}}));
	axFuncEmitter *off = static_cast<axFuncEmitter *>(
		SpawnArgs({{"classname", "func_emitter"}, {"name", "e2"}, {"start_off", "1"}}));
	on->GetRenderEntity()->shaderParms[4] = -1.25f;
	// The receiver starts hidden and with its own parm 8, so the record must both show it and
	// replace that parm. The -1.25 is exact in a float, hence the plain comparison.
	Read(off, Write(on));
	EXPECT_FALSE(off->IsHidden());
	EXPECT_EQ(off->GetRenderEntity()->shaderParms[8], on->GetRenderEntity()->shaderParms[8]);
	EXPECT_EQ(off->GetRenderEntity()->shaderParms[4], -1.25f);
}

}  // namespace
