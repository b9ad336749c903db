#include <gtest/gtest.h>

#include "framework/DeclManager.h"
#include "game/GameEdit.h"
#include "game/GameLocal.h"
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

} // namespace
