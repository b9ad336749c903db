// Loading imported models for tests, and their vertex and triangle counts and bounds.
#include "tests/renderer/models/import/ImportTest.h"

#include "framework/CVarSystem.h"
#include "lib/core/Exception.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"

// Load stores the bytes in the in-memory file system and looks the name up; if that throws, it
// keeps the error's text in loadError and looks the name up again, so a test can examine the model
// left behind. The totals are summed over a model's surfaces. TearDown turns surface merging back
// on before the base class cleans up, so a test that switched it off does not affect the next.
void ImportTest::TearDown() {
	cvarSystem->SetCVarBool("r_mergeModelSurfaces", true);
	ModelTest::TearDown();
}

axRenderModel *ImportTest::Load(const std::string &name, const std::string &bytes) {
	files.AddFile(name, bytes);
	loadError.clear();
	try {
		return renderModelManager->FindModel(name.c_str());
	} catch (const axException &e) {
		loadError = e.GetError();
		// This lookup is outside the try block, so an error thrown here would reach the test.
		return renderModelManager->FindModel(name.c_str());
	}
}

int ImportTest::NumVerts(const axRenderModel *model) {
	int total = 0;
	for (int i = 0; i < model->NumSurfaces(); i++) {
		total += model->Surface(i)->geometry->numVerts;
	}
	return total;
}

int ImportTest::NumTris(const axRenderModel *model) {
	int total = 0;
	for (int i = 0; i < model->NumSurfaces(); i++) {
		// Three indexes make one triangle.
		total += model->Surface(i)->geometry->numIndexes / 3;
	}
	return total;
}

bool ImportTest::Reported(const std::string &part) const {
	return TestCommon().printed.find(part) != std::string::npos || Warned(part);
}

void ModelBounds(const axRenderModel *model, axVec3 &mins, axVec3 &maxs) {
	const axBounds bounds = model->Bounds(nullptr);
	mins = bounds[0];
	maxs = bounds[1];
}
