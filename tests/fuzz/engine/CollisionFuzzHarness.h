// The fuzz harness of collision model files and levels' patches.
#ifndef VORN3_TESTS_FUZZ_ENGINE_COLLISIONFUZZHARNESS_H
#define VORN3_TESTS_FUZZ_ENGINE_COLLISIONFUZZHARNESS_H

#include <string>

#include "tests/collision/CollisionTest.h"

// The collision manager over the collision tests' materials with their box
// room loaded, as those tests start it: what a model's "cm" file and a
// level's patches meet when a level loads.
class axCollisionFuzzHarness : public axCollisionTest {
public:
	void TestBody() override {}
	void Start();
	// Reads the bytes as a model's "cm" file; a model it takes is traced.
	void ReadCollisionFile(const std::string &bytes);
	// Reads the bytes as a level source, tessellates its patches as the map
	// compiler does and builds its collision models, which are traced.
	void BuildMap(const std::string &bytes);

	// Seeds: the "cm" file of a crate, and a level source of patches.
	std::string CrateFile();
	std::string PatchMap();

private:
	void TraceModels(int first);
};

#endif
