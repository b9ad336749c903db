// The fuzz harness of articulated-figure files on the vorn's model.
#ifndef VORN3_TESTS_FUZZ_ENGINE_AFFUZZHARNESS_H
#define VORN3_TESTS_FUZZ_ENGINE_AFFUZZHARNESS_H

#include <memory>
#include <string>

#include "game/entities/af/AF.h"
#include "tests/game/entities/af/AFEntityTest.h"

// The vorn's animated model in the entity room as the figure tests set it
// up, with a declaration file of articulated figures that each input
// replaces: what a figure file meets when a monster or ragdoll loads it.
class axAFFuzzHarness : public axAFEntityTest {
public:
	void TestBody() override {}
	void Start();
	void Finish();
	// Reads the text as the figure file and loads every figure it declares
	// onto the vorn; each loaded figure is stepped a second under gravity.
	void LoadFigures(const std::string &text);

private:
	// The room with the vorn; the figure being loaded, which the vorn's
	// entity would own, goes before the level when an error ends it.
	void StartRoom();

	axAnimatedEntity *figure = nullptr;
	std::unique_ptr<axAF> af;
};

#endif
