// A monster as a client of a network game sees it: drawn where the server's
// snapshot puts it, facing as it faces there.
#include <cmath>
#include <limits>

#include "game/physics/PhysicsSnapshot.h"
#include "tests/game/ai/AIEntityTest.h"
#include "tests/game/entities/SnapshotRecord.h"

TEST_F(AIEntityTest, AClientDrawsTheServersMonsterWhereItStandsAndFacingAsItFaces) {
	axForgedAI *server = SpawnAI("vorn1", {{"origin", "96 40 0"}});
	axForgedAI *client = SpawnAI("vorn2", {{"origin", "-64 -32 0"}});
	ASSERT_NE(server, nullptr);
	ASSERT_NE(client, nullptr);
	server->GetPhysics()->SetOrigin(axVec3(120.0f, 64.0f, 0.0f));
	server->SetYaws(30.0f, 30.0f);
	const std::vector<unsigned char> record = SnapshotRecord(server);
	EXPECT_LT(ReadSnapshotRecord(client, record), 8);
	EXPECT_EQ(client->GetPhysics()->GetOrigin(), axVec3(120.0f, 64.0f, 0.0f));
	EXPECT_FLOAT_EQ(client->GetCurrentYaw(), 30.0f);
	EXPECT_TRUE(client->viewAxis.Compare(axAngles(0.0f, 30.0f, 0.0f).ToMat3(), 1e-6f));
	// Its box went with it: the player's prediction meets it there.
	EXPECT_TRUE(client->GetPhysics()->GetAbsBounds().ContainsPoint(axVec3(120.0f, 64.0f, 36.0f)));

	// A yaw that is no number moves it and leaves it facing as it did.
	server->GetPhysics()->SetOrigin(axVec3(80.0f, 64.0f, 0.0f));
	const std::vector<unsigned char> forged = DeltaRecord([server](axBitMsgDelta &msg) {
		server->MonsterPhysics().WriteToSnapshot(msg);
		axPhysicsSnapshot::WriteFloat(msg, std::numeric_limits<float>::quiet_NaN());
		server->WriteBindToSnapshot(msg);
	});
	EXPECT_LT(ReadSnapshotRecord(client, forged), 8);
	EXPECT_EQ(client->GetPhysics()->GetOrigin(), axVec3(80.0f, 64.0f, 0.0f));
	EXPECT_FLOAT_EQ(client->GetCurrentYaw(), 30.0f);
}
