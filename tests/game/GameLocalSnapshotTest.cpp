// Snapshots from server to client over shared bases, and prediction.
#include <cstring>
#include <string>
#include <vector>

#include "framework/decl/DeclManager.h"
#include "game/GameLocal.h"
#include "game/framework/GameCVars.h"
#include "lib/core/BitMsg.h"
#include "lib/core/Str.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/entities/player/PlayerLevelTest.h"

namespace {

const char SNAPSHOT_DEFS_PATH[] = "def/snapshot_test.def";
const char SNAPSHOT_DEFS[] = "entityDef item_test { \"spawnclass\" \"axItem\" \"size\" \"16 16 16\" }\n";

// The room's world, keeping the labels the snapshot debug view draws.
class axLabelRenderWorld : public axRecordingRenderWorld {
public:
	void DebugText(const char *text, const axVec3 &, float, const axVec4 &, const axMat3 &, int, int, bool) override {
		labels.push_back(text);
	}
	std::vector<std::string> labels;
};

// One game as both ends of a connection: the server's snapshots for client
// 0 read back by the same game acting as that client, over one table of
// bases, so both sides code against the same base as they must.
class GameLocalSnapshotTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		fs.AddFile(SNAPSHOT_DEFS_PATH, SNAPSHOT_DEFS);
		axPlayerLevelTest::SetUp();
		net_clientLagOMeter.SetBool(false);
		// One area over the whole room: everything in it is in view.
		world.areas.push_back({axBounds(axVec3(-4096.0f, -4096.0f, -4096.0f), axVec3(4096.0f, 4096.0f, 4096.0f))});
		roomRenderWorld = &world;
		StartRoom();
		gameLocal.isMultiplayer = true;
		axDict args;
		args.Set("classname", "item_test");
		args.Set("origin", "-260 0 8");
		ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &item));
	}
	void TearDown() override {
		gameLocal.isMultiplayer = false;
		gameLocal.isClient = false;
		gameLocal.isServer = false;
		net_clientLagOMeter.SetBool(true);
		net_clientShowSnapshot.SetInteger(0);
		net_clientShowSnapshotRadius.SetFloat(128.0f);
		axPlayerLevelTest::TearDown();
	}
	static std::vector<unsigned char> Write(int sequence) {
		gameLocal.isServer = true;
		gameLocal.isClient = false;
		std::vector<unsigned char> bytes(16384);
		axBitMsg msg;
		msg.Init(bytes.data(), static_cast<int>(bytes.size()));
		msg.BeginWriting();
		unsigned char inView[MAX_CLIENTS / 8] = {};
		gameLocalObject.ServerWriteSnapshot(0, sequence, msg, inView, MAX_CLIENTS);
		bytes.resize(static_cast<size_t>(msg.GetSize()));
		return bytes;
	}
	static void Read(int sequence, const std::vector<unsigned char> &bytes) {
		axBitMsg msg;
		msg.Init(bytes.data(), static_cast<int>(bytes.size()));
		msg.SetSize(static_cast<int>(bytes.size()));
		msg.BeginReading();
		gameLocalObject.ClientReadSnapshot(0, sequence, gameLocal.framenum, gameLocal.time, 0, 0, msg);
	}
	// The number of the first record, or the end marker.
	static int FirstNumber(const std::vector<unsigned char> &bytes) {
		axBitMsg msg;
		msg.Init(bytes.data(), static_cast<int>(bytes.size()));
		msg.SetSize(static_cast<int>(bytes.size()));
		msg.BeginReading();
		return msg.ReadBits(GENTITYNUM_BITS);
	}
	static std::vector<int> Stored() {
		std::vector<int> sequences;
		for (const clientSnapshot_t *s = gameLocalObject.clientSnapshots[0]; s; s = s->next) {
			sequences.push_back(s->sequence);
		}
		return sequences;
	}
	static bool InPVS(const clientSnapshot_t *snapshot, const axEntity *ent) {
		return (snapshot->pvs[ent->entityNumber >> 5] & (1 << (ent->entityNumber & 31))) != 0;
	}
	static bool Listed(const axEntity *ent) {
		for (const axEntity *e = gameLocalObject.snapshotEntities.Next(); e; e = e->snapshotListNode.Next()) {
			if (e == ent) {
				return true;
			}
		}
		return false;
	}

	axLabelRenderWorld world;
	axEntity *item = nullptr;
};

// Once its base is confirmed an unchanged entity leaves nothing in the
// message, yet it is counted visible and the client restores it from the
// base.
TEST_F(GameLocalSnapshotTest, AnUnchangedEntityCostsNoBitsAndComesBackFromItsBase) {
	const std::vector<unsigned char> first = Write(1);
	ASSERT_TRUE(InPVS(gameLocalObject.clientSnapshots[0], item));
	gameLocalObject.ServerApplySnapshot(0, 1);
	const std::vector<unsigned char> second = Write(2);
	EXPECT_EQ(FirstNumber(second), ENTITYNUM_NONE);
	EXPECT_TRUE(InPVS(gameLocalObject.clientSnapshots[0], item));
	EXPECT_LT(second.size(), first.size());
	// Only the record of the state block, changed or not.
	ASSERT_NE(gameLocalObject.clientSnapshots[0]->firstEntityState, nullptr);
	EXPECT_EQ(gameLocalObject.clientSnapshots[0]->firstEntityState->entityNumber, ENTITYNUM_NONE);
	EXPECT_EQ(gameLocalObject.clientSnapshots[0]->firstEntityState->next, nullptr);

	Read(2, second);
	EXPECT_TRUE(Listed(item));
	EXPECT_EQ(item->snapshotBitCount, 0);
	EXPECT_EQ(item->snapshotSequence, 2);
}

// The debug view labels the item near the player by what the mode asks
// for: 1 what came in the message, 2 what has a base, 3 everything; a
// label tells the record's bytes and bits, then the base's.
TEST_F(GameLocalSnapshotTest, TheDebugViewLabelsWhatItsModeAsksFor) {
	net_clientShowSnapshotRadius.SetFloat(1024.0f);
	const std::string prefix = axStr::FormatRotating("%d: ", item->entityNumber);
	// The item's label when the snapshot of that sequence is read.
	const auto label = [&](int mode, int sequence) {
		const std::vector<unsigned char> bytes = Write(sequence);
		net_clientShowSnapshot.SetInteger(mode);
		world.labels.clear();
		Read(sequence, bytes);
		for (const std::string &text : world.labels) {
			if (text.compare(0, prefix.size(), prefix) == 0) {
				return text;
			}
		}
		return std::string();
	};
	EXPECT_EQ(label(0, 1), "");
	const std::string sent = label(1, 2);
	EXPECT_NE(sent.find(" bytes of 0,0)"), std::string::npos) << sent;
	EXPECT_EQ(sent.find("(0,0 bytes"), std::string::npos) << sent;
	EXPECT_EQ(label(2, 3), "");

	gameLocalObject.ServerApplySnapshot(0, 3);
	EXPECT_EQ(label(1, 4), "");
	const std::string based = label(2, 5);
	EXPECT_NE(based.find("(0,0 bytes of "), std::string::npos) << based;
	EXPECT_EQ(based.find("of 0,0)"), std::string::npos) << based;
	EXPECT_EQ(label(3, 6), based);
}

TEST_F(GameLocalSnapshotTest, TheOwnPlayerIsWrittenOutsideThePVS) {
	player->SetOrigin(axVec3(50000.0f, 50000.0f, 50000.0f));
	const std::vector<unsigned char> bytes = Write(1);
	EXPECT_EQ(FirstNumber(bytes), player->entityNumber);
	EXPECT_TRUE(InPVS(gameLocalObject.clientSnapshots[0], player));
	EXPECT_FALSE(InPVS(gameLocalObject.clientSnapshots[0], item));
}

// Writing 100 gives up what lies more than 64 behind; applying 40 gives up
// the older ones and makes 40 the base, once.
TEST_F(GameLocalSnapshotTest, StoredSnapshotsFallBehindAndApplyOnce) {
	for (int sequence = 30; sequence <= 40; sequence++) {
		Write(sequence);
	}
	Write(100);
	EXPECT_EQ(Stored(), (std::vector<int>{100, 40, 39, 38, 37, 36}));
	EXPECT_TRUE(gameLocalObject.ClientApplySnapshot(0, 40));
	EXPECT_EQ(Stored(), std::vector<int>{100});
	EXPECT_NE(gameLocalObject.clientEntityStates[0][ENTITYNUM_NONE], nullptr);
	EXPECT_NE(gameLocalObject.clientEntityStates[0][item->entityNumber], nullptr);
	EXPECT_FALSE(gameLocalObject.ClientApplySnapshot(0, 40));
	EXPECT_EQ(Stored(), std::vector<int>{100});
}

// A slot whose spawn identifier differs holds another entity on the server:
// the client's is deleted and spawned again under the server's identifier,
// though type and entityDef agree.
TEST_F(GameLocalSnapshotTest, ARespawnedSlotIsSpawnedAgainUnderTheServersIdentifier) {
	const int number = item->entityNumber;
	const int spawnId = gameLocal.spawnIds[number];
	const int entityDef = item->entityDefNumber;
	const std::vector<unsigned char> bytes = Write(1);
	gameLocal.spawnIds[number] = spawnId + 1;
	Read(1, bytes);
	axEntity *again = gameLocal.entities[number];
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(gameLocal.spawnIds[number], spawnId);
	EXPECT_STREQ(again->GetName(), axStr::FormatRotating("entity%d", number));
	EXPECT_EQ(again->entityDefNumber, entityDef);
	EXPECT_TRUE(Listed(again));
}

// floor(log2(count)) + 2 signed bits: 300 entityDefs take 10.
TEST_F(GameLocalSnapshotTest, TheEntityDefFieldGrowsWithTheDeclarationCount) {
	const struct {
		int count, bits;
	} cases[] = {{255, 9}, {256, 10}, {300, 10}, {511, 10}, {512, 11}};
	int pad = 0;
	for (const auto &c : cases) {
		ASSERT_LE(declManager->GetNumDecls(DECL_ENTITYDEF), c.count);
		while (declManager->GetNumDecls(DECL_ENTITYDEF) < c.count) {
			declManager->FindType(DECL_ENTITYDEF, axStr::FormatRotating("pad_%d", pad++), true);
		}
		gameLocalObject.ResetNetworkState();
		EXPECT_EQ(gameLocal.entityDefBits, -c.bits) << c.count;
	}
	// The last count in that width carries -1 and the item's number.
	const int number = item->entityNumber;
	const int entityDef = item->entityDefNumber;
	const std::vector<unsigned char> bytes = Write(1);
	gameLocal.spawnIds[number]++;
	Read(1, bytes);
	ASSERT_NE(gameLocal.entities[number], nullptr);
	EXPECT_EQ(gameLocal.entities[number]->entityDefNumber, entityDef);
}

// After a snapshot put the clock back to 960, the tics up to the highest
// time predicted before are old frames; the first past it is new.
TEST_F(GameLocalSnapshotTest, PredictionRunsOldFramesUntilItPassesTheHighestTimePredicted) {
	axRecordingNetworkSystem net;
	axUsercmd cmds[MAX_CLIENTS] = {};
	gameLocal.realClientTime = 1000;
	gameLocal.time = 960;
	const struct {
		int time;
		bool newFrame;
	} tics[] = {{976, false}, {992, false}, {1008, true}};
	for (const auto &tic : tics) {
		gameLocalObject.ClientPrediction(0, cmds, false);
		EXPECT_EQ(gameLocal.time, tic.time);
		EXPECT_EQ(gameLocal.isNewFrame, tic.newFrame) << tic.time;
	}
	EXPECT_EQ(gameLocal.realClientTime, 1008);
	// A client slot without a player does not move the clock.
	gameLocalObject.ClientPrediction(3, cmds, false);
	EXPECT_EQ(gameLocal.time, 1008);
}

TEST_F(GameLocalSnapshotTest, TheOwnPlayerLagsFromTheLongestPredictionOn) {
	axRecordingNetworkSystem net;
	axUsercmd cmds[MAX_CLIENTS] = {};
	for (int since : {0, 999, 1000, 1500}) {
		net.sinceLastPacket = since;
		gameLocalObject.ClientPrediction(0, cmds, false);
		EXPECT_EQ(player->isLagged, since >= 1000) << since;
	}
}

// The newest column of the lagometer: green above row 10 for time ahead,
// yellow below it for time behind, and at the bottom the repeated
// commands, yellow for one or two, red beyond.
TEST(GameLocalLagometerTest, TheNewestColumnShowsTimeAheadAndRepeatedCommands) {
	enum colour_t { NONE, GREEN, YELLOW, RED };
	const struct {
		int ahead, duplicated;
		int first, last;
		colour_t colour;
	} cases[] = {
		{40, 0, 4, 9, GREEN},
		{8, 0, 8, 9, GREEN},
		{7, 0, -1, -1, NONE},
		{500, 0, 0, 9, GREEN},
		{-200, 0, 10, 29, YELLOW},
		{-16, 0, 10, 11, YELLOW},
		{0, 2, 40, 43, YELLOW},
		{0, 3, 38, 43, RED},
		{0, 9, 32, 43, RED},
	};
	for (const auto &c : cases) {
		std::memset(gameLocalObject.lagometer, 0, sizeof(gameLocalObject.lagometer));
		gameLocalObject.UpdateLagometer(c.ahead, c.duplicated);
		for (int row = 0; row < LAGOMETER_SIZE; row++) {
			const unsigned char *pixel = gameLocalObject.lagometer[row][LAGOMETER_SIZE - 1];
			const bool inside = row >= c.first && row <= c.last;
			const colour_t expected = inside ? c.colour : NONE;
			const colour_t got = !pixel[3] ? NONE : (pixel[0] && pixel[1] ? YELLOW : (pixel[1] ? GREEN : RED));
			EXPECT_EQ(got, expected) << c.ahead << " " << c.duplicated << " row " << row;
			EXPECT_EQ(pixel[2], 0);
			EXPECT_EQ(pixel[3], expected == NONE ? 0 : 255);
		}
	}
	// Sixty-four updates scroll every drawn column out.
	gameLocalObject.UpdateLagometer(40, 9);
	for (int i = 0; i < LAGOMETER_SIZE; i++) {
		gameLocalObject.UpdateLagometer(0, 0);
	}
	for (int row = 0; row < LAGOMETER_SIZE; row++) {
		for (int column = 0; column < LAGOMETER_SIZE; column++) {
			EXPECT_EQ(gameLocalObject.lagometer[row][column][3], 0) << row << " " << column;
		}
	}
}

} // namespace
