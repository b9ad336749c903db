// Model definitions: meshes, channels, animations, inheritance and failures.
#include <string>
#include <vector>

#include "framework/services/ModelManager.h"
#include "game/GameWorld.h"
#include "game/anim/Anim.h"
#include "game/anim/AnimManager.h"
#include "game/anim/MD5Anim.h"
#include "lib/core/Exception.h"
#include "lib/core/Heap.h"
#include "lib/math/JointTransform.h"
#include "lib/math/Random.h"
#include "renderer/models/Model.h"
#include "tests/game/anim/AnimTest.h"

namespace {

// The mesh and animation files are put in place for each test, but no definition is. Every test
// supplies its own text, mostly through Parse(), and inspects the result and the messages it left
// in common.
class DeclModelDefTest : public axAnimTest {
protected:
	void SetUp() override {
		axAnimTest::SetUp();
		AddFigureFiles();
	}
	// Parses the declarations of one file and gives back the named one.
	const axDeclModelDef *Parse(const std::string &text, const char *name) {
		// The same file name is used each time, so a new text replaces the previous one.
		files.AddFile("def/test.def", text);
		ReloadDecls();
		// A definition is parsed when it is first asked for, in ModelDef() below. Clearing here,
		// after the reload, leaves only the messages of that parse.
		common->Clear();
		return ModelDef(name);
	}
	// Copies the joints out so that a whole channel can be compared at once, order included.
	std::vector<int> Channel(const axDeclModelDef *def, int channel) {
		const int *joints = def->GetChannelJoints(channel);
		return std::vector<int>(joints, joints + def->NumJointsOnChannel(channel));
	}
};

const char *const MESH = FIGURE_MESH;
// A std::string, so that tests can append more definitions to it.
const std::string figure = FIGURE_DEF;

TEST_F(DeclModelDefTest, AFigureGetsItsMeshChannelsAndNamedAnimations) {
	const axDeclModelDef *def = Parse(figure, "figure");
	ASSERT_NE(def, nullptr);
	// A definition that fails to parse is still returned, in its default state. A pointer that is
	// not null therefore proves nothing by itself.
	ASSERT_EQ(def->GetState(), DS_PARSED);
	EXPECT_STREQ(def->ModelName(), MESH);
	EXPECT_EQ(def->NumJoints(), TJ_COUNT);
	EXPECT_EQ(def->GetOffset(), axVec3(1, 2, 3));
	EXPECT_EQ(def->NumAnims(), 6);
	// The eyelids were claimed before "*neck" reached them.
	const std::vector<int> torso = {TJ_SPINE, TJ_CHEST};
	// The legs own the hips but not the spine below them, which belongs to the torso.
	const std::vector<int> legs = {TJ_HIPS, TJ_THIGH_LEFT, TJ_KNEE_LEFT, TJ_THIGH_RIGHT, TJ_KNEE_RIGHT};
	const std::vector<int> eyelids = {TJ_EYELID_LEFT, TJ_EYELID_RIGHT};
	const std::vector<int> head = {TJ_NECK, TJ_HEAD};
	EXPECT_EQ(Channel(def, ANIMCHANNEL_TORSO), torso);
	EXPECT_EQ(Channel(def, ANIMCHANNEL_LEGS), legs);
	EXPECT_EQ(Channel(def, ANIMCHANNEL_EYELIDS), eyelids);
	EXPECT_EQ(Channel(def, ANIMCHANNEL_HEAD), head);
	// The channel for all lists every joint, including those another channel has claimed. A
	// joint's own channel field names the claiming channel, and stays at ANIMCHANNEL_ALL for one
	// such as the origin that nobody claimed.
	EXPECT_EQ(Channel(def, ANIMCHANNEL_ALL).size(), static_cast<size_t>(TJ_COUNT));
	EXPECT_TRUE(Warned("Joint 'eyelid_left' assigned to multiple channels"));
	EXPECT_EQ(def->GetJoint(TJ_CHEST)->channel, ANIMCHANNEL_TORSO);
	EXPECT_EQ(def->GetJoint(TJ_EYELID_RIGHT)->channel, ANIMCHANNEL_EYELIDS);
	EXPECT_EQ(def->GetJoint(TJ_ORIGIN)->channel, ANIMCHANNEL_ALL);
	EXPECT_EQ(def->GetJoint(TJ_KNEE_LEFT)->parentNum, TJ_THIGH_LEFT);
	// Joint names are found whatever their case, unlike animation names, which must match exactly.
	EXPECT_EQ(def->FindJointByName("KNEE_left"), def->GetJoint(TJ_KNEE_LEFT));
	EXPECT_EQ(def->FindJointByName("tail"), nullptr);

	struct named_t {
		int number;
		const char *fullName;
		const char *alias;
		// How many animations play together under this one number.
		int synced;
		bool random, turn, idle, noTurn;
	};
	const named_t named[] = {
		{1, "idle", "idle", 1, false, false, false, false},
		{2, "walk", "walk", 1, true, true, false, false},
		{3, "walk2", "walk", 3, false, false, true, true},
		{4, "walk10", "walk", 1, false, false, false, false},
		{5, "run", "run", 1, false, false, false, false},
	};
	for (const named_t &n : named) {
		const axAnim *anim = def->GetAnim(n.number);
		ASSERT_NE(anim, nullptr) << n.fullName;
		EXPECT_STREQ(anim->FullName(), n.fullName);
		EXPECT_STREQ(anim->Name(), n.alias);
		EXPECT_EQ(anim->NumAnims(), n.synced) << n.fullName;
		EXPECT_EQ(anim->Flags().random_cycle_start, n.random) << n.fullName;
		EXPECT_EQ(anim->Flags().anim_turn, n.turn) << n.fullName;
		EXPECT_EQ(anim->Flags().prevent_idle_override, n.idle) << n.fullName;
		EXPECT_EQ(anim->Flags().ai_no_turn, n.noTurn) << n.fullName;
		// The walk steps on its third frame.
		EXPECT_EQ(anim->HasFrameCommands(), std::string(n.fullName) == "walk") << n.fullName;
		EXPECT_EQ(def->AnimNumberByFullName(n.fullName), n.number);
		// One past the last synced animation gives null: index 3 for walk2, which has 0 to 2.
		EXPECT_EQ(anim->MD5Anim(n.synced), nullptr);
	}
	// 0 is reserved for no animation. NumAnims() counts it, so 6 is already out of range.
	EXPECT_EQ(def->GetAnim(0), nullptr);
	EXPECT_EQ(def->GetAnim(6), nullptr);
	EXPECT_EQ(def->GetAnim(-1), nullptr);
	// 25 frames span 24 intervals, one second at 24 frames a second.
	EXPECT_EQ(def->GetAnim(2)->Length(), 1000);
	EXPECT_EQ(def->GetAnim(2)->NumFrames(), 25);
	// Each file holds one reference per named animation.
	EXPECT_EQ(animManager.GetAnim("models/test/walk.md5anim")->RefCount(), 2);
	EXPECT_TRUE(def->HasAnim("walk"));
	EXPECT_FALSE(def->HasAnim("walk2"));
	EXPECT_FALSE(def->HasAnim("Walk"));
	// A name ending in a digit is taken as a full name, so nothing is drawn at random, and "walk3"
	// gives 0 even though the alias "walk" exists.
	EXPECT_EQ(def->AnimNumberByName("walk2"), 3);
	EXPECT_EQ(def->AnimNumberByName("walk3"), 0);
	EXPECT_EQ(def->AnimNumberByName("Run"), 0);

	// A name without a trailing digit picks among its alias with the game's
	// generator: the matches in order, one of them by the next draw.
	const int walks[] = {2, 3, 4};
	for (int seed : {0, 1, 7, 1234, -99, 65535}) {
		gameLocal.random.SetSeed(seed);
		// A second generator with the same seed predicts the draw. RandomInt(3) gives 0 to 2, an
		// index into the three walks.
		axRandom mirror(seed);
		const int expected = walks[mirror.RandomInt(3)];
		EXPECT_EQ(def->AnimNumberByName("walk"), expected) << seed;
		// Equal seeds afterwards show that the lookup drew exactly once. An extra draw would shift
		// every later random number of the game.
		EXPECT_EQ(gameLocal.random.GetSeed(), mirror.GetSeed());
	}
	EXPECT_EQ(def->AnimNumberByName("run"), 5);

	// A joint list naming a joint twice holds it once; "-" takes it out.
	axList<int> list;
	// The names are worked through from left to right. "chest" goes in once, "*neck" adds the neck
	// and everything below it, and "-head" then removes the head alone, which leaves its eyelids
	// in. The unknown name only warns.
	def->JointListFromNames("chest chest *neck -head unknown", list);
	ASSERT_EQ(list.Num(), 4);
	EXPECT_EQ(list[0], TJ_CHEST);
	EXPECT_EQ(list[1], TJ_NECK);
	EXPECT_EQ(list[2], TJ_EYELID_LEFT);
	EXPECT_EQ(list[3], TJ_EYELID_RIGHT);
	EXPECT_TRUE(Warned("Unknown joint 'unknown' in 'chest chest *neck -head unknown' for model 'figure'"));
}

// The mesh looked up again is the model the manager holds under its name
// now, the one the definition kept or one put in its place.
TEST_F(DeclModelDefTest, TheMeshLookedUpAgainIsTheManagersModelOfItsName) {
	const axDeclModelDef *def = Parse(figure, "figure");
	ASSERT_NE(def, nullptr);
	axRenderModel *kept = def->ModelHandle();
	ASSERT_NE(kept, nullptr);
	EXPECT_EQ(def->LookUpModel(), kept);
	// Both models carry the same name, so the kept one must leave the manager before the other is
	// added.
	renderModelManager->RemoveModel(kept);
	axRenderModel *replaced = renderModelManager->AllocModel();
	replaced->InitEmpty(MESH);
	renderModelManager->AddModel(replaced);
	EXPECT_EQ(def->LookUpModel(), replaced);
	// The handle is the pointer stored while parsing. It does not follow the replacement as the
	// lookup does.
	EXPECT_EQ(def->ModelHandle(), kept);
	// The definition still points to the kept model, so the manager gets it back. The replacement
	// is taken off the list before it is freed, or the list would hold a dead pointer.
	renderModelManager->RemoveModel(replaced);
	renderModelManager->FreeModel(replaced);
	renderModelManager->AddModel(kept);
}

TEST_F(DeclModelDefTest, TheRestPoseIsTheMeshsJointsWithTheOffset) {
	const axDeclModelDef *def = Parse(figure, "figure");
	const axMd5Desc mesh = TestMesh();
	// The flag makes no difference to the rest pose: the offset is in every joint either way.
	for (bool removeOrigin : {false, true}) {
		int numJoints = 0;
		// BuildDefaultPose() replaces this pointer with an array it allocates, and the caller has
		// to free it with the aligned allocator's function.
		axJointMat *joints = nullptr;
		axBounds bounds;
		def->BuildDefaultPose(numJoints, joints, bounds, removeOrigin);
		ASSERT_EQ(numJoints, TJ_COUNT);
		for (int j = 0; j < TJ_COUNT; j++) {
			// The offset is added to each joint's position in model space, so no joint gets it
			// twice through its parent.
			const axVec3 expected = axVec3(mesh.joints[j].pos[0], mesh.joints[j].pos[1], mesh.joints[j].pos[2]) +
									axVec3(1, 2, 3);
			EXPECT_TRUE(joints[j].ToVec3().Compare(expected, 1e-5f)) << j << " " << joints[j].ToVec3().ToString();
			// The test mesh has unrotated joints and the offset only moves them, so the rotations
			// stay at identity.
			EXPECT_TRUE(joints[j].ToMat3().IsIdentity(1e-6f));
		}
		EXPECT_FALSE(bounds.IsCleared());
		Mem_FreeAligned(joints);
	}

	// Without a mesh the caller's array goes and the bounds are cleared.
	const axDeclModelDef *empty = Parse("model empty { }\n", "empty");
	int numJoints = 5;
	// A real allocation, since the call frees what it is given. It comes from the aligned
	// allocator to match the way it is released, and the test must not free it again.
	axJointMat *joints = static_cast<axJointMat *>(Mem_AllocAligned(sizeof(axJointMat)));
	axBounds bounds(axVec3(0, 0, 0));
	empty->BuildDefaultPose(numJoints, joints, bounds, false);
	EXPECT_EQ(joints, nullptr);
	EXPECT_TRUE(bounds.IsCleared());
	// The one animation counted is the reserved number 0.
	EXPECT_EQ(empty->NumAnims(), 1);
	EXPECT_EQ(empty->ModelHandle(), nullptr);
	EXPECT_EQ(empty->LookUpModel(), nullptr);
	EXPECT_STREQ(empty->ModelName(), "");
	EXPECT_EQ(empty->GetJointName(0), nullptr);
	EXPECT_EQ(empty->FindJointByName("origin"), nullptr);
}

// The child starts with idle, walk, walk2, walk10 and run. Its own walk replaces the inherited one
// in place, sneak is appended, and the removals close the gaps, which leaves walk, walk2, run and
// sneak.
TEST_F(DeclModelDefTest, InheritedDefinitionsAreCopiedOverriddenAndTrimmed) {
	const std::string text = figure +
		"model child {\n"
		"\tinherit figure\n"
		"\tanim walk models/test/run.md5anim\n"
		"\tanim sneak models/test/idle.md5anim\n"
		"\tremove walk10\n"
		"\tremove idle\n"
		"}\n"
		"model remesh { mesh models/test/other.md5mesh inherit figure }\n"
		"model stranger { inherit nothere mesh " + MESH + " }\n";
	// Has to exist and load, or "remesh" would fail on its own mesh before it reached the inherit
	// line.
	files.AddFile("models/test/other.md5mesh", WriteMd5Mesh(SampleMd5()));
	const axDeclModelDef *child = Parse(text, "child");
	ASSERT_EQ(child->GetState(), DS_PARSED);
	// walk keeps its place as number 1 once idle went; sneak comes last.
	const char *expected[] = {"walk", "walk2", "run", "sneak"};
	// Four animations plus the reserved number 0.
	ASSERT_EQ(child->NumAnims(), 5);
	for (int i = 0; i < 4; i++) {
		EXPECT_STREQ(child->GetAnim(i + 1)->FullName(), expected[i]);
		// Inherited animations are copies that belong to the child, not pointers to the parent's.
		EXPECT_EQ(child->GetAnim(i + 1)->ModelDef(), child);
	}
	EXPECT_STREQ(child->GetAnim(1)->MD5Anim(0)->Name(), "models/test/run.md5anim");
	EXPECT_EQ(child->GetOffset(), axVec3(1, 2, 3));
	EXPECT_EQ(child->NumJointsOnChannel(ANIMCHANNEL_TORSO), 2);
	// The parent keeps its own.
	const axDeclModelDef *parent = ModelDef("figure");
	EXPECT_STREQ(parent->GetAnim(2)->MD5Anim(0)->Name(), "models/test/walk.md5anim");

	// Inheriting after a mesh was given replaces that mesh with the parent's, so the order inside
	// a definition matters.
	EXPECT_STREQ(ModelDef("remesh")->ModelName(), MESH);
	const axDeclModelDef *stranger = ModelDef("stranger");
	// An unknown parent only draws a warning and parsing goes on. A parent that exists but failed
	// to parse makes the child fail too.
	EXPECT_EQ(stranger->GetState(), DS_PARSED);
	EXPECT_TRUE(Warned("Unknown model definition 'nothere'"));
}

TEST_F(DeclModelDefTest, EveryFailureWarnsAndLeavesTheDefaultDefinition) {
	struct failure_t {
		const char *body;
		const char *message;
	};
	// Stands in for "MESH " in the bodies below. The trailing space keeps the path apart from the
	// next token.
	const std::string mesh = std::string("mesh ") + MESH + " ";
	// Each body breaks one rule. Several first need a valid mesh, since channels and animations
	// are matched against its joints.
	const failure_t cases[] = {
		{"bogus", "unknown token 'bogus'"},
		{"mesh models/test/figure.lwo", "Invalid model for MD5 mesh"},
		{"mesh models/test/figure.MD5MESH", "Invalid model for MD5 mesh"},
		{"mesh models/test/none.md5mesh", "Model 'models/test/none.md5mesh' defaulted"},
		{"anim idle models/test/idle.md5anim", "Must specify mesh before defining anims"},
		{"channel torso ( spine )", "Must specify mesh before defining channels"},
		{"MESH channel arms ( spine )", "Unknown channel 'arms'"},
		{"MESH channel all ( spine )", "Unknown channel 'all'"},
		{"MESH channel torso spine", "Expected { after 'torso'\n"},
		{"MESH channel torso ( spine", "Unexpected end of file"},
		{"MESH anim idle models/test/none.md5anim", "Couldn't load anim 'models/test/none.md5anim'"},
		{"MESH anim idle models/test/idle.md5mesh", "Couldn't load anim 'models/test/idle.md5mesh'"},
		{"MESH anim idle models/test/idle.md5anim anim idle models/test/walk.md5anim", "Duplicate anim 'idle'"},
		{"MESH anim a1 models/test/idle.md5anim", "Invalid animation name 'a1'"},
		{"MESH anim b models/test/idle.md5anim", "Invalid animation name 'b'"},
		{"MESH anim idle models/test/idle.md5anim { loop }", "Unknown command 'loop'"},
		{"MESH anim walk models/test/walk.md5anim, models/test/run.md5anim",
			"Anim 'models/test/run.md5anim' does not match length of anim 'models/test/walk.md5anim'"},
		// Equal frame counts, other rates: lengths are compared in milliseconds.
		{"MESH anim walk models/test/walk.md5anim, models/test/walk_fast.md5anim",
			"Anim 'models/test/walk_fast.md5anim' does not match length of anim 'models/test/walk.md5anim'"},
		{"MESH anim walk models/test/walk.md5anim, models/test/walk_b.md5anim, models/test/walk_c.md5anim, "
		 "models/test/walk_slow.md5anim",
			"Exceeded max synced anims (3)"},
		// The length is compared before the count.
		{"MESH anim walk models/test/walk.md5anim, models/test/walk_b.md5anim, models/test/walk_c.md5anim, "
		 "models/test/run.md5anim",
			"Anim 'models/test/run.md5anim' does not match length of anim 'models/test/walk.md5anim'"},
		{"offset ( 1 2 )", "Expected vector following 'offset'"},
		{"remove idle", "Couldn't find anim 'idle' to remove"},
		{"MESH anim idle models/test/idle.md5anim remove idle",
			"Anim 'idle' was not inherited.  Anim should be removed from the model def."},
		{"inherit broken", "inherited model definition 'broken' defaulted"},
	};
	for (const failure_t &c : cases) {
		std::string body = c.body;
		// The search includes the space, so the upper case extension in "figure.MD5MESH", at the
		// end of its body, is left alone. The 5 below is the length of the word and its space.
		const size_t at = body.find("MESH ");
		if (at != std::string::npos) {
			body.replace(at, 5, mesh);
		}
		// "broken" is in the text every time but is parsed only when something inherits it, so its
		// own failure does not get in the way of the other cases.
		const axDeclModelDef *def = Parse("model broken { bogus }\nmodel failing {\n" + body + "\n}\n", "failing");
		ASSERT_NE(def, nullptr) << c.body;
		EXPECT_EQ(def->GetState(), DS_DEFAULTED) << c.body;
		const std::string message = c.message;
		bool warned = false;
		for (const std::string &w : common->warnings) {
			// Only the end of a warning is compared, because other text may stand before the
			// message. The sizes are checked first: the subtraction is unsigned and would wrap for
			// a warning shorter than the message.
			warned |= w.size() >= message.size() && w.compare(w.size() - message.size(), message.size(), message) == 0;
		}
		EXPECT_TRUE(warned) << c.body << " warned: " << (common->warnings.empty() ? "" : common->warnings[0]);
		// Whatever was parsed before the failure is dropped: the mesh, its joints and the
		// animations already added. Only the reserved number 0 is left.
		EXPECT_EQ(def->ModelHandle(), nullptr) << c.body;
		EXPECT_EQ(def->NumAnims(), 1) << c.body;
		EXPECT_EQ(def->NumJoints(), 0) << c.body;
	}
	// The files the failed definitions held are released.
	EXPECT_EQ(animManager.GetAnim("models/test/walk.md5anim")->RefCount(), 0);
}

TEST_F(DeclModelDefTest, InheritingADefinitionBeingParsedFailsInsteadOfRecursing) {
	const std::string text = "model self { inherit self }\n"
							 "model first { inherit second }\n"
							 "model second { inherit first }\n";
	// Parse() reloads everything, so each name in turn is the one where the parsing starts.
	for (const char *name : {"self", "first", "second"}) {
		const axDeclModelDef *def = Parse(text, name);
		EXPECT_EQ(def->GetState(), DS_DEFAULTED) << name;
		EXPECT_NE(common->printed.find("inherited model definition '"), std::string::npos) << name;
	}
	// Parsing "first" leads to "second", which asks for "first" while it is still being parsed.
	// "second" therefore fails on 'first', and "first" then fails on 'second'. The inner message
	// is looked for in the printed text and the outer one among the warnings.
	const axDeclModelDef *first = Parse(text, "first");
	EXPECT_NE(common->printed.find("inherited model definition 'first' defaulted\n"), std::string::npos);
	EXPECT_TRUE(Warned("inherited model definition 'second' defaulted"));
	EXPECT_EQ(first->NumAnims(), 1);
}

// Unlike the failures above, which end in a default definition, a skeleton that does not match the
// mesh raises an error that leaves ModelDef() as an exception.
TEST_F(DeclModelDefTest, AnAnimationOfAnotherSkeletonIsAGameError) {
	// After the last joint is dropped, the component indices are assigned anew and each frame is
	// cut to the new total. The file stays well formed and differs from the mesh only in its joint
	// count.
	axMd5AnimDesc fewer = TestAnim(3, 24, 7, WavyValue);
	fewer.joints.pop_back();
	AssignMd5AnimComponents(fewer);
	for (auto &frame : fewer.frames) {
		frame.resize(static_cast<size_t>(fewer.numAnimatedComponents));
	}
	axMd5AnimDesc renamed = TestAnim(3, 24, 7, WavyValue);
	// Differs only in case, which is enough: this comparison is exact although FindJointByName()
	// ignores case.
	renamed.joints[TJ_NECK].name = "Neck";
	axMd5AnimDesc reparented = TestAnim(3, 24, 7, WavyValue);
	// Names and count still match the mesh, so the parent is the only difference left to detect.
	reparented.joints[TJ_HEAD].parent = TJ_CHEST;
	const struct {
		const char *file;
		axMd5AnimDesc desc;
		const char *message;
	} cases[] = {
		{"models/test/fewer.md5anim", fewer,
			"Model 'models/test/figure.md5mesh' has different # of joints than anim 'models/test/fewer.md5anim'"},
		{"models/test/renamed.md5anim", renamed,
			"Model 'models/test/figure.md5mesh''s joint names don't match anim 'models/test/renamed.md5anim''s"},
		{"models/test/reparented.md5anim", reparented,
			"Model 'models/test/figure.md5mesh' has different joint hierarchy than anim "
			"'models/test/reparented.md5anim'"},
	};
	for (const auto &c : cases) {
		files.AddFile(c.file, WriteMd5Anim(c.desc));
		files.AddFile("def/test.def", std::string("model odd { mesh ") + MESH + " anim idle " + c.file + " }\n");
		// The steps of Parse() are spelled out here so that only ModelDef(), where the parsing
		// happens, stands inside the expected throw.
		ReloadDecls();
		common->Clear();
		EXPECT_THROW(ModelDef("odd"), axException) << c.file;
		ASSERT_FALSE(common->errors.empty());
		EXPECT_EQ(common->errors.back(), c.message);
	}
}

// Both ends of the range are tried: -1, and the first number past the last joint or channel.
TEST_F(DeclModelDefTest, AccessorsRefuseJointsAndChannelsOutOfRange) {
	const axDeclModelDef *def = Parse(figure, "figure");
	EXPECT_STREQ(def->GetJointName(TJ_KNEE_RIGHT), "knee_right");
	const struct {
		std::function<void()> call;
		const char *message;
	} cases[] = {
		{[&] { def->GetJoint(TJ_COUNT); }, "axDeclModelDef::GetJoint : joint handle out of range"},
		{[&] { def->GetJoint(-1); }, "axDeclModelDef::GetJoint : joint handle out of range"},
		{[&] { def->GetJointName(TJ_COUNT); }, "axDeclModelDef::GetJointName : joint handle out of range"},
		{[&] { def->NumJointsOnChannel(5); }, "axDeclModelDef::NumJointsOnChannel : channel out of range"},
		{[&] { def->GetChannelJoints(-1); }, "axDeclModelDef::GetChannelJoints : channel out of range"},
	};
	for (const auto &c : cases) {
		// Emptied for each case, so the last error cannot be one left over from the case before.
		common->errors.clear();
		EXPECT_THROW(c.call(), axException) << c.message;
		ASSERT_FALSE(common->errors.empty());
		EXPECT_EQ(common->errors.back(), c.message);
	}
}

}  // namespace
