#include <gtest/gtest.h>

#include <cstring>

#include "framework/DeclManager.h"
#include "game/GameEdit.h"
#include "game/GameLocal.h"
#include "lib/text/Lexer.h"
#include "renderer/Material.h"
#include "renderer/RenderWorld.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

TEST(GameEdit, FindEntityDefDictTriesTheNetworkDefinitionFirstInANetworkGame) {
	axCommonRecording common;
	axMemoryFileSystem files;
	files.AddFile("def/aas.def", "entityDef aas_types { \"type1\" \"aas48\" }\n"
								 "entityDef aas_types_mp { \"type1\" \"aas96\" }\n"
								 "entityDef aas48 { \"mins\" \"-16 -16 0\" }\n");
	declManager->Init();
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	struct lookup_t {
		bool multiplayer;
		const char *name;
		const char *type1;
	};
	const lookup_t lookups[] = {
		{false, "aas_types", "aas48"},
		{true, "aas_types", "aas96"},
		{true, "aas48", nullptr},
		{false, "aas_types_mp", "aas96"},
	};
	for (const lookup_t &l : lookups) {
		gameLocal.isMultiplayer = l.multiplayer;
		const axDict *dict = gameEdit->FindEntityDefDict(l.name, false);
		ASSERT_NE(dict, nullptr) << l.name;
		if (l.type1) {
			EXPECT_STREQ(dict->GetString("type1"), l.type1) << l.name;
		} else {
			EXPECT_STREQ(dict->GetString("mins"), "-16 -16 0");
		}
	}
	gameLocal.isMultiplayer = false;
	EXPECT_EQ(gameEdit->FindEntityDefDict("aas_none", false), nullptr);
	const axDict *made = gameEdit->FindEntityDefDict("aas_none", true);
	ASSERT_NE(made, nullptr);
	EXPECT_STREQ(made->GetString("DEFAULTED"), "1");
	declManager->Shutdown();
}

TEST(GameEdit, LightsFromSpawnArguments) {
	axCommonRecording common;
	axMemoryFileSystem files;
	files.AddFile("materials/lights.mtr", "lights/squarelight1 { }\nlights/other { }\n");
	declManager->Init();
	gameLocal.time = 2500;
	struct light_t {
		const char *keys;
		axVec3 radius;
		axMat3 axis;
		const char *material;
	} lights[] = {
		{"", axVec3(300, 300, 300), axMat3::identity, "lights/squarelight1"},
		{"light \"200\"", axVec3(200, 200, 200), axMat3::identity, "lights/squarelight1"},
		{"angle \"-90\" texture \"lights/other\"", axVec3(300, 300, 300), axMat3(0, -1, 0, 1, 0, 0, 0, 0, 1), "lights/other"},
		{"angle \"720\" light_radius \"1 2 3\" light \"7\"", axVec3(1, 2, 3), axMat3::identity, "lights/squarelight1"},
		{"rotation \"0 0 0 0 0 0 0 0 0\"", axVec3(300, 300, 300), axMat3(0, 0, -1, 0, 0, -1, 0, 0, -1),
			"lights/squarelight1"},
		{"texture \"lights/none\"", axVec3(300, 300, 300), axMat3::identity, nullptr},
	};
	for (const light_t &l : lights) {
		axDict args;
		axLexer src(l.keys, static_cast<int>(strlen(l.keys)), "keys");
		axToken key, value;
		while (src.ReadToken(&key) && src.ReadToken(&value)) {
			args.Set(key.Text(), value.Text());
		}
		renderLight_t light;
		gameEdit->ParseSpawnArgsToRenderLight(&args, &light);
		EXPECT_TRUE(light.pointLight) << l.keys;
		EXPECT_EQ(light.lightRadius, l.radius) << l.keys;
		EXPECT_EQ(light.axis, l.axis) << l.keys;
		EXPECT_EQ(light.origin, axVec3::origin);
		EXPECT_EQ(light.shaderParms[0] + light.shaderParms[1] + light.shaderParms[2] + light.shaderParms[3], 4.0f);
		EXPECT_FLOAT_EQ(light.shaderParms[4], -2.5f);
		EXPECT_STREQ(light.shader ? light.shader->GetName() : nullptr, l.material) << l.keys;
	}

	// A projected light needs all three target vectors; its end is its target when it has none.
	axDict projected;
	projected.Set("light_target", "0 0 -100");
	projected.Set("light_up", "0 50 0");
	projected.Set("light_right", "50 0 0");
	projected.Set("shaderParm4", "3");
	renderLight_t light;
	gameEdit->ParseSpawnArgsToRenderLight(&projected, &light);
	EXPECT_FALSE(light.pointLight);
	EXPECT_EQ(light.end, axVec3(0, 0, -100));
	EXPECT_EQ(light.lightRadius, axVec3::origin);
	EXPECT_EQ(light.shaderParms[4], 3.0f);
	projected.Delete("light_right");
	projected.Set("origin", "1 2 3");
	common->Clear();
	gameEdit->ParseSpawnArgsToRenderLight(&projected, &light);
	EXPECT_EQ(common->printed, "Light at (1.000000,2.000000,3.000000) has bad target info\n");
	EXPECT_EQ(light.shader, nullptr);
	EXPECT_EQ(light.axis, axMat3(0, 0, 0, 0, 0, 0, 0, 0, 0));
	EXPECT_EQ(light.shaderParms[0], 0.0f);
	gameLocal.time = 0;
	declManager->Shutdown();
}

} // namespace
