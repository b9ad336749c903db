// Remapped materials: overrides, the view's material first, and unknown override names.
#include <gtest/gtest.h>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclSkin.h"
#include "renderer/material/RemapMaterial.h"
#include "renderer/RenderCVars.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "tests/renderer/material/MaterialTest.h"

namespace {

// Runs the remapping functions on a fixed set of materials: ordinary, deformed, undrawn, GUI and
// two replacements, plus a skin. SetUp defines them together and keeps the pointers, so tests
// compare identities and not contents. The override setting and the view's material live in
// globals, which TearDown resets before the managers go away.
class RemapMaterialTest : public MaterialTest {
protected:
	void SetUp() override {
		MaterialTest::SetUp();
		cvarSystem->Register(&r_materialOverride);
		Define("textures/plain", "{ { map _white } }");
		Define("textures/sprite", "{ deform sprite { map _white } }");
		Define("textures/clip", "{ nonsolid }");
		Define("textures/guiOnly", "{ guiSurf entity }");
		Define("textures/over", "{ { map _black } }");
		Define("textures/red", "{ { map _white } }");
		// The skin swaps plain for red and names nothing else, so sprite passes through it
		// unchanged.
		files.AddFile("skins/test.skin", "skin skins/test { \"textures/plain\" \"textures/red\" }\n");
		Start();
		plain = Material("textures/plain");
		sprite = Material("textures/sprite");
		clip = Material("textures/clip");
		guiOnly = Material("textures/guiOnly");
		over = Material("textures/over");
		red = Material("textures/red");
		skin = static_cast<const axDeclSkin *>(declManager->FindType(DECL_SKIN, "skins/test"));
	}
	void TearDown() override {
		renderSystemLocal.primaryViewParameters = {};
		cvarSystem->SetCVarString("r_materialOverride", "");
		MaterialTest::TearDown();
	}
	const axMaterial *plain = nullptr, *sprite = nullptr, *clip = nullptr, *guiOnly = nullptr, *over = nullptr,
					 *red = nullptr;
	const axDeclSkin *skin = nullptr;
};

// The override is stronger than the skin: plain with both becomes over, with the skin alone red. A
// deformed material is dropped to null under an override, and an undrawn one stays as it is.
// guiOnly has no stages but counts as drawn because of its GUI, so it is replaced.
TEST_F(RemapMaterialTest, OverrideReplacesDrawnMaterialsDropsDeformsAndKeepsUndrawnOnes) {
	ASSERT_FALSE(clip->IsDrawn());
	ASSERT_TRUE(guiOnly->IsDrawn());
	struct remapCase_t {
		const axMaterial *material;
		bool withSkin;
		bool withOverride;
		const axMaterial *expected;
	};
	const remapCase_t cases[] = {
		{nullptr, true, true, nullptr},
		{clip, true, true, clip},
		{clip, true, false, clip},
		{plain, true, true, over},
		{sprite, false, true, nullptr},
		{guiOnly, false, true, over},
		{plain, true, false, red},
		{sprite, true, false, sprite},
		{plain, false, false, plain},
	};
	for (const remapCase_t &c : cases) {
		EXPECT_EQ(c.expected,
			R_RemapMaterialForEntity(c.material, c.withSkin ? skin : nullptr, c.withOverride ? over : nullptr))
			<< (c.material ? c.material->GetName() : "null") << " skin " << c.withSkin << " override " << c.withOverride;
	}
}

// The function changes the pointer passed to it and returns whether it did. The sources are added
// one at a time: none, then the setting, then a view material that wins over it.
TEST_F(RemapMaterialTest, TheViewMaterialComesFirstThenTheOverrideSetting) {
	const axMaterial *material = plain;
	EXPECT_FALSE(R_ApplyViewMaterialOverride(material));
	EXPECT_EQ(plain, material);

	cvarSystem->SetCVarString("r_materialOverride", "textures/over");
	EXPECT_TRUE(R_ApplyViewMaterialOverride(material));
	EXPECT_EQ(over, material);

	renderSystemLocal.primaryViewParameters.viewMaterial = red;
	// The pointer still holds over from the previous call and has to start from plain again.
	material = plain;
	EXPECT_TRUE(R_ApplyViewMaterialOverride(material));
	EXPECT_EQ(red, material);

	// Both sources are still set, yet the undrawn material is left alone.
	material = clip;
	EXPECT_FALSE(R_ApplyViewMaterialOverride(material));
	EXPECT_EQ(clip, material);
}

// An unknown name doesn't fall back to the original material: the look-up creates a default one
// that carries the requested name.
TEST_F(RemapMaterialTest, AnOverrideSettingNamingNoMaterialMakesADefaultOne) {
	cvarSystem->SetCVarString("r_materialOverride", "textures/nowhere");
	const axMaterial *material = plain;
	EXPECT_TRUE(R_ApplyViewMaterialOverride(material));
	ASSERT_NE(nullptr, material);
	EXPECT_STREQ("textures/nowhere", material->GetName());
}

} // namespace
