// A level saved in the middle of a fight, and saves of it cut short or with
// damaged counts and times, loaded through the game's whole load path: each
// damaged one is refused with the reader's message, and the level goes with
// it, leaving nothing behind.

#include "tests/game/VornLevelTest.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/Version.h"
#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/script/Script_Thread.h"
#include "tests/game/SaveStreams.h"

namespace {

// A memory file that notes where each read begins: the boundaries of the
// save's records as the reader takes them.
class axReadLog : public axMemoryFile {
public:
	using axMemoryFile::axMemoryFile;
	int Read(void *buffer, int len) override {
		starts.push_back(Tell());
		return axMemoryFile::Read(buffer, len);
	}
	std::vector<int> starts;
};

class FightSaveTest : public axVornLevelTest {
protected:
	void SetUp() override {
		axVornLevelTest::SetUp();
		ASSERT_TRUE(StartVornFight(fs));
		common->Clear();
		bytes = Save();
	}
	// Where the reader begins each read of the whole save.
	std::vector<int> ReadStarts() {
		axReadLog log("test.save", bytes);
		EXPECT_TRUE(game->InitFromSaveGame("maps/test.map", nullptr, nullptr, &log));
		return log.starts;
	}
	// The save loaded must be refused: the level is gone and nothing of the
	// save is left. The error's message.
	std::string Refusal(const std::string &save, const std::string &what) {
		common->Clear();
		EXPECT_THROW(Load(save), axException) << what;
		if (common->errors.empty()) {
			ADD_FAILURE() << what << ": no error";
			return "";
		}
		EXPECT_NE(common->printed.find("----- Game Map Shutdown -----\n"), std::string::npos) << what;
		EXPECT_EQ(gameLocal.GameState(), GAMESTATE_NOMAP) << what;
		int left = 0;
		for (const axEntity *ent : gameLocal.entities) {
			left += ent != nullptr;
		}
		EXPECT_EQ(left, 0) << what;
		EXPECT_EQ(gameLocal.world, nullptr) << what;
		EXPECT_EQ(axThread::GetThreads().Num(), 0) << what;
		return common->errors.back();
	}
	// The intact save loads after the refusals, and the fight goes on.
	void ExpectTheSaveLoads() {
		common->Clear();
		ASSERT_TRUE(Load(bytes));
		EXPECT_TRUE(common->errors.empty());
		ASSERT_NE(FlyingSpit(), nullptr);
		EXPECT_TRUE(static_cast<axAI *>(gameLocal.FindEntity("vorn2"))->IsActiveAF());
		const float gateHeight = Gate()->GetPhysics()->GetOrigin().z;
		RunUntil(gameLocal.time + 500);
		EXPECT_GT(Gate()->GetPhysics()->GetOrigin().z, gateHeight);
	}
	static axDoor *Gate() { return static_cast<axDoor *>(gameLocal.FindEntity("gate")); }
	static axTrigger_Multi *Plate() { return static_cast<axTrigger_Multi *>(gameLocal.FindEntity("plate")); }
	// The save with the 32-bit value at the offset in place of its own.
	std::string Forged(size_t at, int32_t value) const {
		std::string forged = bytes;
		for (int i = 0; i < 4; i++) {
			forged[at + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
		}
		return forged;
	}
	// Where the bytes of the text begin, after the given offset.
	size_t Find(const std::string &text, size_t from = 0) const {
		const size_t at = bytes.find(text, from);
		EXPECT_NE(at, std::string::npos) << text;
		return at;
	}
	static std::string Int(int32_t value) {
		std::string out(4, '\0');
		for (int i = 0; i < 4; i++) {
			out[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
		}
		return out;
	}
	static std::string Str(const char *text) { return Int(static_cast<int32_t>(std::strlen(text))) + text; }

	std::string bytes;
};

// Where two saves first differ, with the bytes around it, or "" when equal.
std::string FirstDifference(const std::string &a, const std::string &b) {
	size_t at = 0;
	while (at < a.size() && at < b.size() && a[at] == b[at]) {
		at++;
	}
	if (at == a.size() && at == b.size()) {
		return "";
	}
	std::string text = "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
		std::to_string(at) + ":";
	const size_t from = at < 32 ? 0 : at - 32;
	for (const std::string *save : {&a, &b}) {
		text += "\n ";
		for (size_t i = from; i < at + 32 && i < save->size(); i++) {
			text += axStr::FormatRotating(" %02x", static_cast<unsigned char>((*save)[i]));
		}
	}
	return text;
}

// A restore settles what the figures' restore redoes (their animations and
// joint modifiers cleared): from then on save and restore keep the game as
// it is, byte for byte. Each build leaves the fight's save beside the test;
// given the one the other byte order wrote, a build finds it the same bytes
// as its own and restores it to the same game.
TEST_F(FightSaveTest, SaveAndRestoreKeepTheGameOnEitherByteOrder) {
	const float gateHeight = Gate()->GetPhysics()->GetOrigin().z;
	const int plateReady = Plate()->ReadyTime();
	ASSERT_GT(gateHeight, 0.0f);
	// The gate and the plate come back where they were, and go on from there.
	const auto expectGateAndPlate = [&](const char *what) {
		EXPECT_TRUE(GateOnItsWay()) << what;
		EXPECT_TRUE(PlateWaiting()) << what;
		EXPECT_EQ(Gate()->GetPhysics()->GetOrigin().z, gateHeight) << what;
		EXPECT_EQ(Plate()->ReadyTime(), plateReady) << what;
	};
	ASSERT_TRUE(Load(bytes));
	expectGateAndPlate("restored");
	const std::string once = Save();
	ASSERT_TRUE(Load(once));
	EXPECT_EQ(FirstDifference(Save(), once), "");
	std::string handed;
	if (!ExchangeSave(bytes, "fight.save", "VORN3_HOST_FIGHT_SAVE", handed)) {
		return;
	}
	EXPECT_EQ(FirstDifference(handed, bytes), "");
	common->Clear();
	ASSERT_TRUE(Load(handed)) << common->printed;
	ASSERT_NE(FlyingSpit(), nullptr);
	EXPECT_TRUE(static_cast<axAI *>(gameLocal.FindEntity("vorn2"))->IsActiveAF());
	expectGateAndPlate("handed");
	EXPECT_EQ(FirstDifference(Save(), once), "");
}

// This fight saved at the same moment by the build before figures kept
// their last step in a save (layout 1) still loads: the figures' bodies as
// that build restored them, the parked wheels swept again, and the fight
// goes on; saved again it is this build's layout.
TEST_F(FightSaveTest, ASaveOfTheFirstLayoutStillLoadsAndTheFightGoesOn) {
	std::ifstream in(VORN3_FIGHT_SAVE_V1, std::ios::binary);
	ASSERT_TRUE(in.good()) << VORN3_FIGHT_SAVE_V1;
	const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_NE(old, bytes);
	common->Clear();
	ASSERT_TRUE(Load(old)) << common->printed;
	EXPECT_TRUE(common->errors.empty());
	EXPECT_NE(common->printed.find("BuildNumber was 1305, savegameversion 1\n"), std::string::npos) << common->printed;
	ASSERT_NE(FlyingSpit(), nullptr);
	EXPECT_TRUE(static_cast<axAI *>(gameLocal.FindEntity("vorn2"))->IsActiveAF());
	const float gateHeight = Gate()->GetPhysics()->GetOrigin().z;
	const std::string again = Save();
	RunUntil(gameLocal.time + 500);
	EXPECT_GT(Gate()->GetPhysics()->GetOrigin().z, gateHeight);
	common->Clear();
	ASSERT_TRUE(Load(again)) << common->printed;
	EXPECT_NE(common->printed.find("BuildNumber was 1305, savegameversion 2\n"), std::string::npos);
}

// A save cut at record boundaries through the whole file, and thickly over
// its last third where the objects' own records lie.
TEST_F(FightSaveTest, ASaveCutShortIsRefusedAndTakesTheLevelWithIt) {
	const std::vector<int> starts = ReadStarts();
	ASSERT_GT(starts.size(), 1000u);
	std::vector<int> cuts;
	for (int percent = 1; percent < 100; percent += percent < 70 ? 7 : 1) {
		// The first record that begins from that share of the file on.
		const int want = static_cast<int>(static_cast<int64_t>(bytes.size()) * percent / 100);
		for (int at : starts) {
			if (at >= want) {
				if (cuts.empty() || cuts.back() != at) {
					cuts.push_back(at);
				}
				break;
			}
		}
	}
	ASSERT_GT(cuts.size(), 35u);
	for (int cut : cuts) {
		const std::string what = "cut at " + std::to_string(cut) + " of " + std::to_string(bytes.size());
		const std::string error = Refusal(bytes.substr(0, cut), what);
		// A read that finds no bytes, or a count or length they cannot hold.
		EXPECT_TRUE(error == "axRestoreGame::Read: read past the end of the save game" ||
					error.find(": invalid count ") != std::string::npos ||
					error == "axRestoreGame::ReadString: invalid length")
			<< what << ": " << error;
	}
	ExpectTheSaveLoads();
}

// Counts that promise more than the file holds, and times before the game
// began or too late for its next frame.
TEST_F(FightSaveTest, DamagedCountsAndTimesAreRefusedAndTakeTheLevelWithThem) {
	axAI *vorn1 = static_cast<axAI *>(gameLocal.FindEntity("vorn1"));
	axAFEntity_Generic *corpse = static_cast<axAFEntity_Generic *>(gameLocal.FindEntity("corpse"));
	ASSERT_NE(corpse, nullptr);
	// An entity's spawn arguments: their count, then the first key.
	const auto dictAt = [this](const axEntity *ent) {
		const axKeyValue *first = ent->spawnArgs.GetKeyVal(0);
		return Find(Int(ent->spawnArgs.GetNumKeyVals()) + Str(first->GetKey().Text()) + Str(first->GetValue().Text()));
	};
	// The frame number, the previous and the current game time, in a row.
	const size_t clock = Find(Int(gameLocal.framenum) + Int(gameLocal.previousTime) + Int(gameLocal.time));
	// The object list's count follows the header: the build number, the
	// layout's version, the platform's three names and two markers.
	const size_t objects = 35 + std::strlen(ENGINE_VERSION);
	const struct {
		size_t at;
		int32_t value;
		std::string error;
	} cases[] = {
		{objects, -1, "axRestoreGame::CreateObjects: invalid count -1"},
		{objects, 0x7fffffff, "axRestoreGame::CreateObjects: invalid count 2147483647"},
		{dictAt(vorn1), 0x40000000, "axRestoreGame::ReadDict: invalid count 1073741824"},
		{dictAt(corpse), 1000000, "axRestoreGame::ReadDict: invalid count 1000000"},
		{dictAt(FlyingSpit()), 0x7fffffff, "axRestoreGame::ReadDict: invalid count 2147483647"},
		{dictAt(gameLocal.GetLocalPlayer()), 0x10000, "axRestoreGame::ReadDict: invalid count 65536"},
		// An entity's record begins with its slot, four fields before its
		// spawn arguments.
		{dictAt(vorn1) - 16, 100,
			"axGameLocal::InitFromSaveGame: the entity in slot " + std::to_string(vorn1->entityNumber) + " names slot 100"},
		{clock + 8, INT32_MIN, "axGameLocal::InitFromSaveGame: game time: invalid time -2147483648"},
		{clock + 8, -1, "axGameLocal::InitFromSaveGame: game time: invalid time -1"},
		{clock + 8, 0x7fffffff, "axGameLocal::InitFromSaveGame: game time: invalid time 2147483647"},
		{clock, -16, "axGameLocal::InitFromSaveGame: frame number: invalid time -16"},
	};
	for (const auto &c : cases) {
		const std::string what = std::to_string(c.value) + " at " + std::to_string(c.at);
		EXPECT_EQ(Refusal(Forged(c.at, c.value), what), c.error) << what;
	}
	ExpectTheSaveLoads();
}

} // namespace
