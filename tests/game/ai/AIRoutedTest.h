// The fixture of monsters over a navigation file.
#ifndef VORN3_TESTS_GAME_AI_AIROUTEDTEST_H
#define VORN3_TESTS_GAME_AI_AIROUTEDTEST_H

#include "game/GameWorld.h"
#include "game/aas/AASLocal.h"
#include "tests/game/aas/TwoRoomAAS.h"
#include "tests/game/ai/AIEntityTest.h"

// A navigation file as the monsters' "aas48": the two rooms' unless a test
// loads another.
class AIRoutedTest : public AIEntityTest {
protected:
	void SetUp() override {
		AIEntityTest::SetUp();
		LoadNavigation();
		gameLocal.aasList.Append(&aas);
		gameLocal.aasNames.Append("aas48");
	}
	virtual void LoadNavigation() {
		decls.AddFile(TWO_ROOM_NAME, TWO_ROOM_AAS);
		ASSERT_TRUE(aas.Init(TWO_ROOM_NAME, TWO_ROOM_CRC));
	}
	void TearDown() override {
		gameLocal.aasList.Clear();
		gameLocal.aasNames.Clear();
		AIEntityTest::TearDown();
	}
	axAASLocal aas;
};

#endif
