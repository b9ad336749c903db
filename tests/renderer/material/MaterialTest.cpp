// The material tests' start-up, definitions, look-ups and evaluated registers.
#include "tests/renderer/material/MaterialTest.h"

#include "renderer/backend/BackEndCVars.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/DrawStateBits.h"
#include "renderer/image/ImageManager.h"
#include "renderer/RenderWorld.h"
#include "tests/support/MaterialCVars.h"

// Runs the declaration and image managers over text held in memory. SetUp registers the settings
// and installs the material parser before anything can be parsed; Define and DefineTable then
// collect text, Start turns it into files and initializes the declaration manager, and Material
// looks the results up.
void MaterialTest::SetUp() {
	axDeclTest::SetUp();
	RegisterMaterialCVars();
	// As the render system's start-up does.
	axMaterial::InstallParser();
	// Records keep the settings they were asked for: nothing is loaded.
	image_preload.SetBool(false);
	imageManager->Startup();
}

void MaterialTest::TearDown() {
	// Declarations go first because their stages point at images that the next call releases.
	declManager->Shutdown();
	imageManager->ReleaseAll();
	axDeclTest::TearDown();
}

void MaterialTest::Define(const char *name, const char *body) {
	materials += std::string(name) + " " + body + "\n";
}

void MaterialTest::DefineTable(const char *name, const char *body) {
	tables += std::string("table ") + name + " " + body + "\n";
}

void MaterialTest::Start() {
	files.AddFile("materials/test.mtr", materials);
	// Without tables no file is added, so a look-up of one fails as the tests expect.
	if (!tables.empty()) {
		files.AddFile("materials/tables.mtr", tables);
	}
	declManager->Init();
}

const axMaterial *MaterialTest::Material(const char *name) {
	return declManager->FindMaterial(name);
}

const axMaterial *MaterialTest::Only(const char *body) {
	Define("textures/test", body);
	Start();
	return Material("textures/test");
}

std::vector<float> MaterialTest::Evaluate(const axMaterial *material, int timeMs) {
	std::vector<float> registers(material->GetNumRegisters());
	renderView_t view = {};
	view.time = timeMs;
	// Entity parms are zero here; a test that needs others calls EvaluateRegisters itself.
	const float parms[MAX_ENTITY_SHADER_PARMS] = {};
	material->EvaluateRegisters(registers.data(), parms, &view);
	return registers;
}

int MaterialTest::BlendBits(const shaderStage_t *stage) {
	return stage->drawStateBits & ~(GLS_DEPTHMASK | GLS_DEPTHFUNC_EQUAL);
}
