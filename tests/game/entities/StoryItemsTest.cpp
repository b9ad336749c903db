// Objectives, item removers and PDA and video items.
#include "tests/game/entities/player/PlayerStoryTest.h"

#include "framework/CVarSystem.h"
#include "game/GameWorld.h"
#include "game/entities/StoryItems.h"

namespace {

class StoryItemsTest : public axPlayerStoryTest {
protected:
	// Game frames until the game time has passed the milliseconds more.
	void FramesFor(int msec) {
		// The end is fixed before the first frame. Time moves in whole frames, so the loop may run
		// past it by part of a frame.
		const int until = gameLocal.time + msec;
		while (gameLocal.time < until) {
			Frames(1);
		}
	}
	// Sets the physics origin directly, so the player gets there without walking frames.
	void Teleport(const axVec3 &origin) { player->GetPhysics()->SetOrigin(origin); }
};

TEST_F(StoryItemsTest, AnObjectiveShowsUntilThePlayerWalksAwayAndEnablesTheFirstCompletion) {
	// Completions are tied to an objective by title. The first below differs from it in case and
	// the second matches exactly, so enabling only the first shows that case is ignored and that
	// the search ends at the first match.
	axEntity *objective = SpawnStory("story_objective", "obj",
		{{"inv_objective", "1"}, {"objectivetitle", "Find the PDA"}, {"objectivetext", "On the ledge"},
			{"screenshot", "guard.jpg"}});
	axEntity *first =
		SpawnStory("story_objectivecomplete", "done1", {{"inv_objective", "1"}, {"objectivetitle", "find the pda"}});
	axEntity *second =
		SpawnStory("story_objectivecomplete", "done2", {{"inv_objective", "1"}, {"objectivetitle", "Find the PDA"}});
	EXPECT_TRUE(objective->IsHidden());
	// Spawning leaves a completion disabled; it stays at "0" until an objective with its title is
	// activated.
	EXPECT_EQ(first->spawnArgs.GetString("objEnabled"), axStr("0"));
	// Completing before the objective came does nothing.
	first->ProcessEvent(&EV_Activate, player);
	EXPECT_EQ(Count(hud, "newObjectiveComplete"), 0);

	objective->ProcessEvent(&EV_Activate, player);
	EXPECT_EQ(Key(hud, "objective"), "1");
	EXPECT_EQ(Key(hud, "objectivetitle"), "Find the PDA");
	// The key said "guard.jpg": the map's folder is put in front and the extension becomes tga.
	// The inventory keeps the same path as the HUD.
	EXPECT_EQ(Key(hud, "screenshot"), "maps/test/guard.tga");
	ASSERT_EQ(player->inventory.objectives.Num(), 1);
	EXPECT_EQ(player->inventory.objectives[0].screenshot, "maps/test/guard.tga");
	EXPECT_EQ(first->spawnArgs.GetString("objEnabled"), axStr("1"));
	EXPECT_EQ(second->spawnArgs.GetString("objEnabled"), axStr("0"));
	// Standing still keeps the notice up.
	FramesFor(4000);
	EXPECT_EQ(Count(hud, "closeObjective"), 0);
	EXPECT_EQ(gameLocal.FindEntity("obj"), objective);
	// The notice closes on distance and not on time: 4000 ms on the spot left it open, while 80
	// units away it closes within the next 200 ms.
	Teleport(player->GetPhysics()->GetOrigin() + axVec3(0.0f, 80.0f, 0.0f));
	FramesFor(200);
	EXPECT_EQ(Count(hud, "closeObjective"), 1);
	EXPECT_FALSE(player->objectiveUp);
	// The objective entity is gone once its notice closes, but its inventory entry stays until the
	// completion below removes it.
	EXPECT_EQ(gameLocal.FindEntity("obj"), nullptr);

	first->ProcessEvent(&EV_Activate, player);
	EXPECT_EQ(Key(hud, "objective"), "2");
	EXPECT_EQ(player->inventory.objectives.Num(), 0);
	// The event count is 2 after this single completion, so it doesn't equal the number of
	// objectives completed.
	EXPECT_EQ(Count(hud, "newObjectiveComplete"), 2);
}

TEST_F(StoryItemsTest, WithoutARendererTheObjectivesPictureIsSkippedWithALine) {
	SpawnStory("func_cameraview", "cam", {{"origin", "-200 0 64"}});
	// Only this objective names a camera, so only it would take a picture. The one below has just
	// a screenshot name and must print nothing, which the exact comparison at the end checks.
	SpawnStory("story_objective", "shot", {{"camShot", "cam"}, {"screenshot", "door"}});
	SpawnStory("story_objective", "plain", {{"screenshot", "door"}});
	// Set before any frame runs, because the picture is attempted during the frames and not at the
	// spawn.
	cvarSystem->SetCVarBool("com_skipRenderer", true);
	common->printed.clear();
	FramesFor(300);
	// Put back before the check, since the cvar is shared with whatever runs afterwards.
	cvarSystem->SetCVarBool("com_skipRenderer", false);
	EXPECT_EQ(common->printed, "objective 'shot': no renderer, no screenshot\n");
}

TEST_F(StoryItemsTest, AnItemRemoverTakesTheNamedItemFromAPlayerOnly) {
	axDict key;
	key.Set("inv_name", "Blue Key");
	player->GiveInventoryItem(&key);
	// The name differs in case from the "Blue Key" the player holds, and must still match.
	axEntity *remover = SpawnStory("story_remover", "remover", {{"remove", "blue key"}});
	axEntity *other = SpawnStory("story_entity", "other");
	// Neither another entity nor a missing activator may cost the player the key; the last
	// activation, by the player, shows that the remover itself works.
	remover->ProcessEvent(&EV_Activate, other);
	remover->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_NE(player->FindInventoryItem("Blue Key"), nullptr);
	remover->ProcessEvent(&EV_Activate, player);
	EXPECT_EQ(player->FindInventoryItem("Blue Key"), nullptr);
}

TEST_F(StoryItemsTest, PdaAndVideoItemsArePickedUpWithOrWithoutTheirNames) {
	// Of each kind, one item lacks its naming key and one has it. They are picked up in this
	// order, which the inventory positions below depend on.
	axEntity *plain = SpawnStory("story_pda", "plain", {{"inv_name", "PDA"}});
	axEntity *guard = SpawnStory("story_pda", "guard", {{"inv_name", "Guard PDA"}, {"pda_name", "pda_b"}});
	axEntity *blank = SpawnStory("story_videocd", "blank", {{"inv_name", "Blank disc"}});
	axEntity *disc = SpawnStory("story_videocd", "disc", {{"inv_name", "Disc"}, {"video", "vid_c"}});
	for (axEntity *item : {plain, guard, blank, disc}) {
		EXPECT_TRUE(static_cast<axItem *>(item)->Pickup(player)) << item->GetName();
		EXPECT_TRUE(item->IsHidden());
	}
	EXPECT_EQ(player->inventory.itemsPickedUp, 4);
	// Both PDAs get an entry. The one without "pda_name" goes in as "personal" and comes first.
	ASSERT_EQ(player->inventory.pdas.Num(), 2);
	EXPECT_EQ(player->inventory.pdas[0], "personal");
	EXPECT_EQ(player->inventory.pdaSecurity.Num(), 2);
	// The disc without a "video" key takes a place too, which is why "vid_c" is at index 1.
	EXPECT_EQ(player->inventory.videos.Num(), 2);
	EXPECT_EQ(player->inventory.videos[1], "vid_c");
	EXPECT_EQ(Count(hud, "pdaPickup"), 2);
}

}
