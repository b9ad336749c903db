// Skin declarations: mappings, models and skins made from materials.
#include <gtest/gtest.h>

#include "framework/decl/DeclSkin.h"
#include "renderer/material/Material.h"
#include "tests/framework/decl/DeclTest.h"

namespace {

// Checks skin declarations, both those parsed from a skin file and those generated from a material
// of the same name. Each test adds its files, starts the manager and then looks skins up, which
// parses them or falls back to a default.
class DeclSkin : public axDeclTest {
protected:
	const axDeclSkin *Skin(const char *name) { return Find<axDeclSkin>(DECL_SKIN, name); }
};

TEST_F(DeclSkin, ParsesMappingsAndModels) {
	files.AddFile("skins/a.skin", "skin skins/red {\n"
								  "\tmodel models/a.lwo\n"
								  "\ttextures/blue textures/red\n"
								  "\tMODEL models/b.ase\n"
								  "\t\"*\" \"textures/black\"\n"
								  "}\n"
								  "skin skins/cut { textures/x\n");
	StartDecls();
	const axDeclSkin *skin = Skin("skins/red");
	// The model keyword is matched in any case, so both lines count as models and not as material
	// mappings.
	EXPECT_EQ(skin->NumModelAssociations(), 2);
	EXPECT_STREQ(skin->AssociatedModel(1), "models/b.ase");
	// An index outside the list answers an empty string, never null.
	EXPECT_STREQ(skin->AssociatedModel(-1), "");
	EXPECT_STREQ(skin->AssociatedModel(2), "");
	// Parsing the mapping already created the replacement material.
	EXPECT_NE(declManager->FindDeclWithoutParsing(DECL_MATERIAL, "textures/black", false), nullptr);
	// A material without stages is never drawn, so it is never replaced.
	const axMaterial *blue = declManager->FindMaterial("textures/blue");
	EXPECT_EQ(skin->RemapMaterial(blue), blue);
	EXPECT_EQ(skin->RemapMaterial(nullptr), nullptr);

	EXPECT_EQ(Skin("skins/cut")->GetState(), DS_DEFAULTED);
	EXPECT_TRUE(Warned("Unexpected end of file"));
}

TEST_F(DeclSkin, ASkinNamedAfterAMaterialIsGenerated) {
	files.AddFile("materials/m.mtr", "textures/plain { }\n");
	StartDecls();
	const axDeclSkin *skin = static_cast<const axDeclSkin *>(declManager->FindSkin("textures/plain"));
	EXPECT_EQ(skin->GetState(), DS_PARSED);
	// A generated skin counts as parsed although it has no source text.
	EXPECT_EQ(skin->GetTextLength(), 0);
	// No material has this name either, so the lookup still answers a skin, but a defaulted one.
	EXPECT_EQ(static_cast<const axDeclSkin *>(declManager->FindSkin("nothing"))->GetState(), DS_DEFAULTED);
}

} // namespace
