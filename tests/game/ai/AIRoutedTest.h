#ifndef VORN3_TESTS_GAME_AI_AIROUTEDTEST_H
#define VORN3_TESTS_GAME_AI_AIROUTEDTEST_H

#include "game/ai/AASLocal.h"
#include "tests/game/ai/AIEntityTest.h"
#include "tests/game/ai/TwoRoomAAS.h"

// The two rooms' navigation as the monsters' "aas48".
class AIRoutedTest : public AIEntityTest {
protected:
	void SetUp() override {
		AIEntityTest::SetUp();
		decls.AddFile(TWO_ROOM_NAME, TWO_ROOM_AAS);
		ASSERT_TRUE(aas.Init(TWO_ROOM_NAME, TWO_ROOM_CRC));
		gameLocal.aasList.Append(&aas);
		gameLocal.aasNames.Append("aas48");
	}
	void TearDown() override {
		gameLocal.aasList.Clear();
		gameLocal.aasNames.Clear();
		AIEntityTest::TearDown();
	}
	axAASLocal aas;
};

#endif
