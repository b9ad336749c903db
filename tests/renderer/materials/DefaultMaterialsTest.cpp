#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/Common.h"
#include "renderer/DefaultMaterials.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "tests/renderer/materials/MaterialTest.h"
#include "tests/support/RecordingCommon.h"

namespace {

class DefaultMaterialsTest : public MaterialTest {
protected:
	void SetUp() override {
		MaterialTest::SetUp();
		// The global is swapped only after the base set-up, and TearDown puts it back before the
		// base tear-down, so the base class works with its own common at both ends.
		saved = ::common;
		::common = &*recording;
	}
	void TearDown() override {
		::common = saved;
		// The render system is global and outlives the test, so its pointer must not keep naming a
		// material of the declaration manager about to be shut down.
		renderSystemLocal.fallbackMaterial = nullptr;
		MaterialTest::TearDown();
	}
	axCommon *saved = nullptr;
	axCommonRecording recording;
};

TEST_F(DefaultMaterialsTest, TheGamesOwnMaterialsGiveTheFallbackAndTheDefaultLights) {
	std::ifstream file(VORN3_SOURCE_DIR "/data/base/materials/default.mtr");
	ASSERT_TRUE(file.good());
	std::stringstream text;
	text << file.rdbuf();
	files.AddFile("materials/default.mtr", text.str());
	Start();
	R_InitDefaultMaterials();
	ASSERT_NE(nullptr, renderSystemLocal.fallbackMaterial);
	EXPECT_STREQ("_default", renderSystemLocal.fallbackMaterial->GetName());
	EXPECT_FALSE(renderSystemLocal.fallbackMaterial->IsImplicit());
	EXPECT_NE(DS_DEFAULTED, renderSystemLocal.fallbackMaterial->GetState());
	for (const char *light : {"lights/defaultPointLight", "lights/defaultProjectedLight"}) {
		const axMaterial *material = declManager->FindMaterial(light, false);
		ASSERT_NE(nullptr, material) << light;
		EXPECT_FALSE(material->IsImplicit()) << light;
		EXPECT_NE(DS_DEFAULTED, material->GetState()) << light;
		EXPECT_NE(nullptr, material->LightFalloffImage()) << light;
	}
	EXPECT_TRUE(recording->fatalErrors.empty());
}

TEST_F(DefaultMaterialsTest, WithoutTheDefaultMaterialTheProgramEnds) {
	Define("textures/other", "{ { map _white } }");
	Start();
	// The recording turns a fatal error into an exception, which lets the test go on and read the
	// recorded message.
	EXPECT_THROW(R_InitDefaultMaterials(), axRecordedFatalError);
	ASSERT_EQ(1u, recording->fatalErrors.size());
	EXPECT_EQ("_default material not found", recording->fatalErrors[0]);
}

} // namespace
