// The animation cache: one load per name, joint names, purges and listings.
#include <algorithm>
#include <string>

#include "framework/CmdSystem.h"
#include "game/GameWorld.h"
#include "game/anim/AnimManager.h"
#include "game/anim/MD5Anim.h"
#include "game/entities/entity/AnimatedEntity.h"
#include "game/framework/GameCommands.h"
#include "lib/core/Exception.h"
#include "tests/game/anim/AnimTest.h"

namespace {

using AnimManagerTest = axAnimTest;

// Drives the animation cache over files held in memory and checks what it returns, warns about and
// prints. The animation files are written from generated data whose frame count or frame rate
// differs between versions, so a test can tell which text was read and whether it was read again.
// Warnings and printed text pile up in the recorder, so they are cleared before a step whose
// output is examined. Tests that go through the console register the game commands first and shut
// them down afterwards.
TEST_F(AnimManagerTest, OneLoadPerNameAndFailuresAreRemembered) {
	files.AddFile("models/a/walk.md5anim", WriteMd5Anim(TestAnim(3, 24, 7, WavyValue)));
	files.AddFile("models/a/Walk.md5anim", WriteMd5Anim(TestAnim(4, 24, 7, WavyValue)));
	axMD5Anim *walk = animManager.GetAnim("models/a/walk.md5anim");
	ASSERT_NE(walk, nullptr);
	EXPECT_EQ(animManager.GetAnim("models/a/walk.md5anim"), walk);
	// Letter case makes another entry and another load.
	axMD5Anim *other = animManager.GetAnim("models/a/Walk.md5anim");
	ASSERT_NE(other, nullptr);
	EXPECT_NE(other, walk);
	EXPECT_EQ(other->NumFrames(), 4);

	// A missing file warns once and is then null at once.
	EXPECT_EQ(animManager.GetAnim("models/a/none.md5anim"), nullptr);
	EXPECT_TRUE(Warned("Couldn't load anim: 'models/a/none.md5anim'"));
	common->warnings.clear();
	// The file now exists and is well formed, yet the next request still gives null without a
	// warning, so it is the failure that is remembered.
	files.AddFile("models/a/none.md5anim", WriteMd5Anim(TestAnim(3, 24, 7, WavyValue)));
	EXPECT_EQ(animManager.GetAnim("models/a/none.md5anim"), nullptr);
	EXPECT_TRUE(common->warnings.empty());

	// Another extension is refused silently, every time.
	files.AddFile("models/a/walk.md5mesh", WriteMd5Anim(TestAnim(3, 24, 7, WavyValue)));
	// The names cover a wrong extension on readable content, an upper-case extension, no
	// extension, and the extension's letters without a dot.
	for (const char *name : {"models/a/walk.md5mesh", "models/a/walk.MD5ANIM", "models/a/walk", "md5anim"}) {
		EXPECT_EQ(animManager.GetAnim(name), nullptr) << name;
	}
	EXPECT_TRUE(common->warnings.empty());

	// A malformed file raises its error, leaves nothing behind and is
	// read again on the next request.
	files.AddFile("models/a/bad.md5anim", "MD5Version 9");
	EXPECT_THROW(animManager.GetAnim("models/a/bad.md5anim"), axException);
	// Unlike the missing name above, a name whose load threw is not remembered as failed, so the
	// corrected text with 2 frames is picked up.
	files.AddFile("models/a/bad.md5anim", WriteMd5Anim(TestAnim(2, 24, 7, WavyValue)));
	ASSERT_NE(animManager.GetAnim("models/a/bad.md5anim"), nullptr);
	EXPECT_EQ(animManager.GetAnim("models/a/bad.md5anim")->NumFrames(), 2);
}

// Loads two skeletons that differ only in the letter case of one joint name, to show that equal
// names share one index and that case separates them.
TEST_F(AnimManagerTest, JointNamesAreSharedByEveryAnimation) {
	files.AddFile("models/a/one.md5anim", WriteMd5Anim(TestAnim(2, 24, 7, WavyValue)));
	axMd5AnimDesc renamed = TestAnim(2, 24, 7, WavyValue);
	renamed.joints[TJ_KNEE_RIGHT].name = "Knee_right";
	files.AddFile("models/a/two.md5anim", WriteMd5Anim(renamed));
	const axMD5Anim *one = animManager.GetAnim("models/a/one.md5anim");
	const axMD5Anim *two = animManager.GetAnim("models/a/two.md5anim");
	// The 12 names of the first file are shared and the second adds only "Knee_right", which makes
	// 13.
	EXPECT_EQ(animManager.NumJointNames(), TJ_COUNT + 1);
	// The renamed joint is the last of the skeleton, so the loop covers the 11 joints before it.
	for (int j = 0; j < TJ_KNEE_RIGHT; j++) {
		EXPECT_EQ(one->JointInfo()[j].nameIndex, two->JointInfo()[j].nameIndex);
	}
	EXPECT_STREQ(animManager.JointNameAt(one->JointInfo()[TJ_KNEE_RIGHT].nameIndex), "knee_right");
	EXPECT_STREQ(animManager.JointNameAt(two->JointInfo()[TJ_KNEE_RIGHT].nameIndex), "Knee_right");
	EXPECT_EQ(animManager.JointNameIndex("spine"), one->JointInfo()[TJ_SPINE].nameIndex);
}

TEST_F(AnimManagerTest, PurgeDropsUnreferencedAnimationsAndReloadUpdatesInPlace) {
	files.AddFile("models/a/kept.md5anim", WriteMd5Anim(TestAnim(3, 24, 7, WavyValue)));
	files.AddFile("models/a/loose.md5anim", WriteMd5Anim(TestAnim(3, 24, 7, WavyValue)));
	axMD5Anim *kept = animManager.GetAnim("models/a/kept.md5anim");
	animManager.GetAnim("models/a/loose.md5anim");
	EXPECT_EQ(animManager.GetAnim("models/a/missing.md5anim"), nullptr);
	// This reference is what carries the animation through the purge; it is held until the Release
	// near the end, so the pointer stays usable in between.
	kept->AddRef();
	common->printed.clear();
	animManager.ListAnims();
	EXPECT_NE(common->printed.find(" :  1 refs : models/a/kept.md5anim\n"), std::string::npos) << common->printed;
	// GetAnim adds no reference of its own: this animation was requested and still shows 0, which
	// makes it a candidate for the purge.
	EXPECT_NE(common->printed.find(" :  0 refs : models/a/loose.md5anim\n"), std::string::npos);
	// The failed name was requested too but is not counted, so the total is 2 and not 3.
	EXPECT_NE(common->printed.find(" memory used in 2 anims\n"), std::string::npos);

	animManager.PurgeUnused();
	common->printed.clear();
	animManager.ListAnims();
	EXPECT_EQ(common->printed.find("loose"), std::string::npos);
	EXPECT_NE(common->printed.find(" memory used in 1 anims\n"), std::string::npos);
	// A purged file is read again; a failed one stays failed.
	files.AddFile("models/a/loose.md5anim", WriteMd5Anim(TestAnim(6, 24, 7, WavyValue)));
	// Both names now have a readable file with 6 frames, but only the purged one may load it.
	files.AddFile("models/a/missing.md5anim", WriteMd5Anim(TestAnim(6, 24, 7, WavyValue)));
	EXPECT_EQ(animManager.GetAnim("models/a/loose.md5anim")->NumFrames(), 6);
	EXPECT_EQ(animManager.GetAnim("models/a/missing.md5anim"), nullptr);

	files.AddFile("models/a/kept.md5anim", WriteMd5Anim(TestAnim(3, 12, 7, WavyValue)));
	animManager.ReloadAll();
	// Holders keep plain pointers, so a reload has to refill the same object and leave its
	// reference count alone; the rate going from 24 to 12 proves that the new text was read.
	EXPECT_EQ(animManager.GetAnim("models/a/kept.md5anim"), kept);
	EXPECT_EQ(kept->FrameRate(), 12);
	EXPECT_EQ(kept->RefCount(), 1);
	// The console command reloads too; without a local player no cheat gate applies.
	files.AddFile("models/a/kept.md5anim", WriteMd5Anim(TestAnim(3, 30, 7, WavyValue)));
	InitGameConsoleCommands();
	// CMD_EXEC_NOW runs the command before the call returns, so the commands can be shut down and
	// the rate checked straight after.
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reloadanims");
	ShutdownGameConsoleCommands();
	EXPECT_EQ(kept->FrameRate(), 30);
	kept->Release();

	animManager.Shutdown();
	common->printed.clear();
	animManager.ListAnims();
	// An empty cache lists the two summary lines only.
	const std::string summary = "\n0 memory used in 0 anims\n";
	EXPECT_EQ(common->printed.substr(0, summary.size()), summary);
	const std::string names = " memory used in 0 joint names\n";
	// Strictly greater, because a number must stand before the joint name text. The check also
	// keeps the unsigned subtraction below from wrapping around.
	ASSERT_GT(common->printed.size(), summary.size() + names.size());
	EXPECT_EQ(common->printed.substr(common->printed.size() - names.size()), names);
	// The three newlines are the leading one and the ends of the two summary lines, so no
	// animation line can hide between them.
	EXPECT_EQ(std::count(common->printed.begin(), common->printed.end(), '\n'), 3);
}

TEST_F(AnimManagerTest, ListAnimsShowsTheCacheAndTheAnimatorsOrTheAnimsOfADefinitionsModel) {
	ASSERT_NE(Figure(), nullptr);
	files.AddFile("def/monsters.def", "entityDef monster_figure {\n\t\"model\" \"figure\"\n}\n"
									  "entityDef monster_plain {\n\t\"model\" \"models/plain.lwo\"\n}\n");
	// The definitions are read anew to take in the added file, so the animator is given its model
	// only after this.
	ReloadDecls();
	axAnimatedEntity posed;
	ASSERT_NE(posed.GetAnimator()->SetModel("figure"), nullptr);
	axEntity plain;
	gameLocal.entities[20] = &posed;
	gameLocal.entities[21] = &plain;
	InitGameConsoleCommands();
	// The blank line is the figure's entry 0, which has no name; real anims count from 1, so five
	// names give 6 anims. The plain monster's model is not a model definition and lists none.
	const struct {
		const char *command;
		std::string printed;
	} cases[] = {
		{"listAnims monster_figure", "----------------\n\nidle\nwalk\nwalk2\nwalk10\nrun\n6 anims\n"},
		{"listAnims monster_plain", "----------------\n0 anims\n"},
		{"listAnims monster_none", "Entitydef 'monster_none' not found\n"},
	};
	for (const auto &c : cases) {
		common->printed.clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, c.command);
		EXPECT_EQ(common->printed, c.printed) << c.command;
	}
	common->printed.clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "listAnims");
	// Only the figure's anim "run" uses this file, so its definition accounts for the single
	// reference.
	EXPECT_NE(common->printed.find(" :  1 refs : models/test/run.md5anim\n"), std::string::npos) << common->printed;
	// Two entities are registered but only one has an animator, so the count is 1 and the memory
	// is that animator's alone.
	const std::string animators =
		std::to_string(posed.GetAnimator()->Allocated()) + " memory used in 1 entity animators\n";
	ASSERT_GT(common->printed.size(), animators.size());
	EXPECT_EQ(common->printed.substr(common->printed.size() - animators.size()), animators);
	ShutdownGameConsoleCommands();
	// The entities are locals of this test, so the world must not keep their addresses after it
	// returns.
	gameLocal.entities[20] = nullptr;
	gameLocal.entities[21] = nullptr;
}

}  // namespace
