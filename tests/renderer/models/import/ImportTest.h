// ImportTest: the model side with the imported formats' fixtures in memory.
#ifndef VORN3_TESTS_RENDERER_MODELS_IMPORT_IMPORTTEST_H
#define VORN3_TESTS_RENDERER_MODELS_IMPORT_IMPORTTEST_H

#include <string>

#include "lib/math/Vector.h"
#include "tests/renderer/models/ModelTest.h"

class axRenderModel;

// The model side over a file system in memory, with the imported formats'
// fixtures written into it.
class ImportTest : public ModelTest {
protected:
	void TearDown() override;

	// Adds the file and finds the model; an error leaving the load is
	// recorded, not thrown.
	axRenderModel *Load(const std::string &name, const std::string &bytes);
	// What the load's error said, or empty.
	std::string loadError;

	// The surfaces' vertex and triangle totals.
	static int NumVerts(const axRenderModel *model);
	static int NumTris(const axRenderModel *model);
	// Everything printed or warned since the test began.
	bool Reported(const std::string &part) const;
};

// The bounds of a model as (minimum, maximum).
void ModelBounds(const axRenderModel *model, axVec3 &mins, axVec3 &maxs);

#endif
