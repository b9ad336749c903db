// The editing interface as an editor drives it over a running level: the
// selection, the entities' keys and places, the local player, and the
// level source it edits and writes.

#include "tests/game/PropsLevelTest.h"

#include <string>

#include "framework/services/GameEdit.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "lib/core/Dict.h"
#include "lib/math/Angles.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"

namespace {

// Drives gameEdit over a small level and checks two sides of it: the entities of the running game,
// and the level source that is edited and saved. Start writes four entities and starts the level,
// so a test calls it before it looks anything up. The first test leaves it out on purpose, and so
// runs with no level source and no player. Positions, names and sound groups given in Start return
// as expected values in the later tests, so a change there must be carried through to them.
class GameEditLevelTest : public axPropsLevelTest {
protected:
	// The crates' numbers leave crate_2 as the next free name. The sound group is spelled "wood"
	// on a crate and "Wood" on a speaker, which lets the lookups below test letter case and class
	// together, while buzz has no group at all.
	void Start() {
		WriteLevel({{"moveable_crate", "crate_0", "-100 -150 16", "0"},
			{"moveable_crate", "crate_1", "-100 -50 16", "0", {{"soundgroup", "wood"}}},
			{"speaker", "hum", "0 0 40", "0", {{"soundgroup", "Wood"}}},
			{"speaker", "buzz", "0 64 40", "0"}});
		StartLevel();
	}
	static axDict Pairs(std::initializer_list<std::pair<const char *, const char *>> pairs) {
		axDict d;
		for (const auto &p : pairs) {
			d.Set(p.first, p.second);
		}
		return d;
	}
};

// Every entity operation ignores a null entity, and without a level source
// every level operation does nothing and finds nothing.
TEST_F(GameEditLevelTest, NullEntitiesAndAMissingLevelSourceChangeNothing) {
	const axDict changes = Pairs({{"a", "b"}});
	// A value other than zero and identity would show a getter that writes its output for a null
	// entity: the 7s must still be there afterwards.
	axVec3 v(7, 7, 7);
	axMat3 m = axMat3::identity;
	gameEdit->EntityGetOrigin(nullptr, v);
	gameEdit->EntityGetAxis(nullptr, m);
	EXPECT_EQ(v, axVec3(7, 7, 7));
	gameEdit->EntitySetOrigin(nullptr, v);
	gameEdit->EntitySetAxis(nullptr, m);
	gameEdit->EntityTranslate(nullptr, v);
	EXPECT_EQ(gameEdit->EntityGetSpawnArgs(nullptr), nullptr);
	gameEdit->EntityUpdateChangeableSpawnArgs(nullptr, &changes);
	gameEdit->EntityChangeSpawnArgs(nullptr, &changes);
	gameEdit->EntityUpdateVisuals(nullptr);
	gameEdit->EntitySetModel(nullptr, "models/test/box.obj");
	gameEdit->EntityStopSound(nullptr);
	gameEdit->EntityDelete(nullptr);
	gameEdit->EntitySetColor(nullptr, v);
	gameEdit->AddSelectedEntity(nullptr);
	EXPECT_EQ(gameEdit->FindEntity(nullptr), nullptr);

	EXPECT_FALSE(gameEdit->PlayerIsValid());
	// v still holds the 7s here, so the zeros prove that the player getter writes its output even
	// without a player, unlike the entity getters above.
	gameEdit->PlayerGetOrigin(v);
	EXPECT_EQ(v, axVec3(0, 0, 0)) << "zeros without a player";

	const char *list[4] = {};
	EXPECT_EQ(gameEdit->MapGetEntityDict("crate_0"), nullptr);
	EXPECT_EQ(gameEdit->MapGetUniqueMatchingKeyVals("classname", list, 4), 0);
	EXPECT_EQ(gameEdit->MapGetEntitiesMatchingClassWithString("speaker", nullptr, list, 4), 0);
	gameEdit->MapSetEntityKeyVal("crate_0", "a", "b");
	gameEdit->MapAddEntity(&changes);
	gameEdit->MapRemoveEntity("crate_0");
	gameEdit->MapEntityTranslate("crate_0", v);
	gameEdit->MapSave("maps/none");
	// A save without a level source must not leave even an empty file behind; -1 tells that there
	// is none.
	EXPECT_EQ(fs.ReadFile("maps/none.map", nullptr), -1);
}

TEST_F(GameEditLevelTest, AnEditorSelectsMovesAndReKeysEntities) {
	Start();
	// The player getters below need a spawned player; starting the level alone is not relied on
	// for one.
	game->SpawnPlayer(0);
	ASSERT_TRUE(gameEdit->PlayerIsValid());
	axAngles angles;
	gameEdit->PlayerGetViewAngles(angles);
	axVec3 eye;
	gameEdit->PlayerGetEyePosition(eye);
	EXPECT_EQ(eye, gameLocal.GetLocalPlayer()->GetEyePosition());

	axEntity *crate = gameEdit->FindEntity("crate_0");
	ASSERT_NE(crate, nullptr);
	EXPECT_STREQ(gameEdit->GetUniqueEntityName("crate"), "crate_2") << "_0 and _1 are taken";
	EXPECT_STREQ(gameEdit->GetUniqueEntityName("lamp"), "lamp_0");

	gameEdit->AddSelectedEntity(crate);
	gameEdit->AddSelectedEntity(crate);
	axEntity *selected[4] = {};
	EXPECT_EQ(gameEdit->GetSelectedEntities(selected, 4), 1) << "once";
	EXPECT_EQ(selected[0], crate);
	gameEdit->AddSelectedEntity(gameEdit->FindEntity("crate_1"));
	// Two entities are selected by now, so the result of 1 comes from the capacity passed in, not
	// from the selection or the array's four slots.
	EXPECT_EQ(gameEdit->GetSelectedEntities(selected, 1), 1) << "at most the capacity";
	EXPECT_EQ(gameEdit->GetSelectedEntities(selected, 0), 0);
	gameEdit->ClearEntitySelection();
	EXPECT_EQ(gameEdit->GetSelectedEntities(selected, 4), 0);

	gameEdit->EntitySetOrigin(crate, axVec3(-50, -150, 16));
	axVec3 origin;
	gameEdit->EntityGetOrigin(crate, origin);
	EXPECT_EQ(origin, axVec3(-50, -150, 16));
	// A translation adds to the present place: y goes from -150 to -140, x and z stay.
	gameEdit->EntityTranslate(crate, axVec3(0, 10, 0));
	gameEdit->EntityGetOrigin(crate, origin);
	EXPECT_EQ(origin, axVec3(-50, -140, 16));

	const axDict changes = Pairs({{"density", ""}, {"friction", " "}, {"mark", "1"}});
	gameEdit->EntityChangeSpawnArgs(crate, &changes);
	// The pointer is fetched once and read again after EntitySetModel, so the test also relies on
	// it showing later changes to the entity's arguments.
	const axDict *args = gameEdit->EntityGetSpawnArgs(crate);
	EXPECT_EQ(args->FindKey("density"), nullptr) << "an empty value deletes";
	EXPECT_STREQ(args->GetString("friction"), " ") << "a blank sets";
	EXPECT_STREQ(args->GetString("mark"), "1");
	gameEdit->EntitySetModel(crate, "models/props/crate.obj");
	EXPECT_STREQ(args->GetString("model"), "models/props/crate.obj");

	axEntity *made = nullptr;
	// The definition carries the very name that GetUniqueEntityName offered above. Once it is
	// spawned that name is taken, and the next free one becomes crate_3.
	const axDict def = Pairs({{"classname", "moveable_crate"}, {"name", "crate_2"}, {"origin", "0 -150 16"}});
	ASSERT_TRUE(gameEdit->SpawnEntityDef(&def, &made));
	EXPECT_EQ(gameEdit->FindEntity("crate_2"), made);
	EXPECT_STREQ(gameEdit->GetUniqueEntityName("crate"), "crate_3");
	// From here on made points to a deleted entity, so only the name is used to look for it.
	gameEdit->EntityDelete(made);
	EXPECT_EQ(gameEdit->FindEntity("crate_2"), nullptr);
	EXPECT_NE(gameEdit->FindEntityDefDict("moveable_crate", false), nullptr);
}

// The level source is edited as it was read and written back where asked:
// the written file parses into what was edited, entities in order.
TEST_F(GameEditLevelTest, TheLevelSourceIsEditedAndWritten) {
	Start();
	const axDict *crate = gameEdit->MapGetEntityDict("CRATE_0");
	ASSERT_NE(crate, nullptr) << "names match in any case";
	EXPECT_STREQ(crate->GetString("classname"), "moveable_crate");
	EXPECT_EQ(gameEdit->MapGetEntityDict(""), nullptr);
	EXPECT_EQ(gameEdit->MapGetEntityDict(nullptr), nullptr);
	EXPECT_EQ(gameEdit->MapGetEntityDict("nobody"), nullptr);

	const char *names[8] = {};
	// An empty sound group filters nothing: both speakers are found, also buzz, which has no such
	// key, in the order the level lists them.
	EXPECT_EQ(gameEdit->MapGetEntitiesMatchingClassWithString("SPEAKER", "", names, 8), 2);
	EXPECT_STREQ(names[0], "hum");
	EXPECT_STREQ(names[1], "buzz");
	// hum's "Wood" matches in any case, while crate_1 has the exact spelling but the wrong class.
	EXPECT_EQ(gameEdit->MapGetEntitiesMatchingClassWithString("speaker", "wood", names, 8), 1) << "by sound group";
	EXPECT_STREQ(names[0], "hum");
	EXPECT_EQ(gameEdit->MapGetEntitiesMatchingClassWithString("speaker", nullptr, names, 0), 0);
	// The two values are crate_1's "wood" and hum's "Wood".
	EXPECT_EQ(gameEdit->MapGetUniqueMatchingKeyVals("soundgroup", names, 8), 2) << "repeats are listed";
	EXPECT_EQ(gameEdit->MapGetUniqueMatchingKeyVals("soundgroup", names, 1), 1);

	// Setting the origin to zero first makes the translation's result plain: 0 + 1.25, written
	// without trailing zeros.
	gameEdit->MapSetEntityKeyVal("crate_0", "origin", "0 0 0");
	gameEdit->MapEntityTranslate("crate_0", axVec3(1.25f, 0, 0));
	EXPECT_STREQ(gameEdit->MapGetEntityDict("crate_0")->GetString("origin"), "1.25 0 0");
	gameEdit->MapEntityTranslate("buzz", axVec3(0, 0.5f, 0));
	EXPECT_STREQ(gameEdit->MapGetEntityDict("buzz")->GetString("origin"), "0 64.5 40");
	// An empty or null name must match no entity. crate_0's origin is read again from the written
	// file at the end.
	gameEdit->MapSetEntityKeyVal("", "origin", "9 9 9");
	gameEdit->MapSetEntityKeyVal(nullptr, "origin", "9 9 9");

	// The value "a word" holds a space, so it also tests that the written file keeps such a value
	// in one piece.
	const axDict copied = Pairs({{"note", "a word"}, {"s_volume", "2"}});
	gameEdit->MapCopyDictToEntity("hum", &copied);
	const axDict added = Pairs({{"classname", "light"}, {"name", "lamp"}, {"origin", "10 20 30"}});
	gameEdit->MapAddEntity(&added);
	gameEdit->MapRemoveEntity("crate_1");
	gameEdit->MapRemoveEntity("nobody");
	// The path is given without its extension; the file read back is maps/edited.map.
	gameEdit->MapSave("maps/edited");

	axMapFile written;
	ASSERT_TRUE(written.Parse("maps/edited.map"));
	const axMapFile *source = gameLocal.GetLevelMap();
	ASSERT_EQ(written.GetNumEntities(), source->GetNumEntities());
	for (int i = 0; i < written.GetNumEntities(); i++) {
		const axDict &a = written.GetEntity(i)->epairs;
		const axDict &b = source->GetEntity(i)->epairs;
		// A differing count stops the test here, before the loop could index past the end of the
		// shorter dictionary.
		ASSERT_EQ(a.GetNumKeyVals(), b.GetNumKeyVals()) << i;
		for (int k = 0; k < a.GetNumKeyVals(); k++) {
			EXPECT_EQ(a.GetKeyVal(k)->GetKey(), b.GetKeyVal(k)->GetKey()) << i;
			EXPECT_EQ(a.GetKeyVal(k)->GetValue(), b.GetKeyVal(k)->GetValue()) << i;
		}
	}
	// The comparison above would also pass if an edit had never reached the source, so these lines
	// look for the edits themselves: one removed, one appended at the end, one moved.
	EXPECT_EQ(written.FindEntity("crate_1"), nullptr);
	EXPECT_STREQ(written.GetEntity(written.GetNumEntities() - 1)->epairs.GetString("name"), "lamp");
	EXPECT_STREQ(written.FindEntity("crate_0")->epairs.GetString("origin"), "1.25 0 0");
}

}  // namespace
