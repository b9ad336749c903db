#include "tests/fuzz/engine/ModelFuzzHarness.h"

#include "lib/core/Exception.h"
#include "renderer/ModelManager.h"
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/PskModel.h"
#include "renderer/models/Model.h"

void axModelFuzzHarness::LoadModel(const char *extension, const std::string &bytes) {
	const std::string name = std::string("models/fuzz.") + extension;
	files.AddFile(name, bytes);
	if (std::string(extension) == "psa") {
		axPsaAnim psa;
		psa.Load(name.c_str());
		return;
	}
	if (std::string(extension) == "md5anim") {
		axMd5AnimFile anim;
		anim.Parse(name.c_str());
		return;
	}
	axRenderModel *model = renderModelManager->AllocModel();
	try {
		model->InitFromFile(name.c_str());
	} catch (const axException &) {
		// A refused file: the model is the default box.
	}
	model->List();
	renderModelManager->FreeModel(model);
	files.files.erase("models/fuzz.tga");
}
