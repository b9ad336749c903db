// Targets that edit: keys, shader parms, object functions and gifts.
#include <string>

#include "game/GameWorld.h"
#include "game/entities/moveable/Item.h"
#include "tests/game/entities/target/TargetStoryTest.h"

namespace {

// An item that counts what it gives.
class axGivenTestItem : public axItem {
	// The macro pairs with CLASS_DECLARATION below, which registers the class under the name that
	// the "spawnclass" key of test_given uses.
	CLASS_PROTOTYPE(axGivenTestItem);

public:
	bool GiveToPlayer(axPlayer *player) override {
		// Only a gift that comes with a player counts, so a call with null leaves the number as it
		// was even though the method still returns true.
		gifts += player ? 1 : 0;
		return true;
	}
	// Static, because the target spawns the items itself and the test never holds a pointer to
	// one.
	static int gifts;
};

int axGivenTestItem::gifts = 0;

}

CLASS_DECLARATION(axItem, axGivenTestItem)
END_CLASS

namespace {

class TargetEditTest : public axStoryTargetTest {
protected:
	void SetUp() override {
		// Both definitions go in before the base set-up, the order the base class keeps for its
		// own story definitions. Only test_given is an axItem; test_plain spawns an entity that
		// cannot be given.
		decls.AddDeclFile("def/targetedit.def", "entityDef test_given { \"spawnclass\" \"axGivenTestItem\" }\n"
												"entityDef test_plain { \"spawnclass\" \"axTestEntity\" }\n");
		axStoryTargetTest::SetUp();
		// The counter is shared by the whole process, so each test has to start it from zero.
		axGivenTestItem::gifts = 0;
	}
};

TEST_F(TargetEditTest, KeyValuesGoIntoTheSpawnArgumentsAndGuiKeysIntoEveryGui) {
	axTestEntity *victim = SpawnTest("victim");
	axStateGui first, second;
	victim->renderEntity.gui[0] = &first;
	// Slot 1 stays empty on purpose: the second GUI is reached only if the target goes on past a
	// null slot.
	victim->renderEntity.gui[2] = &second;
	// Each value is split at its semicolon into key and value. "health;" gives a key with an empty
	// value, ";ignored" has no key and "nosemicolon" has no separator, so the last two must leave
	// nothing behind.
	axEntity *target = Target("target_setkeyval", {{"target", "victim"}, {"keyval", "gui_parm1;hello"},
		{"keyval_b", "health;"}, {"keyval_c", ";ignored"}, {"keyval_d", "nosemicolon"}});
	gameLocal.time = 480;
	Activate(target);
	EXPECT_STREQ(victim->spawnArgs.GetString("gui_parm1"), "hello");
	ASSERT_NE(victim->spawnArgs.FindKey("health"), nullptr);
	// The default "x" tells an empty value from a missing key: a missing "health" would return
	// "x".
	EXPECT_STREQ(victim->spawnArgs.GetString("health", "x"), "");
	EXPECT_EQ(victim->spawnArgs.FindKey(""), nullptr);
	EXPECT_EQ(victim->spawnArgs.FindKey("nosemicolon"), nullptr);
	for (axStateGui *gui : {&first, &second}) {
		EXPECT_STREQ(gui->State().GetString("gui_parm1"), "hello");
		EXPECT_EQ(gui->State().FindKey("health"), nullptr) << "no gui_ key, no GUI";
		ASSERT_FALSE(gui->events.empty());
		// The GUI is told of the change with the game time set above, 480.
		EXPECT_EQ(gui->events[0], "changed 480");
	}
	// The GUIs live on this function's stack while the victim lives on until tear-down, so its
	// pointers to them are cleared first.
	victim->renderEntity.gui[0] = victim->renderEntity.gui[2] = nullptr;
}

// With "toggle" set, an activation writes the present value to the parm and then stores the
// opposite in the target's own key for the next time. Given "1", the parm becomes 1, the key turns
// into "0.000000", and the second activation writes 0. A value such as 0.5 is neither end, so it
// is written twice and its key keeps the original text.
TEST_F(TargetEditTest, AToggledShaderParmFlipsBetweenZeroAndOneOnly) {
	const struct {
		const char *given;
		float first, second;
		const char *keyAfterFirst;
	} cases[] = {{"1", 1.0f, 0.0f, "0.000000"}, {"0", 0.0f, 1.0f, "1.000000"}, {"0.5", 0.5f, 0.5f, "0.5"}};
	for (const auto &c : cases) {
		axTestEntity *victim = SpawnTest("victim");
		axEntity *target =
			Target("target_setshaderparm", {{"target", "victim"}, {"shaderParm3", c.given}, {"toggle", "1"}});
		Activate(target);
		EXPECT_FLOAT_EQ(victim->renderEntity.shaderParms[3], c.first) << c.given;
		EXPECT_STREQ(target->spawnArgs.GetString("shaderParm3"), c.keyAfterFirst) << c.given;
		Activate(target);
		EXPECT_FLOAT_EQ(victim->renderEntity.shaderParms[3], c.second) << c.given;
		EXPECT_FLOAT_EQ(victim->renderEntity.shaderParms[4], 0.0f) << "untouched";
		// Every round reuses the names "victim" and "tgt", so the old pair must be gone before the
		// next is spawned.
		DeleteEntities();
	}
}

TEST_F(TargetEditTest, AnObjectFunctionTheScriptLacksIsAGameErrorNamingAllThree) {
	Compile("object test_obj { void hit(); };\nvoid test_obj::hit() { }\n");
	SpawnTest("plain");
	axTestEntity *victim = SpawnTest("victim", {{"scriptobject", "test_obj"}});
	ASSERT_TRUE(victim->scriptObject.HasObject());
	// The entity without a script object is the first target, so the call on "victim" is reached
	// only if the loop skips it and goes on.
	axEntity *good = Spawn<axEntity>("target_callobjectfunction", "good", {{"target", "plain"}, {"target2", "victim"}, {"call", "hit"}});
	EXPECT_EQ(GameError([&] { Activate(good); }), "") << "the plain entity is skipped, the object's function runs";
	// Spawned under a name of its own, because the message has to name the caller beside the
	// function and the entity.
	axEntity *bad = Spawn<axEntity>("target_callobjectfunction", "bad", {{"target", "victim"}, {"call", "miss"}});
	EXPECT_EQ(GameError([&] { Activate(bad); }),
		"Function 'miss' not found on entity 'victim' for function call from 'bad'");
}

TEST_F(TargetEditTest, GiveSpawnsNumberedItemsAndHandsThemToTheLocalPlayer) {
	// Three cases in one target: a real item, a definition that does not exist, and an entity that
	// is no item.
	axEntity *target = Target("target_give", {{"item", "test_given"}, {"item2", "no_such_def"}, {"item3", "test_plain"}});
	Activate(target);
	EXPECT_EQ(axGivenTestItem::gifts, 0) << "no local player, nothing";
	LocalPlayer();
	Activate(target);
	EXPECT_EQ(axGivenTestItem::gifts, 1);
	// The counter runs on across targets: the two definitions found come one after the other.
	int first = -1;
	// The number of the first item depends on what was given earlier in the process, so it is
	// searched for. The bound ends the loop when there is none, and the assertion below then sees
	// -1.
	for (int i = 0; i < 1000 && first < 0; i++) {
		if (gameLocal.FindEntity(axStr::FormatRotating("givenitem_%i", i))) {
			first = i;
		}
	}
	ASSERT_GE(first, 0);
	EXPECT_NE(gameLocal.FindEntity(axStr::FormatRotating("givenitem_%i", first + 1)), nullptr)
		<< "the plain entity stays in the world";

	axEntity *development = Spawn<axEntity>("target_give", "dev", {{"item", "test_given"}, {"development", "1"}});
	// The "development" key ties the gift to the developer variable: the count stays at 1 while it
	// is off and goes to 2 once it is on.
	developer.SetBool(false);
	Activate(development);
	EXPECT_EQ(axGivenTestItem::gifts, 1);
	developer.SetBool(true);
	Activate(development);
	EXPECT_EQ(axGivenTestItem::gifts, 2);
	// The variable outlives the test, so it is switched off again.
	developer.SetBool(false);
}

}
