// Frame commands: parsing, their order and running them as frames pass.
#include <string>
#include <vector>

#include "framework/CmdSystem.h"
#include "game/GameLocal.h"
#include "game/anim/Anim.h"
#include "game/anim/Animator.h"
#include "game/anim/MD5Anim.h"
#include "game/entities/entity/AnimatedEntity.h"
#include "lib/text/CmdArgs.h"
#include "sound/SoundShader.h"
#include "tests/game/anim/AnimTest.h"
#include "tests/game/entities/FxTest.h"
#include "tests/support/ShippedData.h"
#include "tests/support/VornFigure.h"

// Declared as the AI declares it: the entity to damage, then the damage.
const axEventDef EV_TestDirectDamage("directDamage", "es");

// An entity that names the direct damage it is asked for.
class axFrameCommandEntity : public axTestEntity {
	// The prototype goes with the CLASS_DECLARATION below; together they make the class known by
	// name, which the "spawnclass" of fc_entity relies on.
	CLASS_PROTOTYPE(axFrameCommandEntity);

public:
	// A command without a victim passes null here, which is logged as "none"; the last test of
	// this fixture expects "direct damage none damage_test".
	void Event_DirectDamage(axEntity *victim, const char *damageDef) {
		log.push_back(std::string("direct damage ") + (victim ? victim->GetName() : "none") + " " + damageDef);
	}
};

// The event table is what leads the event "directDamage" to the handler; without the entry the
// command would leave nothing in the log.
CLASS_DECLARATION(axTestEntity, axFrameCommandEntity)
	EVENT(EV_TestDirectDamage, axFrameCommandEntity::Event_DirectDamage)
END_CLASS

namespace {

// Console lines caught by Cmd_Demo_f, in the order they ran. The vector outlives a single test, so
// whoever reads it clears it first.
std::vector<std::string> demoCommands;

// Puts each argument in brackets, so that the split into arguments can be checked as well:
// recordDemo with one name is kept as "recordDemo [demos/take_1]".
void Cmd_Demo_f(const axCmdArgs &args) {
	std::string line = args.Argv(0);
	for (int i = 1; i < args.Argc(); i++) {
		line += std::string(" [") + args.Argv(i) + "]";
	}
	demoCommands.push_back(line);
}

// Model definitions over the test figure: "walk" of 12 frames, and the
// sound shaders s0 to s11.
class FrameCommandTest : public axFxTest {
protected:
	// The base fixture is set up first, and the files are in place before RegisterFolders is
	// called. The model definition is missing here because each test writes its own through
	// Define.
	void SetUp() override {
		axFxTest::SetUp();
		decls.AddFile(FIGURE_MESH, WriteMd5Mesh(TestMesh()));
		// The numbers are the frame count, the frame rate and the mask of animated components; 63
		// sets all six bits.
		decls.AddFile("models/test/walk12.md5anim", WriteMd5Anim(TestAnim(12, 24, 63, WavyValue)));
		// The longer walk leaves room for one frame per case in EachKindDoesWhatItNames and for
		// its frames 20 to 23.
		decls.AddFile("models/test/walk25.md5anim", WriteMd5Anim(TestAnim(25, 24, 63, WavyValue)));
		std::string sounds = "tone { sound/tone.wav }\n";
		// The shaders share one wave file, so a test can tell them apart by shader name alone.
		for (int i = 0; i < 12; i++) {
			sounds += "s" + std::to_string(i) + " { sound/tone.wav }\n";
		}
		decls.AddDeclFile("sound/test.sndshd", sounds);
		// The melee lines need damage_test to exist, since an unknown entityDef fails the whole
		// definition.
		decls.AddDeclFile("def/fc.def", "entityDef fc_entity { \"spawnclass\" \"axFrameCommandEntity\" }\n"
										"entityDef damage_test { \"damage\" \"5\" }\n");
		RegisterFolders();
	}
	// The definition "fc" of the walk with the option lines.
	const axDeclModelDef *Define(const std::string &lines, const char *file = "walk12") {
		// Each call writes the same file and the same model name again, so finish with one
		// returned definition before asking for the next.
		AddDecls("def/fc_model.def", std::string("model fc {\n mesh ") + FIGURE_MESH + "\n anim walk models/test/" +
										 file + ".md5anim {\n" + lines + "\n }\n}\n");
		return static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, "fc", false));
	}
	axFrameCommandEntity *Walker() {
		// The name "walker" turns up in the expected warnings, and "snd_step" is the spawn
		// argument that a sound command resolves to "tone" when it runs.
		axFrameCommandEntity *ent = SpawnTest<axFrameCommandEntity>(
			"walker", {{"classname", "fc_entity"}, {"snd_step", "tone"}});
		return ent;
	}
};

TEST_F(FrameCommandTest, BadLinesFailTheDefinitionWithTheirMessage) {
	// Written frame numbers count from 1, so for 12 frames both 0 and 13 are out of range. The
	// number must also stand on the same line as "frame": a line break between them counts as a
	// missing number.
	const struct {
		const char *line;
		const char *message;
	} cases[] = {
		{"frame 0 sound s1", "Frame 0 out of range"},
		{"frame 13 sound s1", "Frame 13 out of range"},
		{"frame 3", "Unexpected end of line"},
		{"frame 3 sound", "Unexpected end of line"},
		{"frame 3 muzzle_flash", "Unexpected end of line"},
		{"frame 3 fire_missile_at_target head", "Unexpected end of line"},
		{"frame 3 dance", "Unknown command 'dance'"},
		{"frame 3 launch_missile elbow", "Joint 'elbow' not found"},
		{"frame 3 melee no_such_def", "Unknown entityDef 'no_such_def'"},
		{"frame 3 fx fx/none", "fx 'fx/none' not found"},
		{"frame 3 event no_such_event", "Event 'no_such_event' not found"},
		{"frame 3 event setName", "Event 'setName' has arguments"},
		{"frame 3 call no_such_function", "Function 'no_such_function' not found"},
		{"frame\n3 sound s1", "Missing frame # after 'frame'"},
		{"frame -3 sound s1", "Invalid frame # after 'frame'"},
	};
	for (const auto &c : cases) {
		const axDeclModelDef *def = Define(c.line);
		ASSERT_NE(def, nullptr) << c.line;
		// A failed parse still gives an object; the defaulted state is what tells it from a good
		// one.
		EXPECT_EQ(def->GetState(), DS_DEFAULTED) << c.line;
		bool warned = false;
		for (const std::string &w : common->warnings) {
			// The message may stand anywhere in the warning, so text around it does not matter.
			warned |= w.find(c.message) != std::string::npos;
		}
		EXPECT_TRUE(warned) << c.line << " warned: " << (common->warnings.empty() ? "" : common->warnings.back());
	}
	// Good lines of the same kinds parse.
	const axDeclModelDef *def = Define("frame 3 muzzle_flash \"\"\nframe 3 launch_missile head\n"
									   "frame 3 melee damage_test\nframe 12 event hide\nframe 1 enableLegIK 2");
	// An empty joint name is accepted for muzzle_flash although a missing one is not, and 12 is in
	// range as the last frame.
	EXPECT_EQ(def->GetState(), DS_PARSED);
}

TEST_F(FrameCommandTest, CommandsAreKeptByFrameInTheOrderWritten) {
	const axDeclModelDef *def = Define("frame 5 sound s1\nframe 5 sound s2\nframe 5 sound s3\nframe 2 sound s4\n"
									   "frame 7 sound_voice snd_step\nframe 9 skin none");
	ASSERT_EQ(def->GetState(), DS_PARSED);
	// Animation numbers start at 1, and "walk" is the only animation of the definition.
	const axAnim *walk = def->GetAnim(1);
	ASSERT_TRUE(walk->HasFrameCommands());
	ASSERT_EQ(walk->FrameCommandSpans().Num(), 12);
	// Each pair is the count and the first index into FrameCommands(). The written frame 5 is
	// entry 4 with {3, 1}: three commands after the single one of frame 2. A frame without
	// commands still holds the sum of the counts before it, so the first index never falls.
	const std::vector<std::pair<int, int>> spans = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {3, 1}, {0, 4}, {1, 4}, {0, 5},
		{1, 5}, {0, 6}, {0, 6}, {0, 6}};
	for (int i = 0; i < 12; i++) {
		EXPECT_EQ(walk->FrameCommandSpans()[i].count, spans[i].first) << i;
		EXPECT_EQ(walk->FrameCommandSpans()[i].first, spans[i].second) << i;
	}
	// s4 was written after the other three but belongs to the earlier frame 2, so it comes first;
	// the three of frame 5 keep their written order.
	const char *order[] = {"s4", "s1", "s2", "s3"};
	for (int i = 0; i < 4; i++) {
		ASSERT_NE(walk->FrameCommands()[i].soundShader, nullptr);
		EXPECT_STREQ(walk->FrameCommands()[i].soundShader->GetName(), order[i]);
	}
	// A "snd_" name is a spawn argument read when run; "none" is no skin.
	EXPECT_EQ(walk->FrameCommands()[4].soundShader, nullptr);
	EXPECT_EQ(walk->FrameCommands()[4].text, "snd_step");
	EXPECT_EQ(walk->FrameCommands()[5].type, FC_SKIN);
	EXPECT_EQ(walk->FrameCommands()[5].skin, nullptr);

	const axFrameCommand *found = nullptr;
	// The result counts from 0, so the written frame 7 is found as 6.
	EXPECT_EQ(walk->FirstFrameWithCommand(FC_SOUND_VOICE, &found), 6);
	EXPECT_EQ(found, &walk->FrameCommands()[4]);
	// With commands present but none of the kind asked for, the out-parameter is set to null,
	// unlike the case without commands below.
	EXPECT_EQ(walk->FirstFrameWithCommand(FC_FOOTSTEP, &found), -1);
	EXPECT_EQ(found, nullptr);
	// Without any commands the out-parameter stays.
	const axAnim *plain = Define("")->GetAnim(1);
	EXPECT_FALSE(plain->HasFrameCommands());
	// The address is just a recognisable value that is not null; nothing is read through it.
	found = reinterpret_cast<const axFrameCommand *>(&demoCommands);
	EXPECT_EQ(plain->FirstFrameWithCommand(FC_SOUND, &found), -1);
	EXPECT_EQ(found, reinterpret_cast<const axFrameCommand *>(&demoCommands));
}

TEST_F(FrameCommandTest, RunningStepsFromAfterTheFirstFrameToTheLastWrappingAtTheEnd) {
	std::string lines;
	// Frame i plays s(i - 1), so the number in a sound's name is the frame's index from 0, as
	// RunFrameCommands counts.
	for (int i = 1; i <= 12; i++) {
		lines += "frame " + std::to_string(i) + " sound s" + std::to_string(i - 1) + "\n";
	}
	const axAnim *walk = Define(lines)->GetAnim(1);
	axFrameCommandEntity *ent = Walker();
	// The start is left out and the end is included: from 10 to 2 plays 11, wraps to 0 and goes on
	// through 2. A start of -1 is how frame 0 gets played without a wrap. Equal ends run nothing,
	// not a whole pass.
	const struct {
		int from, to;
		std::vector<int> frames;
	} cases[] = {
		{10, 2, {11, 0, 1, 2}},
		{-1, 0, {0}},
		{3, 3, {}},
		{0, 4, {1, 2, 3, 4}},
		{11, 0, {0}},
		// Outside -1 to 11 nothing runs: the walk would never meet such a frame.
		{3, 12, {}},
		{12, 3, {}},
		{-2, 3, {}},
		{3, -5, {}},
	};
	for (const auto &c : cases) {
		walk->RunFrameCommands(ent, c.from, c.to);
		std::vector<std::string> expected;
		for (int frame : c.frames) {
			// The two numbers depend on the kind of command: plain "sound" gives 0 0, while
			// sound_voice gives 1 0 and sound_global 0 8.
			expected.push_back("start s" + std::to_string(frame) + " 0 0");
		}
		EXPECT_EQ(TakeSounds(ent), expected) << c.from << " to " << c.to;
	}
}

TEST_F(FrameCommandTest, EachKindDoesWhatItNames) {
	// Row i becomes the written frame i + 1. A null warning or printed text means that none may
	// appear. Without a name recordDemo runs stoprecording, while aviGame runs under its own name;
	// a refused name is printed and no console command runs.
	const struct {
		const char *line;
		std::vector<std::string> sounds;
		const char *warning;
		const char *printed;
		std::vector<std::string> demos;
	} cases[] = {
		{"sound_voice snd_step", {"start tone 1 0"}, nullptr, nullptr, {}},
		{"sound_body2 s3", {"start s3 4 0"}, nullptr, nullptr, {}},
		{"sound_global s3", {"start s3 0 8"}, nullptr, nullptr, {}},
		{"sound_chatter s2", {"start s2 1 0"}, nullptr, nullptr, {}},
		{"sound snd_missing", {},
			"Framecommand 'sound' on entity 'walker', anim 'walk', frame 5: Could not find sound 'snd_missing'", nullptr,
			{}},
		{"trigger nobody", {},
			"Framecommand 'trigger' on entity 'walker', anim 'walk', frame 6: Could not find entity 'nobody'", nullptr,
			{}},
		{"recordDemo", {}, nullptr, nullptr, {"stoprecording"}},
		{"recordDemo demos/take_1", {}, nullptr, nullptr, {"recordDemo [demos/take_1]"}},
		{"aviGame", {}, nullptr, nullptr, {"aviGame"}},
		{"recordDemo ../escape", {}, nullptr, "Framecommand 'recordDemo': bad demo name '../escape'\n", {}},
		{"aviGame \"x;quit\"", {}, nullptr, "Framecommand 'aviGame': bad demo name 'x;quit'\n", {}},
		// No class here answers the footstep event: nothing happens.
		{"footstep", {}, nullptr, nullptr, {}},
	};
	const int numCases = static_cast<int>(sizeof(cases) / sizeof(cases[0]));
	std::string lines;
	for (int i = 0; i < numCases; i++) {
		lines += "frame " + std::to_string(i + 1) + " " + cases[i].line + "\n";
	}
	// These frames lie beyond the table's rows, so the loop over the cases does not run them.
	lines += "frame 20 trigger target1\nframe 21 direct_damage damage_test\nframe 22 skin none\nframe 23 event hide\n";
	const axAnim *walk = Define(lines, "walk25")->GetAnim(1);
	ASSERT_TRUE(walk->HasFrameCommands());
	axFrameCommandEntity *target = SpawnTest<axFrameCommandEntity>("target1", {{"classname", "fc_entity"}});
	axFrameCommandEntity *ent = Walker();
	// The handlers only record the line, so the test sees which console command a frame command
	// issued without any demo being made.
	cmdSystem->AddCommand("recordDemo", Cmd_Demo_f, CMD_FL_SYSTEM, "");
	cmdSystem->AddCommand("stoprecording", Cmd_Demo_f, CMD_FL_SYSTEM, "");
	cmdSystem->AddCommand("aviGame", Cmd_Demo_f, CMD_FL_SYSTEM, "");
	for (int i = 0; i < numCases; i++) {
		const auto &c = cases[i];
		// What spawning or the case before left behind is dropped, so each case is judged by its
		// own results.
		TakeSounds(ent);
		common->Clear();
		demoCommands.clear();
		// From i - 1 to i runs index i alone, which is the written frame i + 1; the first case
		// starts from -1.
		walk->RunFrameCommands(ent, i - 1, i);
		EXPECT_EQ(TakeSounds(ent), c.sounds) << c.line;
		if (c.warning) {
			ASSERT_EQ(common->warnings.size(), 1u) << c.line;
			EXPECT_EQ(common->warnings[0], c.warning);
		} else {
			EXPECT_TRUE(common->warnings.empty()) << c.line;
		}
		EXPECT_EQ(common->printed, c.printed ? c.printed : "") << c.line;
		EXPECT_EQ(demoCommands, c.demos) << c.line;
	}
	cmdSystem->RemoveCommand("recordDemo");
	cmdSystem->RemoveCommand("stoprecording");
	cmdSystem->RemoveCommand("aviGame");

	// The trigger signals, activates and triggers the GUIs of its target;
	// direct damage names no victim; "none" clears the skin; an event runs.
	ent->SetSkin(declManager->FindSkin("skins/any"));
	// Without a skin set beforehand, the null check after the run would prove nothing.
	ASSERT_NE(ent->GetSkin(), nullptr);
	target->log.clear();
	ent->log.clear();
	// Runs the indices 19 to 22, the written frames 20 to 23: trigger, direct_damage, skin and
	// event, in that order.
	walk->RunFrameCommands(ent, 18, 22);
	EXPECT_EQ(target->log, std::vector<std::string>{"activated by walker"});
	EXPECT_EQ(ent->log, std::vector<std::string>{"direct damage none damage_test"});
	EXPECT_EQ(ent->GetSkin(), nullptr);
	EXPECT_TRUE(ent->IsHidden());
}

// The shipped vorn with its walk, in the game's room.
class VornFootstepTest : public axFxTest {
protected:
	void SetUp() override {
		axFxTest::SetUp();
		// The mesh and the animations come from the same figure, so their joints agree.
		const axSkeletalFigure figure = VornFigure();
		decls.AddFile("models/md5/monsters/vorn/vorn.md5mesh", WriteMd5Mesh(figure.ToMd5()));
		for (const axVornFigure::anim_t &anim : axVornFigure::Anims(figure)) {
			decls.AddFile(std::string("models/md5/monsters/vorn/") + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
		}
		decls.AddFile("def/monster_vorn.def", ShippedSourceFile("def/monster_vorn.def"));
		decls.AddFile("def/damage.def", ShippedSourceFile("def/damage.def"));
		AddDecls("sound/footstep.sndshd", ShippedSourceFile("sound/footstep.sndshd"));
		// The entity is a plain axAnimatedEntity, so the test has to start the walk itself.
		decls.AddDeclFile("def/animated.def", "entityDef animated_test { \"spawnclass\" \"axAnimatedEntity\" }\n");
		RegisterFolders();
	}
};

TEST_F(VornFootstepTest, TheWalkPlaysTheFootstepOnItsFrame) {
	const axDeclModelDef *vorn = static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, "monster_vorn", false));
	ASSERT_NE(vorn, nullptr);
	ASSERT_EQ(vorn->GetState(), DS_PARSED);
	axAnimatedEntity *ent = static_cast<axAnimatedEntity *>(
		SpawnArgs({{"classname", "animated_test"}, {"name", "vorn1"}, {"model", "monster_vorn"}}));
	ASSERT_NE(ent, nullptr);
	const int walk = ent->GetAnimator()->GetAnimByName("walk");
	ASSERT_GT(walk, 0);
	const axAnim *anim = ent->GetAnimator()->GetAnim(walk);
	const axFrameCommand *step = nullptr;
	const int frame = anim->FirstFrameWithCommand(FC_SOUND_BODY, &step);
	// Index 3 is the fourth frame, counted from 0 like every result of FirstFrameWithCommand.
	ASSERT_EQ(frame, 3);
	ASSERT_NE(step->soundShader, nullptr);
	EXPECT_STREQ(step->soundShader->GetName(), "footstep");

	const int start = gameLocal.time;
	ent->GetAnimator()->PlayAnim(ANIMCHANNEL_ALL, walk, start, 0);
	// The frame begins this long into the walk.
	const int frameTime = frame * 1000 / anim->MD5Anim(0)->FrameRate();
	int heardAt = -1;
	// The margin of 100 ms ends the loop when no sound comes; heardAt then stays -1 and the check
	// after the loop fails.
	while (gameLocal.time < start + frameTime + 100 && heardAt < 0) {
		gameLocalObject.RunFrame(nullptr);
		const std::vector<std::string> sounds = TakeSounds(ent);
		if (!sounds.empty()) {
			EXPECT_EQ(sounds, std::vector<std::string>{"start footstep 3 0"});
			heardAt = gameLocal.time;
		}
	}
	// Heard in the first game frame that reaches the frame, not before.
	EXPECT_GE(heardAt - start, frameTime);
	// Game time moves in steps, so the sound may come up to USERCMD_MSEC late, that value
	// included.
	EXPECT_LT(heardAt - start, frameTime + USERCMD_MSEC + 1);
}

}  // namespace
