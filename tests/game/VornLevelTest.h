// The vorn level tests' fixture: the game over the vorn's levels.
#ifndef VORN3_TESTS_GAME_VORNLEVELTEST_H
#define VORN3_TESTS_GAME_VORNLEVELTEST_H

#include <functional>
#include <string>
#include <vector>

#include "framework/services/ModelManager.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/game/LevelTest.h"
#include "tests/game/VornLevel.h"

// The game over levels of the shipped vorn in a room of their own.
class axVornLevelTest : public axLevelTest {
protected:
	void AddGameFiles() override { AddVornFiles(fs); }
	void SetUp() override {
		axLevelTest::SetUp();
		R_InitTriSurfData();
		renderModelManager->Init();
	}
	void TearDown() override {
		axLevelTest::TearDown();
		renderModelManager->Shutdown();
		R_ShutdownTriSurfData();
	}
	void WriteLevel(const std::vector<vornLevelEntity_t> &ents, bool navigation = false,
		const std::function<void(std::string &)> &edit = nullptr) {
		ASSERT_TRUE(WriteVornLevel(fs, level, ents, navigation, edit));
	}
	void StartLevel() { game->InitFromNewMap((level + ".map").c_str(), nullptr, nullptr, false, false, 0); }

	// The level's name: a navigation file of a name the game has loaded is
	// kept for a level of the same name and geometry.
	std::string level = "maps/test";
};

#endif
