// The player's PDAs: lists, selections, emails, videos and objectives.
#include "tests/game/entities/player/PlayerStoryTest.h"

#include "framework/decl/DeclPDA.h"
#include "game/GameWorld.h"
#include "framework/services/UserInterface.h"

namespace {

using PlayerPdaTest = axPlayerStoryTest;

// Row 0 is the first pickup and the rest run backwards, so with three PDAs row r above 0 shows
// entry 3 - r: row 1 is B and row 2 is A.
TEST_F(PlayerPdaTest, ThePersonalPdaListsFirstAndTheOthersNewestFirst) {
	for (const char *name : {"", "pda_a", "pda_b"}) {
		player->GivePDA(name, nullptr);
	}
	// The first pickup opened the screen; a look at A, then B.
	ASSERT_TRUE(player->pdaOpen);
	// Each update shows the row that is selected when it runs, so both the row and the call are
	// needed for a PDA to count as viewed.
	pda.SetStateInt("listPDA_sel_0", 2);
	player->UpdatePdaInfo(true);
	pda.SetStateInt("listPDA_sel_0", 1);
	player->UpdatePdaInfo(true);
	// Viewed when the screen first opened.
	EXPECT_EQ(Key(pda, "listPDA_item_0"), "^8Mine");
	// The ^8 prefix marks a viewed PDA. Beta was shown by the last update and is still plain,
	// while Alpha, shown one update earlier, has the mark: a row's mark appears with the update
	// after its viewing.
	EXPECT_EQ(Key(pda, "listPDA_item_1"), "Beta");
	EXPECT_EQ(Key(pda, "listPDA_item_2"), "^8Alpha");
	EXPECT_EQ(Key(pda, "pda_name"), "B. Beta");
	EXPECT_EQ(Key(pda, "pda_location"), "Lab");
	EXPECT_EQ(Key(pda, "pda_personal"), "0");
	EXPECT_EQ(pda.state.GetInt("audioLogCount"), 2);
	EXPECT_EQ(Key(pda, "listPDAAudio_item_1"), "Log B2");
	// The test picks no audio row, so the title and the wave in pdaAudio are those of B's first
	// log.
	EXPECT_EQ(Key(pda, "PDAAudioTitle"), "Log B1");
	EXPECT_EQ(player->pdaAudio, "log_b1_wave");
	// The personal PDA shows the video discs, which B brought.
	pda.SetStateInt("listPDA_sel_0", 0);
	player->UpdatePdaInfo(true);
	EXPECT_EQ(Key(pda, "pda_personal"), "1");
	EXPECT_EQ(Key(pda, "listPDAVideo_item_0"), "Report");
	EXPECT_EQ(player->pdaVideo, "video/report");
	EXPECT_EQ(player->pdaVideoWave, "video_report_wave");
	// While the personal PDA is shown the others' clearance stands for it.
	EXPECT_EQ(Key(pda, "PDASecurityClearance"), "red");
	EXPECT_EQ(player->inventory.pdas.Num(), 3);
	EXPECT_EQ(Count(hud, "videoPickup"), 1);
}

// A row past the end or below zero must leave the default picture or empty text and must not mark
// a PDA as viewed. pdasViewed is a bit mask, so the value 1 means that only entry 0 was viewed.
TEST_F(PlayerPdaTest, SelectionsOutsideTheListsSelectNothing) {
	player->GivePDA("", nullptr);
	player->GivePDA("pda_b", nullptr);
	player->GiveVideo("vid_c", nullptr);
	// Rows from a GUI or a save can hold any number; the row just past the
	// list once showed the first PDA.
	EXPECT_EQ(player->inventory.pdasViewed[0], 1) << "the first opening viewed the personal PDA";
	// Keys left from the first opening would hide a failure, so the state is emptied before the
	// bad row is tried. With two PDAs, counting backwards gives row 2 the entry 2 - 2 = 0, which
	// is why this row needs its own bounds check.
	pda.state.Clear();
	pda.SetStateInt("listPDA_sel_0", 2);
	player->UpdatePdaInfo(false);
	EXPECT_EQ(Key(pda, "pda_name"), "");
	EXPECT_EQ(Key(pda, "listPDA_item_1"), "Beta");
	EXPECT_EQ(player->inventory.pdasViewed[0], 1);
	pda.SetStateInt("listPDA_sel_0", 0);
	// The player holds two discs, B's and vid_c, so video row 1 is the last good one and row 2 the
	// first past the end. The first PDA has a single e-mail, which makes row 1 already too far
	// there.
	const struct {
		const char *list;
		int row;
		const char *key;
		const char *shown;
	} cases[] = {{"listPDAVideo_sel_0", 2, "PDAVideoVid", "sound/vo/video/welcome.tga"},
		{"listPDAVideo_sel_0", -5, "PDAVideoVid", "sound/vo/video/welcome.tga"},
		{"listPDAVideo_sel_0", 1, "PDAVideoVid", "video/second"},
		{"listPDAEmail_sel_0", 1, "PDAEmailTitle", ""}, {"listPDAEmail_sel_0", 99999, "PDAEmailTitle", ""},
		{"listPDAEmail_sel_0", 0, "PDAEmailTitle", "Orders"}};
	// Both lists go back to row 0 before each case; otherwise a video row from an earlier case
	// would still be selected while the e-mail rows are tried.
	for (const auto &c : cases) {
		pda.SetStateInt("listPDAVideo_sel_0", 0);
		pda.SetStateInt("listPDAEmail_sel_0", 0);
		pda.SetStateInt(c.list, c.row);
		player->UpdatePdaInfo(false);
		EXPECT_EQ(Key(pda, c.key), c.shown) << c.list << " " << c.row;
	}
	// Row 1 is Beta with two logs, so audio row 2 is one past the end. The wave must end up empty
	// too, or a sound could be started for a log that is not shown.
	pda.SetStateInt("listPDA_sel_0", 1);
	pda.SetStateInt("listPDAAudio_sel_0", 2);
	player->UpdatePdaInfo(false);
	EXPECT_EQ(Key(pda, "PDAAudioIcon"), "sound/vo/video/welcome.tga");
	EXPECT_EQ(player->pdaAudio, "");
}

// The frame number decides this: at frame 10 a pickup fills the inventory but neither opens the
// screen nor posts HUD events. The repeated gift must add neither a second PDA nor a second copy
// of its video.
TEST_F(PlayerPdaTest, APickupWhileTheLevelLoadsIsCollectedSilently) {
	gameLocal.framenum = 10;
	player->GivePDA("pda_b", nullptr);
	player->GivePDA("pda_b", nullptr);
	EXPECT_EQ(player->inventory.pdas.Num(), 1);
	EXPECT_EQ(player->inventory.videos.Num(), 1);
	EXPECT_FALSE(player->pdaOpen);
	EXPECT_TRUE(hud.events.empty());
}

// With no PDA to hold it, the e-mail waits in the inventory and is added when the first PDA
// arrives. It follows that PDA's own message, hence the count of 2 and the index 1.
TEST_F(PlayerPdaTest, AnEmailBeforeAnyPdaReachesTheFirstPda) {
	player->GiveEmail("mail_b");
	EXPECT_EQ(Count(hud, "emailPickup"), 1);
	player->GivePDA("", nullptr);
	const axDeclPDA *personal = player->GetPda();
	ASSERT_NE(personal, nullptr);
	ASSERT_EQ(personal->EmailCount(), 2);
	EXPECT_EQ(personal->EmailAt(1)->subject, "Samples");
	// A list row is one string with tabs between its columns; the subject is the middle one.
	EXPECT_EQ(Key(pda, "listPDAEmail_item_1"), "Lab\tSamples\tLater");
	pda.SetStateInt("listPDAEmail_sel_0", 1);
	player->UpdatePdaInfo(false);
	EXPECT_EQ(Key(pda, "PDAEmailText"), "Bring them");
}

// The selected rows have to survive in the player, not just in the GUI, for all four lists.
TEST_F(PlayerPdaTest, ClosingAndOpeningAgainKeepsTheSelections) {
	player->GivePDA("", nullptr);
	player->GivePDA("pda_a", nullptr);
	for (const char *list : {"listPDA_sel_0", "listPDAVideo_sel_0", "listPDAAudio_sel_0", "listPDAEmail_sel_0"}) {
		pda.SetStateInt(list, 1);
	}
	// Impulse 19 shuts the open PDA. The rows were set in the GUI after the last pickup, so
	// closing is the last chance to take them over.
	player->PerformImpulse(19);
	EXPECT_FALSE(player->pdaOpen);
	// With the GUI's state wiped, the rows found after reopening can only have come from the
	// player.
	pda.state.Clear();
	player->ProcessEvent(&EV_Player_OpenPDA);
	EXPECT_TRUE(player->pdaOpen);
	for (const char *list : {"listPDA_sel_0", "listPDAVideo_sel_0", "listPDAAudio_sel_0", "listPDAEmail_sel_0"}) {
		EXPECT_EQ(pda.state.GetInt(list), 1) << list;
	}
	EXPECT_EQ(player->ActiveGui(), &pda);
	// The statistics screen keeps the PDA shut.
	player->PerformImpulse(19);
	// The PDA was shut just before, so the event has to refuse to open it; ActiveGui then answers
	// with the statistics screen.
	player->statsScreenOpen = true;
	player->ProcessEvent(&EV_Player_OpenPDA);
	EXPECT_FALSE(player->pdaOpen);
	EXPECT_EQ(player->ActiveGui(), &stats);
	player->statsScreenOpen = false;
}

// Missing keys give empty text, the default picture or the default clearance string, and the PDA
// still opens and is counted.
TEST_F(PlayerPdaTest, APdaWithoutItsKeysStillOpens) {
	player->GivePDA("pda_bare", nullptr);
	EXPECT_TRUE(player->pdaOpen);
	EXPECT_EQ(Key(pda, "listPDA_item_0"), "");
	EXPECT_EQ(Key(pda, "PDAVideoVid"), "sound/vo/video/welcome.tga");
	EXPECT_EQ(Key(pda, "PDASecurityClearance"), "#str_00066");
	// Entries no declaration holds are listed with the kinds' defaults.
	player->GivePDA("pda_broken", nullptr);
	pda.SetStateInt("listPDA_sel_0", 1);
	player->UpdatePdaInfo(true);
	EXPECT_EQ(Key(pda, "pda_name"), "");
	// The default texts belong to the declaration kinds, so these checks ask only that the rows
	// are not empty.
	EXPECT_NE(Key(pda, "listPDAEmail_item_0"), "");
	EXPECT_EQ(pda.state.GetInt("audioLogCount"), 1);
	EXPECT_NE(Key(pda, "listPDAAudio_item_0"), "");
	// A PDA no declaration names gets the default one.
	player->GivePDA("pda_missing", nullptr);
	EXPECT_EQ(player->inventory.pdas.Num(), 3);
}

// World GUIs get events from the running frames. The test compares event counts: growing before
// the PDA opens, unchanged over two frames while it is open, and growing again after one frame
// once it is closed.
TEST_F(PlayerPdaTest, TheWorldsGuisRestWhileThePdaCoversTheScreen) {
	axEntity *panel = SpawnStory("func_static", "panel", {{"runGui", "1"}});
	axStateGui screen("guis/panel.gui");
	panel->GetRenderEntity()->gui[0] = &screen;
	Frames(2);
	const size_t running = screen.events.size();
	EXPECT_GT(running, 0u);
	player->GivePDA("", nullptr);
	ASSERT_TRUE(player->pdaOpen);
	Frames(2);
	EXPECT_EQ(screen.events.size(), running);
	player->TogglePDA();
	Frames(1);
	EXPECT_GT(screen.events.size(), running);
	// The screen is a local of this test, so the panel must let go of it before the test returns
	// and the screen is destroyed.
	panel->GetRenderEntity()->gui[0] = nullptr;
}

// A repeated gift posts its HUD event again but adds no entry. The inventory's e-mail list counts
// only what was given, 1, while the PDA counts its own message as well, 2.
TEST_F(PlayerPdaTest, VideosAndEmailsGivenTwiceKeepOneEntryAndNotifyTwice) {
	player->GivePDA("", nullptr);
	axDict disc;
	disc.Set("inv_name", "Report disc");
	for (int i = 0; i < 2; i++) {
		player->GiveVideo("vid_c", &disc);
		player->GiveEmail("mail_b");
	}
	EXPECT_EQ(player->inventory.videos.Num(), 1);
	EXPECT_EQ(player->inventory.emails.Num(), 1);
	EXPECT_EQ(player->GetPda()->EmailCount(), 2);
	EXPECT_EQ(Count(hud, "videoPickup"), 2);
	EXPECT_EQ(Count(hud, "emailPickup"), 2);
	EXPECT_EQ(player->inventory.pickupNotices.Num(), 2);
	player->GiveVideo("", &disc);
	EXPECT_EQ(Count(hud, "videoPickup"), 2);
}

// Four gifts post 8 newObjective events, two for each. The two completions post 4, so a title that
// matches nothing is announced as well, though it removes no objective.
TEST_F(PlayerPdaTest, ObjectivesCompleteByTitleInAnyCaseAndTheNoticeShowsAlways) {
	for (const char *title : {"One", "Two", "Three", "Four"}) {
		player->GiveObjective(title, "text", "shot.tga");
	}
	EXPECT_EQ(Count(hud, "newObjective"), 8);
	// This first refresh writes four rows into the GUI. Without it there would be no fourth row to
	// be left over after the list shrinks to three.
	player->RefreshObjectiveList();
	player->CompleteObjective("tWO");
	player->CompleteObjective("Never given");
	EXPECT_EQ(Count(hud, "newObjectiveComplete"), 4);
	EXPECT_TRUE(player->objectiveUp);
	ASSERT_EQ(player->inventory.objectives.Num(), 3);
	EXPECT_EQ(player->inventory.objectives[1].title, "Three");
	player->RefreshObjectiveList();
	// The GUI's keys count from 1 and the list from 0: objectivetitle2 shows objectives[1], which
	// is Three once Two is gone.
	EXPECT_EQ(Key(pda, "objectivetitle2"), "Three");
	// Only the first three rows are cleared: the fourth's keys stay from before.
	EXPECT_EQ(Key(pda, "objective3"), "1");
	EXPECT_EQ(Key(pda, "objective4"), "1");
	EXPECT_EQ(Key(pda, "objectivetitle4"), "Four");
}

}

// The player with its own GUIs, saved and loaded mid-story.
class PlayerPdaSaveTest : public axPlayerLevelTest {
protected:
	// The GUI files must exist before the player spawns, as the spawn is when it loads them; an
	// empty desktop window is enough.
	void SetUp() override {
		fs.AddFile(STORY_PDAS_PATH, STORY_PDAS);
		for (const char *gui : {"guis/pda.gui", "guis/stats.gui"}) {
			fs.AddFile(gui, "windowDef Desktop { rect 0, 0, 640, 480 }\n");
		}
		axPlayerLevelTest::SetUp();
	}
	void TearDown() override {
		axPlayerLevelTest::TearDown();
		// The GUI manager owns the GUIs the player and its load made.
		uiManager->Shutdown();
	}
};

// The story is built, saved and loaded, then compared through both the player's fields and the
// GUI's rows.
TEST_F(PlayerPdaSaveTest, ALoadedGameListsTheSameStoryWithThePdaOpen) {
	StartRoom();
	if (!player->pdaGui) {
		GTEST_SKIP() << "no GUIs are loaded in this build";
	}
	ASSERT_NE(player->statsGui, nullptr);
	// These frames put the pickups past the start of the level, where a PDA is collected silently
	// and the pdaOpen check below would fail.
	Frames(12);
	player->GivePDA("", nullptr);
	player->GivePDA("pda_b", nullptr);
	player->GiveEmail("mail_b");
	player->GiveObjective("Find the PDA", "On the ledge", "maps/test/shot.tga");
	player->inventory.monstersKilled = 2;
	player->inventory.secretsFound = 1;
	player->inventory.itemsPickedUp = 3;
	ASSERT_TRUE(player->pdaOpen);
	player->pdaGui->SetStateInt("listPDA_sel_0", 0);
	player->UpdatePdaInfo(false);
	// Kept as a copy, because the player it is read from does not outlive the load.
	const axStr video = player->pdaVideo;
	ASSERT_EQ(video, "video/report");

	ASSERT_TRUE(Load(Save()));
	// The load makes a new player, so the fixture's pointer has to be fetched again before any
	// check.
	player = gameLocal.GetLocalPlayer();
	ASSERT_NE(player, nullptr);
	EXPECT_TRUE(player->pdaOpen);
	EXPECT_EQ(player->ActiveGui(), player->pdaGui);
	EXPECT_EQ(player->inventory.pdas.Num(), 2);
	EXPECT_EQ(player->inventory.videos.Num(), 1);
	ASSERT_EQ(player->inventory.objectives.Num(), 1);
	EXPECT_EQ(player->inventory.objectives[0].title, "Find the PDA");
	EXPECT_EQ(player->inventory.monstersKilled, 2);
	EXPECT_EQ(player->inventory.secretsFound, 1);
	EXPECT_EQ(player->inventory.itemsPickedUp, 3);
	EXPECT_EQ(player->pdaVideo, video);
	// The e-mail given during play is on the PDA again.
	ASSERT_EQ(player->GetPda()->EmailCount(), 2);
	// The update fills the lists from the loaded inventory, so the rows below prove that the
	// declarations were found again by name.
	player->UpdatePdaInfo(false);
	EXPECT_STREQ(player->pdaGui->GetStateString("listPDAEmail_item_1", ""), "Lab\tSamples\tLater");
	EXPECT_STREQ(player->pdaGui->GetStateString("listPDAVideo_item_0", ""), "Report");
}
