/*
 * Gives material tests a small world in which text is parsed into real materials without loading
 * images. Define and DefineTable only gather text; Start writes it into the test's files and
 * initialises the declaration manager, after which Material can look names up. Only runs that
 * whole path for a single material. Evaluate and BlendBits then turn a parsed material into plain
 * values to compare.
 */
#include "tests/renderer/materials/MaterialTest.h"

#include "renderer/BackEndCVars.h"
#include "renderer/ImageCVars.h"
#include "renderer/DrawStateBits.h"
#include "renderer/ImageManager.h"
#include "renderer/RenderWorld.h"

namespace {

// The settings a material's parse reads, down to its images' loads.
void RegisterMaterialCVars() {
	axCVar *const cvars[] = {&r_noLight, &r_useConstantMaterials, &image_filter, &image_anisotropy, &image_lodbias,
		&image_downSize, &image_forceDownSize, &image_roundDown, &image_colorMipLevels, &image_preload,
		&image_useCompression, &image_useAllFormats, &image_useNormalCompression, &image_usePrecompressedTextures,
		&image_writePrecompressedTextures, &image_writeNormalTGA, &image_writeNormalTGAPalletized, &image_writeTGA,
		&image_useOfflineCompression, &image_cacheMinK, &image_cacheMegs, &image_useCache,
		&image_showBackgroundLoads, &image_downSizeSpecular, &image_downSizeBump, &image_downSizeSpecularLimit,
		&image_downSizeBumpLimit, &image_ignoreHighQuality, &image_downSizeLimit};
	for (axCVar *cvar : cvars) {
		cvarSystem->Register(cvar);
	}
}

} // namespace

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
	// Declarations go first, so no parsed material remains when the images it refers to are
	// released.
	declManager->Shutdown();
	imageManager->ReleaseAll();
	axDeclTest::TearDown();
}

void MaterialTest::Define(const char *name, const char *body) {
	// Each definition becomes one line, such as textures/test { ... }, so body must bring its own
	// braces.
	materials += std::string(name) + " " + body + "\n";
}

void MaterialTest::DefineTable(const char *name, const char *body) {
	tables += std::string("table ") + name + " " + body + "\n";
}

void MaterialTest::Start() {
	// The files must exist before Init reads them; text defined after this point is not in them.
	files.AddFile("materials/test.mtr", materials);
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
	// Everything but the time is zero, entity parameters included, so the registers depend on the
	// material and timeMs alone.
	renderView_t view = {};
	view.time = timeMs;
	const float parms[MAX_ENTITY_SHADER_PARMS] = {};
	material->EvaluateRegisters(registers.data(), parms, &view);
	return registers;
}

int MaterialTest::BlendBits(const shaderStage_t *stage) {
	// Masks out the depth write and depth equal bits, leaving a stage's remaining state to be
	// compared by itself.
	return stage->drawStateBits & ~(GLS_DEPTHMASK | GLS_DEPTHFUNC_EQUAL);
}
