// The default materials: the fallback and the default lights, and a missing default material.
#include <gtest/gtest.h>

#include <string>

#include "framework/Common.h"
#include "renderer/material/DefaultMaterials.h"
#include "renderer/image/Image.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "tests/renderer/material/MaterialTest.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/ShippedData.h"

namespace {

// Runs R_InitDefaultMaterials over a material source and checks the materials it finds, or the
// fatal error it raises when "_default" is missing. The fixture points the global common at a
// recording object for the length of a test, so a fatal error arrives as an exception with its
// message kept. Both tests add their material text, call Start and then run the init, in that
// order.
class DefaultMaterialsTest : public MaterialTest {
protected:
	void SetUp() override {
		// The base class sets up first, so the pointer saved next is the one its own TearDown
		// finds again.
		MaterialTest::SetUp();
		saved = ::common;
		::common = &*recording;
	}
	void TearDown() override {
		::common = saved;
		// This global would carry a pointer to this test's material into the next test.
		renderSystemLocal.fallbackMaterial = nullptr;
		MaterialTest::TearDown();
	}
	axCommon *saved = nullptr;
	axCommonRecording recording;
};

TEST_F(DefaultMaterialsTest, TheGamesOwnMaterialsGiveTheFallbackAndTheDefaultLights) {
	const std::string text = ShippedSourceFile("materials/default.mtr");
	ASSERT_FALSE(text.empty());
	files.AddFile("materials/default.mtr", text);
	Start();
	R_InitDefaultMaterials();
	ASSERT_NE(nullptr, renderSystemLocal.fallbackMaterial);
	EXPECT_STREQ("_default", renderSystemLocal.fallbackMaterial->GetName());
	// A name nobody defined still parses, as a material made from its name, so the state alone
	// would not show that the text was found.
	EXPECT_FALSE(renderSystemLocal.fallbackMaterial->IsImplicit());
	EXPECT_NE(DS_DEFAULTED, renderSystemLocal.fallbackMaterial->GetState());
	for (const char *light : {"lights/defaultPointLight", "lights/defaultProjectedLight"}) {
		const axMaterial *material = declManager->FindMaterial(light, false);
		ASSERT_NE(nullptr, material) << light;
		EXPECT_FALSE(material->IsImplicit()) << light;
		EXPECT_NE(DS_DEFAULTED, material->GetState()) << light;
		ASSERT_NE(nullptr, material->LightFalloffImage()) << light;
		EXPECT_STREQ("_noFalloff", material->LightFalloffImage()->imgName.Text()) << light;
		// The light's colour and the image it fades by.
		ASSERT_EQ(1, material->GetNumStages()) << light;
		const shaderStage_t *stage = material->GetStage(0);
		for (int c = 0; c < 3; c++) {
			// Red, green and blue read parms 0, 1 and 2; alpha is not checked.
			EXPECT_EQ(EXP_REG_PARM0 + c, stage->color[c]) << light << " channel " << c;
		}
		ASSERT_NE(nullptr, stage->texture.image) << light;
		EXPECT_STREQ("lights/radial", stage->texture.image->imgName.Text()) << light;
	}
	EXPECT_TRUE(recording->fatalErrors.empty());
}

TEST_F(DefaultMaterialsTest, WithoutTheDefaultMaterialTheProgramEnds) {
	// With some other material defined, "_default" is missing from a source that is not empty.
	Define("textures/other", "{ { map _white } }");
	Start();
	// The recorder throws instead of ending the program, so the test goes on and can read the
	// message.
	EXPECT_THROW(R_InitDefaultMaterials(), axRecordedFatalError);
	ASSERT_EQ(1u, recording->fatalErrors.size());
	EXPECT_EQ("_default material not found", recording->fatalErrors[0]);
}

} // namespace
