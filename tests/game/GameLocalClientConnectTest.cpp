// Admitting a connecting client and telling it the declaration indexes.
#include <string>
#include <vector>

#include "framework/decl/DeclManager.h"
#include "game/GameLocal.h"
#include "game/framework/GameCVars.h"
#include "lib/core/BitMsg.h"
#include "tests/game/entities/entity/EntityTest.h"

namespace {

// Admission of a connecting client, and the declaration indexes each
// client is told.
class GameLocalClientConnectTest : public axEntityTest {
protected:
	void TearDown() override {
		si_usePass.SetBool(false);
		g_password.SetString("");
		gameLocal.serverInfo.Clear();
		gameLocal.isServer = false;
		gameLocal.isClient = false;
		axEntityTest::TearDown();
	}
	static void ClientTakes(const std::vector<unsigned char> &bytes) {
		axBitMsg msg;
		msg.Init(bytes.data(), static_cast<int>(bytes.size()));
		msg.SetSize(static_cast<int>(bytes.size()));
		gameLocalObject.ClientProcessReliableMessage(0, msg);
	}
	// Message 1: the server's index of a declaration's name.
	static std::vector<unsigned char> DeclIndex(int type, int index, const char *name) {
		std::vector<unsigned char> buffer(256);
		axBitMsg msg;
		msg.Init(buffer.data(), static_cast<int>(buffer.size()));
		msg.BeginWriting();
		msg.WriteByte(GM_DECL_INDEX);
		msg.WriteByte(type);
		msg.WriteLong(index);
		msg.WriteString(name);
		buffer.resize(static_cast<size_t>(msg.GetSize()));
		return buffer;
	}

	axRecordingNetworkSystem net;
};

TEST_F(GameLocalClientConnectTest, AdmissionFollowsTheTable) {
	struct case_t {
		const char *maxPlayers;
		int numClients;
		bool usePass;
		const char *serverPassword, *clientPassword;
		const char *reason;
		int answer;
	};
	const case_t cases[] = {
		{"0", 0, false, "", "", "#str_07140", axGame::ADMIT_NOT_YET},
		{"4", 4, true, "secret", "secret", "#str_07141", axGame::ADMIT_NOT_YET},
		{"4", 3, false, "secret", "wrong", "", axGame::ADMIT_YES},
		{"4", 0, true, "", "", "#str_07142", axGame::ADMIT_NOT_YET},
		{"4", 0, true, "secret", "secret", "", axGame::ADMIT_YES},
		{"4", 0, true, "secret", "Secret", "#str_07143", axGame::ADMIT_BAD_PASSWORD},
		{"4", 0, true, "secret", "", "#str_07143", axGame::ADMIT_BAD_PASSWORD},
	};
	for (const case_t &c : cases) {
		gameLocal.serverInfo.Set("si_maxPlayers", c.maxPlayers);
		gameLocal.serverInfo.Set("si_pure", "0");
		si_usePass.SetBool(c.usePass);
		g_password.SetString(c.serverPassword);
		char reason[1024] = "left over";
		TestCommon().printed.clear();
		EXPECT_EQ(gameLocalObject.ServerAllowClient(c.numClients, "127.0.0.1", "guid1", c.clientPassword, reason), c.answer)
			<< c.reason;
		EXPECT_STREQ(reason, c.reason);
		// The password itself is never printed.
		if (c.answer == axGame::ADMIT_BAD_PASSWORD) {
			EXPECT_NE(TestCommon().printed.find("Rejecting client guid1 from IP 127.0.0.1: invalid password"),
				std::string::npos);
		}
		EXPECT_EQ(TestCommon().printed.find("secret"), std::string::npos);
	}
}

// One message 1 could ask the client for any index: past the bound it
// abandons the game rather than grow the table to it.
TEST_F(GameLocalClientConnectTest, AnAnnouncedIndexBeyondTheBoundIsARemapError) {
	const axMaterial *material = declManager->FindMaterial("textures/remap_test");
	ASSERT_NE(material, nullptr);
	gameLocal.isClient = true;
	ClientTakes({GM_RESET_DECL_MAPS});
	ClientTakes(DeclIndex(DECL_MATERIAL, MAX_REMAP_DECL_INDEX - 1, "textures/remap_test"));
	EXPECT_EQ(gameLocal.ClientRemapDecl(DECL_MATERIAL, MAX_REMAP_DECL_INDEX - 1), material->Index());
	// Negative and unremapped indexes pass as they are.
	EXPECT_EQ(gameLocal.ClientRemapDecl(DECL_SOUND, -1), -1);
	EXPECT_THROW(ClientTakes(DeclIndex(DECL_MATERIAL, MAX_REMAP_DECL_INDEX, "textures/remap_test")), axException);
	EXPECT_NE(TestCommon().errors.back().find("decl index 65536 beyond 65535"), std::string::npos);
	EXPECT_EQ(gameLocalObject.clientDeclRemap[0][DECL_MATERIAL].Num(), MAX_REMAP_DECL_INDEX);
}

TEST_F(GameLocalClientConnectTest, AClientIsToldOfADeclarationOnceAndBeforeItsReset) {
	gameLocal.isServer = true;
	axTestEntity *player = SpawnTest("stand-in");
	ASSERT_NE(player, nullptr);
	// A client's slot holds an entity: the server tells only such clients.
	gameLocal.entities[2] = player;
	gameLocalObject.ResetClientDeclRemap(2);
	const axMaterial *material = declManager->FindMaterial("textures/remap_implicit");
	ASSERT_TRUE(material->IsImplicit());
	net.sent.clear();
	EXPECT_EQ(gameLocal.ServerRemapDecl(-1, DECL_MATERIAL, material->Index()), material->Index());
	EXPECT_EQ(gameLocal.ServerRemapDecl(2, DECL_MATERIAL, material->Index()), material->Index());
	ASSERT_EQ(net.sent.size(), 1u);
	EXPECT_EQ(net.sent[0].to, "client 2");
	EXPECT_EQ(net.sent[0].bytes[0], GM_DECL_INDEX);
	// EntityDefs travel as they are.
	EXPECT_EQ(gameLocal.ServerRemapDecl(2, DECL_ENTITYDEF, 3), 3);
	EXPECT_EQ(net.sent.size(), 1u);
	gameLocal.entities[2] = nullptr;

	// A client that uses an index before the reset message stops.
	gameLocal.isServer = false;
	gameLocal.isClient = true;
	gameLocalObject.ResetNetworkState();
	EXPECT_THROW(gameLocal.ClientRemapDecl(DECL_SOUND, 0), axException);
	EXPECT_NE(TestCommon().errors.back().find("client received decl index 0 before sound decl remap was initialized"),
		std::string::npos);
}

} // namespace
