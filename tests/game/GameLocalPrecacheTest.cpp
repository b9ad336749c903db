// The media a dictionary names, precached, and the listings a build writes.
#include "tests/game/LevelTest.h"

#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "game/GameLocal.h"

namespace {

// The media a dictionary names, asked of the declaration manager with the
// game up and no level: what was asked is what the manager marks referenced.
class GameLocalPrecacheTest : public axLevelTest {
protected:
	void SetUp() override {
		fs.AddFile("def/precache.def", "entityDef crate { \"spawnclass\" \"axStaticEntity\" }\n"
									   "entityDef crate_mp { \"spawnclass\" \"axStaticEntity\" }\n"
									   "entityDef barrel { \"spawnclass\" \"axStaticEntity\" }\n");
		fs.AddFile("sound/precache.sndshd", "hum { sound/ambient/hum.wav }\n");
		axLevelTest::SetUp();
	}
	void TearDown() override {
		cvarSystem->SetCVarBool("com_makingBuild", false);
		gameLocal.isMultiplayer = false;
		axLevelTest::TearDown();
	}
	static void Cache(const std::vector<std::pair<const char *, const char *>> &pairs) {
		axDict dict;
		for (const auto &pair : pairs) {
			dict.Set(pair.first, pair.second);
		}
		game->CacheDictionaryMedia(&dict);
	}
	// Whether a declaration of the kind by the name was asked for.
	static bool Asked(axDeclType type, const char *name) {
		for (int i = 0; i < declManager->GetNumDecls(type); i++) {
			const axDecl *decl = declManager->DeclByIndex(type, i, false);
			if (decl && !axStr::CompareNoCase(decl->GetName(), name)) {
				return decl->EverReferenced();
			}
		}
		return false;
	}
	std::string Listing() {
		const auto found = fs.files.find("makeogg.bat");
		return found == fs.files.end() ? std::string() : found->second.bytes;
	}
};

TEST_F(GameLocalPrecacheTest, EachKeyLoadsItsKindAndOnlyTheFirstTeleporterCounts) {
	Cache({{"teleport", "3"}, {"teleport_b", "4"}, {"smoke", "sparks-big"}, {"smoke_b", "-dashed"},
		{"smoke_c", "plain"}, {"mtr_x", "textures/crate"}, {"inv_icon", "guis/icons/key"}, {"texture", "textures/wall"},
		{"fx_hit", "fx/hit"}, {"skin", "skins/red"}, {"snd_hum", "hum"}, {"snd_empty", ""}, {"def_dropped", "barrel"}});
	struct expected_t {
		axDeclType type;
		const char *name;
		bool asked;
	};
	const expected_t table[] = {
		{DECL_FX, "fx/teleporter3", true},
		{DECL_FX, "fx/teleporter4", false},
		{DECL_PARTICLE, "sparks", true},
		{DECL_PARTICLE, "sparks-big", false},
		{DECL_PARTICLE, "-dashed", true},
		{DECL_PARTICLE, "plain", true},
		{DECL_MATERIAL, "textures/crate", true},
		{DECL_MATERIAL, "guis/icons/key", true},
		{DECL_MATERIAL, "textures/wall", true},
		{DECL_FX, "fx/hit", true},
		{DECL_SKIN, "skins/red", true},
		{DECL_SOUND, "hum", true},
		{DECL_SOUND, "_emptyName", false},
		{DECL_ENTITYDEF, "barrel", true},
	};
	for (const expected_t &e : table) {
		EXPECT_EQ(Asked(e.type, e.name), e.asked) << e.name;
	}
	// An empty first teleporter key names nothing, not even through the
	// keys after it; one that reads as 0 names the plain effect.
	Cache({{"teleport", ""}, {"teleport_b", "5"}});
	EXPECT_FALSE(Asked(DECL_FX, "fx/teleporter"));
	EXPECT_FALSE(Asked(DECL_FX, "fx/teleporter5"));
	Cache({{"teleport", "0"}});
	EXPECT_TRUE(Asked(DECL_FX, "fx/teleporter"));
}

TEST_F(GameLocalPrecacheTest, TheGuisParametersAndTheInventorysAreNoGuisToLoad) {
	cvarSystem->SetCVarInteger("decl_show", 1);
	Cache({{"gui", "guis/a.gui"}, {"gui_parm1", "guis/b.gui"}, {"gui_parm_x", "guis/c.gui"},
		{"gui_noninteractive", "guis/d.gui"}, {"gui_inventory", "guis/e.gui"}, {"gui2", "guis/f.gui"}});
	cvarSystem->SetCVarInteger("decl_show", 0);
	for (const char *name : {"a", "f"}) {
		EXPECT_NE(common->printed.find(std::string("Precaching gui guis/") + name + ".gui\n"), std::string::npos)
			<< common->printed;
	}
	for (const char *name : {"b", "c", "d", "e"}) {
		EXPECT_EQ(common->printed.find(std::string("guis/") + name + ".gui"), std::string::npos) << common->printed;
	}
}

TEST_F(GameLocalPrecacheTest, AMultiplayerGameTakesTheMultiplayerDefinitionInstead) {
	gameLocal.isMultiplayer = true;
	Cache({{"def_box", "crate"}});
	EXPECT_TRUE(Asked(DECL_ENTITYDEF, "crate_mp"));
	EXPECT_FALSE(Asked(DECL_ENTITYDEF, "crate"));
	gameLocal.isMultiplayer = false;
	Cache({{"def_box", "crate"}});
	EXPECT_TRUE(Asked(DECL_ENTITYDEF, "crate"));
}

// Without a build nothing is collected or written; a listing that cannot
// be opened says so and keeps what it would have listed.
TEST_F(GameLocalPrecacheTest, AListingIsABuildsAndOneThatCannotBeWrittenSaysSo) {
	Cache({{"s_shader", "hum"}, {"s_shakes", "1"}});
	game->CacheDictionaryMedia(nullptr);
	EXPECT_EQ(Listing(), "");
	EXPECT_TRUE(fs.writeBasePaths.empty());

	cvarSystem->SetCVarBool("com_makingBuild", true);
	gameLocalObject.shakeSounds.Append(axStr("sound/world/quake.wav"));
	fs.refuseWrites = true;
	common->Clear();
	game->CacheDictionaryMedia(nullptr);
	EXPECT_NE(common->printed.find("Couldn't open makeogg.bat\n"), std::string::npos) << common->printed;
	EXPECT_EQ(gameLocalObject.shakeSounds.Num(), 1);
	gameLocalObject.shakeSounds.Clear();
}

} // namespace
