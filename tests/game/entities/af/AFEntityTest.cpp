// Ragdolls and figures with heads: falling, gibs, sounds, saves and damage.
#include "tests/game/entities/af/AFEntityTest.h"

#include <string>
#include <vector>

#include "framework/CmdSystem.h"
#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/framework/GameCommands.h"
#include "lib/core/Exception.h"
#include "tests/game/SaveStreams.h"
#include "game/physics/AFConstraint_Contact.h"
#include "tests/game/physics/AFTest.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/NullRenderWorld.h"
#include "tests/game/script/ScriptValues.h"

namespace {

using AFEntityTest = axAFEntityTest;

// Spawns vorn ragdolls and figures with an attached head in a test room, drives them with events,
// impulses and the game clock, and checks what physics, damage, sound, overlays, scripts and saves
// leave behind. The shared fixture supplies the declarations and the room; a derived one spawns a
// body with its head before each of its tests. A fresh ragdoll rests in its pose until
// EV_Activate, so tests about motion send that first. SaveAndRestore deletes the entities it is
// given, so values to compare are copied out before it. Settings and the render world are global
// and are set back by the tests that change them.
TEST_F(AFEntityTest, ANewGravitySettingReachesLooseFiguresAtOnce) {
	axAFEntity_Generic *ragdoll = SpawnRagdoll("ragdoll1");
	ASSERT_NE(ragdoll, nullptr);
	const float setting = g_gravity.GetFloat();
	g_gravity.SetFloat(400.0f);
	// No game frame runs between the change and the check, so the update is called by hand. The
	// setting is a positive strength and the vector points down: 400 gives -400 along z.
	gameLocalObject.UpdateGravity();
	EXPECT_EQ(ragdoll->GetPhysics()->GetGravity(), axVec3(0.0f, 0.0f, -400.0f));
	g_gravity.SetFloat(setting);
	gameLocalObject.UpdateGravity();
	EXPECT_EQ(ragdoll->GetPhysics()->GetGravity(), axVec3(0.0f, 0.0f, -setting));
}

TEST_F(AFEntityTest, TheRagdollStandsUntilActivatedThenFallsAndSettlesOnTheFloor) {
	axAFEntity_Generic *ragdoll = SpawnRagdoll("ragdoll1");
	ASSERT_NE(ragdoll, nullptr);
	EXPECT_TRUE(ragdoll->IsActiveAF());
	EXPECT_EQ(ragdoll->GetPhysics(), ragdoll->GetAFPhysics());
	EXPECT_TRUE(ragdoll->flags.takedamage);
	ASSERT_NE(ragdoll->GetCombatModel(), nullptr);
	axPhysics_AF *phys = ragdoll->GetAFPhysics();
	// Placed where it was spawned, in its pose: the head above the feet.
	EXPECT_TRUE(phys->GetOrigin(0).Compare(axVec3(0, 0, 37.5f), 0.01f)) << phys->GetOrigin(0).ToString();
	EXPECT_GT(phys->GetOrigin(phys->GetBodyId("head")).z, 60.0f);
	EXPECT_TRUE(ragdoll->renderEntity.origin.Compare(axVec3(0, 0, 1), 0.01f)) << ragdoll->renderEntity.origin.ToString();
	// Body 0 sits 36.5 above the entity's origin: 1 + 36.5 = 37.5 for the first ragdoll, 10 + 36.5
	// = 46.5 here. The quarter turn must not shift it sideways.
	axAFEntity_Generic *moved = SpawnRagdoll("moved", {{"origin", "100 50 10"}, {"angle", "90"}});
	EXPECT_TRUE(moved->renderEntity.origin.Compare(axVec3(100, 50, 10), 0.01f)) << moved->renderEntity.origin.ToString();
	EXPECT_TRUE(moved->GetAFPhysics()->GetOrigin(0).Compare(axVec3(100, 50, 46.5f), 0.01f))
		<< moved->GetAFPhysics()->GetOrigin(0).ToString();
	axVec3 joint;
	axMat3 jointAxis;
	// Relative to the origin at 100 50 10 the expected eye is (-1.5, 4, 67): 4 ahead along +y, 1.5
	// to the left and 67 up. An unturned pose would have the 4 along x instead.
	ASSERT_TRUE(moved->GetJointWorldTransform(moved->GetAnimator()->GetJointHandle("eye_left"), gameLocal.time, joint,
		jointAxis));
	// Turned to face +y, its left eye lies towards -x.
	EXPECT_TRUE(joint.Compare(axVec3(98.5f, 54, 77), 0.05f)) << joint.ToString();
	EXPECT_TRUE(phys->IsAtRest());
	// Half a second of game time without activation shows that the figure really is held, not just
	// still in its first frame.
	RunUntil(gameLocal.time + 500);
	EXPECT_TRUE(phys->IsAtRest());

	ragdoll->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_FALSE(phys->IsAtRest());
	RunUntil(gameLocal.time + 6000);
	EXPECT_TRUE(phys->IsAtRest());
	// Every body lies on the room's floor.
	for (int i = 0; i < phys->GetNumBodies(); i++) {
		// The two checks bound each body from both sides: its lowest point stays above z 0, so it
		// did not sink in, and its bounds start below 20, so nothing still stands or hangs. The
		// head began above 60.
		const axBounds &bounds = phys->GetAbsBounds(i);
		EXPECT_GT(LowestPoint(*phys->GetBody(i)), 0.0f) << phys->GetBody(i)->GetName().Text();
		EXPECT_LT(bounds[0].z, 20.0f) << phys->GetBody(i)->GetName().Text();
	}
	// The skeleton follows the bodies.
	axVec3 head;
	axMat3 axis;
	ASSERT_TRUE(ragdoll->GetJointWorldTransform(ragdoll->GetAnimator()->GetJointHandle("head"), gameLocal.time, head,
		axis));
	EXPECT_LT(head.z, 20.0f);
}

// Dropped across a step's edge with a turn, the ragdoll lies on the edge
// and comes to rest: no body creeps down it, and the pelvis keeps its
// contact with the step every step rather than every other one.
TEST_F(AFEntityTest, ARagdollLyingAcrossAStepsEdgeComesToRest) {
	// The fixture's SetUp has already loaded a room. The clip world is shut down before the
	// collision map is freed, in the order SetUp itself uses, and only then does LoadLevel bring
	// in the map built here.
	gameLocal.clip.Shutdown();
	collisionModelManager->FreeMap();
	axMapFile source;
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxRoom(world, axBounds(axVec3(-256, -256, 0), axVec3(256, 256, 256)), 64.0f, "textures/wall");
	// A step 16 high whose edge runs along y at x -16.
	AddBoxBrush(world, axBounds(axVec3(-16, -256, 0), axVec3(256, 256, 16)), "textures/wall");
	source.AddEntity(world);
	LoadLevel(source);
	// The step's top is at z 16, so 17 starts the figure 1 above it, as the usual origin does
	// above the floor. At x 0 it is 16 from the edge, near enough to fall across it.
	axAFEntity_Generic *ragdoll = SpawnRagdoll("ragdoll1", {{"origin", "0 0 17"}, {"init_avelocity", "0 3 0"}});
	ASSERT_NE(ragdoll, nullptr);
	axPhysics_AF *phys = ragdoll->GetAFPhysics();
	ragdoll->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	RunUntil(gameLocal.time + 3000);
	// The next second, a window of the rest rule.
	std::vector<axMat3> axes;
	for (int i = 0; i < phys->GetNumBodies(); i++) {
		axes.push_back(phys->GetAxis(i));
	}
	const int pelvisId = phys->GetBodyId("pelvis");
	const axAFBody *pelvis = phys->GetBody(pelvisId);
	float pelvisAcceleration = 0.0f;
	int framesWithoutContact = 0;
	// 62 frames of 16 ms are 992 ms. A figure that comes to rest earlier ends the loop, since a
	// resting figure has no more motion to measure; both tallies then keep what they had.
	for (int frame = 0; frame < 62; frame++) {
		RunUntil(gameLocal.time + 16);
		if (phys->IsAtRest()) {
			break;
		}
		// The peak over the frames is kept, not a mean, so a single jolt is enough to fail. Only
		// the first three components of the acceleration are taken.
		pelvisAcceleration = std::max(pelvisAcceleration,
			axVec3(pelvis->acceleration[0], pelvis->acceleration[1], pelvis->acceleration[2]).Length());
		axAFConstraint_Contact *contacts[10];
		// The comparison adds 1 for a frame in which the pelvis has no contact. A contact held
		// only every other frame would count about 31 over the full window, where 0 is wanted.
		framesWithoutContact += phys->GetBodyContactConstraints(pelvisId, contacts, 10) == 0;
	}
	EXPECT_LT(pelvisAcceleration, 40.0f);
	EXPECT_EQ(framesWithoutContact, 0);
	for (const char *name : { "upperarm_left", "forearm_left", "upperarm_right", "forearm_right" }) {
		const int id = phys->GetBodyId(name);
		// The old axis transposed times the new one is the turn made during the window. The trace
		// of a rotation is 1 + 2 cos(angle), so (trace - 1) / 2 is the cosine handed to
		// LimitDegrees; a turn of 10 degrees has a trace of about 2.97.
		const axMat3 turn = axes[id].Transpose() * phys->GetAxis(id);
		EXPECT_LT(LimitDegrees((turn[0][0] + turn[1][1] + turn[2][2] - 1.0f) * 0.5f), 10.0f) << name;
	}
	RunUntil(gameLocal.time + 2000);
	EXPECT_TRUE(phys->IsAtRest());
	// It lies on the step, not on the floor below it.
	EXPECT_GT(phys->GetOrigin(pelvisId).z, 16.0f);
}

// The limit is strict: -20 stays whole and -21 gibs. The last two rows show that at -30 a missing
// gib key or a cleared takedamage each prevents it alone. Every row gets its own ragdoll, so an
// earlier gib cannot carry over.
TEST_F(AFEntityTest, DamageGibsBelowMinusTwentyWhenGibIsSet) {
	const struct {
		int health;
		bool gib;
		bool takedamage;
		bool gibbed;
	} cases[] = {
		{-15, true, true, false},
		{-20, true, true, false},
		{-21, true, true, true},
		{-30, true, true, true},
		{-30, false, true, false},
		{-30, true, false, false},
	};
	int n = 0;
	for (const auto &c : cases) {
		const std::string name = "gib" + std::to_string(n++);
		axAFEntity_Generic *ragdoll = SpawnRagdoll(name.c_str(), {{"gib", c.gib ? "1" : "0"}});
		ragdoll->flags.takedamage = c.takedamage;
		// The damage_test declaration deals 0 damage, so the health set here is what decides the
		// case, and it must read the same afterwards.
		ragdoll->health = c.health;
		// A gib moves this shared time 200 ms on, and the clock stands still between the rows.
		// Without the reset the gib at -21 would block the one expected at -30.
		gameLocal.nextGibTime = 0;
		ragdoll->Damage(nullptr, nullptr, axVec3(1, 0, 0), "damage_test", 1.0f, 0);
		EXPECT_EQ(ragdoll->IsGibbed(), c.gibbed) << c.health << " " << c.gib << " " << c.takedamage;
		EXPECT_EQ(ragdoll->health, c.health);
	}
}

TEST_F(AFEntityTest, GibEffectsComeOncePerIntervalAndTheEntityGoesAfterFourSeconds) {
	axAFEntity_Generic *first = SpawnRagdoll("first");
	axAFEntity_Generic *second = SpawnRagdoll("second");
	const int start = gameLocal.time;
	first->ProcessEvent(&EV_Gib, "damage_test");
	// This comes in the same millisecond as the first gib, inside its interval, so the second
	// ragdoll is not marked as gibbed. Its removal is still due, as the checks at the end show.
	second->ProcessEvent(&EV_Gib, "damage_test");
	EXPECT_TRUE(first->IsGibbed());
	EXPECT_FALSE(second->IsGibbed());
	EXPECT_EQ(gameLocal.nextGibTime, start + 200);
	EXPECT_EQ(first->GetAFPhysics()->GetContents(), 0x400);
	// The slot numbers are read while both entities exist. After the removal the pointers dangle,
	// so the slots are looked up instead; 3900 and 4100 ms bracket the four seconds.
	const int firstNum = first->entityNumber, secondNum = second->entityNumber;
	RunUntil(start + 3900);
	EXPECT_EQ(gameLocal.entities[firstNum], first);
	RunUntil(start + 4100);
	EXPECT_EQ(gameLocal.entities[firstNum], nullptr);
	EXPECT_EQ(gameLocal.entities[secondNum], nullptr);

	// Without blood effects the entity is only marked.
	g_bloodEffects.SetBool(false);
	axAFEntity_Generic *plain = SpawnRagdoll("plain");
	plain->Gib(axVec3(0, 0, 1), "damage_test");
	EXPECT_TRUE(plain->IsGibbed());
	g_bloodEffects.SetBool(true);
}

// The rows build on one another: 80 is too slow; 140 plays and sets the next time to now + 500;
// 400 ms later even 250 is silent; 101 ms more makes 501, past the pause, and it plays again.
TEST_F(AFEntityTest, ABounceSoundNeedsASpeedAndAPauseOfHalfASecond) {
	axAFEntity_Generic *ragdoll = SpawnRagdoll("ragdoll1");
	axTraceResult trace = {};
	trace.c.normal.Set(0, 0, 1);
	const struct {
		float speed;
		int advance;
		bool plays;
	} cases[] = {{-80, 0, false}, {-140, 0, true}, {-250, 400, false}, {-250, 101, true}};
	for (const auto &c : cases) {
		gameLocal.time += c.advance;
		// A silent bounce must leave the next sound time untouched, or a run of quick knocks would
		// keep pushing the next sound away.
		const int before = ragdoll->GetNextSoundTime();
		EXPECT_FALSE(ragdoll->Collide(trace, axVec3(0, 0, c.speed)));
		EXPECT_EQ(ragdoll->GetNextSoundTime(), c.plays ? gameLocal.time + 500 : before) << c.speed << " " << c.advance;
	}
}

TEST_F(AFEntityTest, CombatContentsSwitchedOffTwiceComeBackOnce) {
	axAFEntity_Generic *ragdoll = SpawnRagdoll("ragdoll1");
	axClipModel *combat = ragdoll->GetCombatModel();
	ASSERT_NE(combat, nullptr);
	const int contents = combat->GetContents();
	EXPECT_EQ(contents, 0x800);
	ragdoll->SetCombatContents(false);
	// The second call finds contents of 0. If it stored those as the value to bring back,
	// switching on again would give 0 and the figure would stay out of reach of combat traces.
	ragdoll->SetCombatContents(false);
	EXPECT_EQ(combat->GetContents(), 0);
	ragdoll->SetCombatContents(true);
	EXPECT_EQ(combat->GetContents(), contents);
}

TEST_F(AFEntityTest, AScriptTraceOnAFiguresMeshNamesTheJointAndItsBody) {
	// The first trace ends at z 200, inside the mesh linked there with bounds from 192 to 208. The
	// second stops at 250, short of them, and must clear what the first one left in the joint and
	// body names.
	Compile("string joint, body, missJoint, missBody;\n"
			"void main() {\n"
			"sys.tracePoint('0 0 300', '0 0 200', 2048, $other);\n"
			"joint = sys.getTraceJoint(); body = sys.getTraceBody();\n"
			"sys.tracePoint('0 0 300', '0 0 250', 2048, $other);\n"
			"missJoint = sys.getTraceJoint(); missBody = sys.getTraceBody();\n"
			"}\n");
	axAFEntity_Generic *ragdoll = SpawnRagdoll("ragdoll1");
	// The script's $other needs an entity of that name when main runs. It stands 500 units away,
	// clear of the vertical trace at x 0.
	SpawnRagdoll("other", {{"origin", "500 0 1"}});
	ASSERT_TRUE(ragdoll->IsActiveAF());
	// A mesh of the figure's own whose trace hits its "head" joint.
	const int mesh = 77;
	// This render world answers from tables keyed by the mesh handle, so the test chooses the hit
	// itself: fraction 0.5 between 300 and 200 is the point at z 250.
	axTableRenderWorld meshWorld;
	renderEntity_t re = {};
	re.bounds = axBounds(axVec3(-8.0f, -8.0f, -8.0f), axVec3(8.0f, 8.0f, 8.0f));
	meshWorld.entities[mesh] = re;
	renderTraceResult_t hit = {};
	hit.fraction = 0.5f;
	hit.point = axVec3(0.0f, 0.0f, 250.0f);
	hit.normal = axVec3(0.0f, 0.0f, 1.0f);
	hit.jointNumber = ragdoll->GetAnimator()->GetJointHandle("head");
	ASSERT_GE(hit.jointNumber, 0);
	meshWorld.hits[mesh] = hit;
	axRenderWorld *const kept = gameLocal.gameRenderWorld;
	gameLocal.gameRenderWorld = &meshWorld;
	axClipModel model(mesh);
	// Linked with the ragdoll as its entity, the mesh has its joint number looked up in the
	// ragdoll's skeleton, where the handle was taken from.
	model.Link(gameLocal.clip, ragdoll, 0, axVec3(0.0f, 0.0f, 200.0f), axMat3::identity);
	// An EXPECT, not an ASSERT: a script error must not leave the test here, or the game would
	// keep a pointer to the local render world after it is gone.
	EXPECT_EQ(ScriptRunError(gameLocal.program, "main"), "");
	model.Unlink();
	gameLocal.gameRenderWorld = kept;
	EXPECT_EQ(ScriptString(gameLocal.program, "joint"), "head");
	EXPECT_EQ(ScriptString(gameLocal.program, "body"), "head");
	EXPECT_EQ(ScriptString(gameLocal.program, "missJoint"), "") << "a trace that hit nothing";
	EXPECT_EQ(ScriptString(gameLocal.program, "missBody"), "");
}

TEST_F(AFEntityTest, SaveStateCarriesThePoseAndTheBindKeys) {
	axAFEntity_Generic *ragdoll =
		SpawnRagdoll("ragdoll1", {{"bindConstraint held", "ballAndSocket pelvis hips"}, {"bindToJoint", "hips"}});
	// The dictionary starts empty, so each key found was written by SaveState. The two bind keys
	// must come through although the figure has no "bind" key, which must not be made up.
	axDict state;
	ragdoll->SaveState(state);
	EXPECT_STREQ(state.GetString("bindConstraint held"), "ballAndSocket pelvis hips");
	EXPECT_STREQ(state.GetString("bindToJoint"), "hips");
	EXPECT_FALSE(state.FindKey("bind"));
	EXPECT_NE(state.FindKey("body head"), nullptr);
	// A pose stored in the keys is where the figure spawns.
	axAFEntity_Generic *posed = SpawnRagdoll("ragdoll2", {{"body head", "40 50 10 0 90 0"}});
	// The first three numbers of the "body head" key are the body's place in the world, not an
	// offset from the entity, whose origin is still 0 0 1.
	const axAFBody *head = posed->GetAFPhysics()->GetBody("head");
	EXPECT_TRUE(head->current->origin.Compare(axVec3(40, 50, 10), 1e-3f)) << head->current->origin.ToString();
}

TEST_F(AFEntityTest, TheEditingDialogOpensTheFigureEditorOnTheSpawnArguments) {
	axAFEntity_Generic *ragdoll = SpawnRagdoll("ragdoll1", {});
	ragdoll->ShowEditingDialog();
	EXPECT_EQ(common->editorToolFlags, EDITOR_AF);
	// The addresses are compared: the editor gets the entity's own arguments, not a copy of them.
	EXPECT_EQ(common->editorToolArgs, &ragdoll->spawnArgs);
}

// Whether each body collides is what the figure's last step or its entity
// left: a restore keeps it, where the figure's load would leave every body
// as the load made them.
TEST_F(AFEntityTest, ARestoredFigureKeepsWhichOfItsBodiesCollide) {
	axAFEntity_Generic *ragdoll = SpawnRagdoll("ragdoll1");
	ragdoll->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	RunUntil(gameLocal.time + 320);
	axPhysics_AF *a = ragdoll->GetAFPhysics();
	std::vector<bool> enabled;
	for (int i = 0; i < a->GetNumBodies(); i++) {
		// Bodies 0, 3, 6 and so on are switched off and the rest on. With both kinds present, a
		// restore that left all bodies alike would fail.
		enabled.push_back(i % 3 != 0);
		if (enabled.back()) {
			a->GetBody(i)->GetClipModel()->Enable();
		} else {
			a->GetBody(i)->GetClipModel()->Disable();
		}
	}
	const std::vector<axEntity *> restored = SaveAndRestore({ragdoll});
	axPhysics_AF *b = static_cast<axAFEntity_Generic *>(restored[0])->GetAFPhysics();
	ASSERT_EQ(b->GetNumBodies(), static_cast<int>(enabled.size()));
	for (int i = 0; i < b->GetNumBodies(); i++) {
		EXPECT_EQ(b->GetBody(i)->GetClipModel()->IsEnabled(), enabled[static_cast<size_t>(i)])
			<< b->GetBody(i)->GetName().Text();
	}
}

TEST_F(AFEntityTest, ARestoredRagdollHasItsFigureBodiesAndFields) {
	axAFEntity_Generic *ragdoll = SpawnRagdoll("ragdoll1");
	ragdoll->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	RunUntil(gameLocal.time + 320);
	ragdoll->KeepRunningPhysics();
	ragdoll->SetCombatContents(false);
	std::vector<axVec3> origins;
	axPhysics_AF *a = ragdoll->GetAFPhysics();
	for (int i = 0; i < a->GetNumBodies(); i++) {
		// The origins are copied because the save deletes the ragdoll and its physics with it.
		// They are compared exactly later on, with no tolerance.
		origins.push_back(a->GetOrigin(i));
	}
	const axVec3 baseOrigin = ragdoll->GetAF().GetBaseOrigin();
	std::vector<axEntity *> objects;
	try {
		objects = SaveAndRestore({ragdoll});
	} catch (const axException &err) {
		// A refused restore throws. FAIL reports its text and leaves the test, so the empty list
		// is not indexed below.
		FAIL() << err.GetError();
	}
	ASSERT_EQ(objects.size(), 1u);
	axAFEntity_Generic *restored = static_cast<axAFEntity_Generic *>(objects[0]);
	EXPECT_TRUE(restored->IsActiveAF());
	EXPECT_STREQ(restored->GetAFName(), "vorn");
	EXPECT_EQ(restored->GetPhysics(), restored->GetAFPhysics());
	axPhysics_AF *b = restored->GetAFPhysics();
	ASSERT_EQ(b->GetNumBodies(), static_cast<int>(origins.size()));
	for (int i = 0; i < b->GetNumBodies(); i++) {
		EXPECT_EQ(b->GetOrigin(i), origins[static_cast<size_t>(i)]) << b->GetBody(i)->GetName().Text();
	}
	EXPECT_EQ(restored->GetAF().GetBaseOrigin(), baseOrigin);
	EXPECT_EQ(restored->GetAF().GetJointMods().Num(), 14);
	EXPECT_FALSE(restored->IsGibbed());
	// Switched off when saved, the combat contents come back on.
	ASSERT_NE(restored->GetCombatModel(), nullptr);
	// The contents were 0 when saved, so 0x800 can only return if the remembered value went
	// through the save as well.
	restored->SetCombatContents(true);
	EXPECT_EQ(restored->GetCombatModel()->GetContents(), 0x800);
}

}  // namespace

namespace {

// A figure with a second vorn as its head, on the neck.
class AFHeadTest : public axAFEntityTest {
protected:
	void SetUp() override {
		// The base runs first: the entityDef below names the model and the figure that it loads,
		// and the spawn needs its room.
		axAFEntityTest::SetUp();
		AddDecls("def/af_head.def", "entityDef vorn_headed { \"spawnclass\" \"axAFEntity_WithAttachedHead\" "
									"\"model\" \"monster_vorn\" \"articulatedFigure\" \"vorn\" \"def_head\" "
									"\"monster_vorn\" \"head_joint\" \"neck\" \"bleed\" \"2\" \"nodrop\" \"1\" }\n");
		body = static_cast<axAFEntity_WithAttachedHead *>(
			SpawnArgs({{"classname", "vorn_headed"}, {"name", "headed"}, {"origin", "0 0 1"}}));
		// A fatal failure in SetUp keeps googletest from running the test's body, so the tests use
		// both pointers without checking them.
		ASSERT_NE(body, nullptr);
		head = body->GetHead();
		ASSERT_NE(head, nullptr);
	}

	axAFEntity_WithAttachedHead *body = nullptr;
	// Both pointers refer to entities in the game's slots and do not own them. They dangle once a
	// test deletes the head or passes the pair to SaveAndRestore.
	axAFAttachment *head = nullptr;
};

TEST_F(AFHeadTest, TheHeadSitsOnItsJointAndGoesWithTheBody) {
	EXPECT_STREQ(head->GetName(), "headed_head");
	EXPECT_EQ(head->GetBody(), body);
	EXPECT_EQ(head->GetAttachJoint(), body->GetAnimator()->GetJointHandle("neck"));
	EXPECT_EQ(head->bindMaster, body);
	// The body's key holds 2 and the head's reads 1, so the value is not simply copied across.
	EXPECT_STREQ(head->spawnArgs.GetString("bleed"), "1");
	EXPECT_TRUE(head->flags.takedamage);
	body->Hide();
	EXPECT_TRUE(head->IsHidden());
	body->Show();
	EXPECT_FALSE(head->IsHidden());
	// A push on the head moves the body's figure body that holds the neck.
	axPhysics_AF *phys = body->GetAFPhysics();
	const int neckBody = phys->GetBodyId("head");
	// The impulse goes in through the head entity but is read back from the body's physics, which
	// shows that it was passed on.
	head->ApplyImpulse(nullptr, 0, phys->GetOrigin(neckBody), axVec3(0, 5000, 0));
	EXPECT_GT(phys->GetLinearVelocity(neckBody).y, 0.0f);
	// Gibbing hides the head with the body.
	body->Gib(axVec3(0, 0, 1), "damage_test");
	EXPECT_TRUE(head->IsHidden());
}

// Spawned by its class alone, as a client spawns what a snapshot names: no
// figure to take, so the body keeps the physics it has.
TEST_F(AFHeadTest, ABodyWithoutAFigureKeepsItsOwnPhysics) {
	axDict args;
	args.Set("name", "bare");
	args.Set("origin", "64 0 1");
	axEntity *bare = gameLocal.SpawnEntityType(axAFEntity_WithAttachedHead::Type, &args);
	ASSERT_NE(bare, nullptr);
	EXPECT_FALSE(bare->GetPhysics()->IsType(axPhysics_AF::Type));
	EXPECT_EQ(bare->GetPhysics()->GetOrigin(), axVec3(64, 0, 1));
}

TEST_F(AFHeadTest, ADetachedHeadDropsDamageAndTakesItsOwnPush) {
	head->ClearBody();
	EXPECT_EQ(head->GetBody(), nullptr);
	EXPECT_EQ(head->GetAttachJoint(), -1);
	EXPECT_TRUE(head->IsHidden());
	const int health = body->health = 50;
	head->Damage(nullptr, nullptr, axVec3(1, 0, 0), "damage_test", 1.0f, 0);
	EXPECT_EQ(body->health, health);
	// The same push moved this figure body while the head was attached. After ClearBody its
	// velocity must stay exactly as it was.
	const axVec3 before = body->GetAFPhysics()->GetLinearVelocity(body->GetAFPhysics()->GetBodyId("head"));
	head->ApplyImpulse(nullptr, 0, head->GetPhysics()->GetOrigin(), axVec3(0, 5000, 0));
	EXPECT_EQ(body->GetAFPhysics()->GetLinearVelocity(body->GetAFPhysics()->GetBodyId("head")), before);
}

TEST_F(AFHeadTest, OverlaysGoOntoTheBodyAndItsHead) {
	// Presenting gives each entity its render handle, which is -1 until then. The overlays below
	// are told apart by these handles.
	body->Present();
	head->Present();
	ASSERT_NE(body->GetModelDefHandle(), -1);
	ASSERT_NE(head->GetModelDefHandle(), -1);
	body->ProjectOverlay(axVec3(0, 0, 60), axVec3(1, 0, 0), 20.0f, "wound_a");
	ASSERT_EQ(renderWorld.overlays.size(), 2u);
	EXPECT_EQ(renderWorld.overlays[0].handle, body->GetModelDefHandle());
	EXPECT_EQ(renderWorld.overlays[1].handle, head->GetModelDefHandle());
	EXPECT_EQ(renderWorld.overlays[1].material, "wound_a");
	// Without its head the body takes the overlay alone.
	delete head;
	// Emptied so that the count of 1 comes from the second call alone.
	renderWorld.overlays.clear();
	body->ProjectOverlay(axVec3(0, 0, 60), axVec3(1, 0, 0), 20.0f, "wound_a");
	ASSERT_EQ(renderWorld.overlays.size(), 1u);
	EXPECT_EQ(renderWorld.overlays[0].handle, body->GetModelDefHandle());
}

TEST_F(AFHeadTest, AWoundOnTheHeadGoesOntoTheBodyAtTheHeadJoint) {
	// The body's own key for the wound's smoke.
	body->spawnArgs.Set("smoke_wound_metal", "smoke_a");
	g_bloodEffects.SetBool(true);
	body->Present();
	head->Present();
	axTraceResult hit = {};
	hit.c.point = head->GetPhysics()->GetOrigin();
	hit.c.normal.Set(1, 0, 0);
	// The head's own model was hit, not a joint of the body.
	hit.c.clipIdentifier = 0;
	head->AddDamageEffect(hit, axVec3(-10, 0, 0), "damage_test");
	const axAnimatedEntity::damageEffect_t *wound = body->DamageEffects();
	ASSERT_NE(wound, nullptr);
	// The wound takes the head's attach joint, not the 0 in the trace, which counts in the head's
	// own model.
	EXPECT_EQ(wound->jointNum, head->GetAttachJoint());
	EXPECT_EQ(wound->next, nullptr);
	EXPECT_EQ(head->DamageEffects(), nullptr);
	// A detached head wounds nobody.
	head->ClearBody();
	head->AddDamageEffect(hit, axVec3(-10, 0, 0), "damage_test");
	// The list still ends after its first entry, so the second hit added nothing to the body.
	EXPECT_EQ(body->DamageEffects()->next, nullptr);
	EXPECT_EQ(head->DamageEffects(), nullptr);
}

TEST_F(AFHeadTest, ActivatingLetsAFigureThatTookNoImpactsBePushedAgain) {
	axAFEntity_Generic *ragdoll = SpawnRagdoll("ragdoll1");
	// The casts to the shared base give the braced list one element type, which the loop needs to
	// deduce it. Both kinds of figure then pass through the same checks.
	for (axAFEntity_Gibbable *figure : {static_cast<axAFEntity_Gibbable *>(ragdoll),
			 static_cast<axAFEntity_Gibbable *>(body)}) {
		axPhysics_AF *phys = figure->GetAFPhysics();
		phys->DisableImpact();
		EXPECT_FALSE(phys->IsPushable()) << figure->GetName();
		figure->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
		EXPECT_TRUE(phys->IsPushable()) << figure->GetName();
		EXPECT_FALSE(phys->IsAtRest()) << figure->GetName();
		phys->ApplyImpulse(0, phys->GetOrigin(0), axVec3(0, 5000, 0));
		EXPECT_GT(phys->GetLinearVelocity(0).y, 0.0f) << figure->GetName();
	}
}

TEST_F(AFHeadTest, TheBodyAndItsHeadComeBackFromASave) {
	const int joint = head->GetAttachJoint();
	const int idle = head->GetIdleAnim();
	std::vector<axEntity *> objects;
	try {
		// The restored objects come back in the order given, so the body is objects[0] and the
		// head objects[1].
		objects = SaveAndRestore({body, head});
	} catch (const axException &err) {
		FAIL() << err.GetError();
	}
	ASSERT_EQ(objects.size(), 2u);
	axAFEntity_WithAttachedHead *restoredBody = static_cast<axAFEntity_WithAttachedHead *>(objects[0]);
	axAFAttachment *restoredHead = static_cast<axAFAttachment *>(objects[1]);
	EXPECT_EQ(restoredHead->GetBody(), restoredBody);
	EXPECT_EQ(restoredHead->GetAttachJoint(), joint);
	EXPECT_EQ(restoredHead->GetIdleAnim(), idle);
	EXPECT_EQ(restoredBody->GetHead(), restoredHead);
	ASSERT_NE(restoredHead->GetCombatModel(), nullptr);
	EXPECT_EQ(restoredHead->GetCombatModel()->GetOwner(), restoredBody);
}

TEST_F(AFHeadTest, ARestoredAttachJointOutsideTheBodysModelIsRefused) {
	head->ClearBody();
	// Joint 22 is not in the vorn's model. SetBody and the save both let it through; the restore
	// is what refuses it, as the message's prefix shows.
	head->SetBody(body, "monster_vorn", 22);
	try {
		SaveAndRestore({body, head});
		ADD_FAILURE() << "restored";
	} catch (const axException &err) {
		EXPECT_STREQ(err.GetError(), "axAFAttachment::Restore: attach joint 22 outside the body's model");
	}
}

// Ragdolls go, all but those named; without a player nothing goes.
TEST_F(AFEntityTest, KillRagdollsRemovesEveryRagdollButThoseNamed) {
	InitGameConsoleCommands();
	ASSERT_NE(SpawnRagdoll("gone"), nullptr);
	axAFEntity_Generic *kept = SpawnRagdoll("kept", {{"origin", "100 0 1"}});
	ASSERT_NE(kept, nullptr);
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "killRagdolls kept");
	// The command runs at once, but removals wait in the event queue. Serving it here as well
	// proves that "gone" was spared, not merely still waiting to be removed.
	axEvent::ServiceEvents();
	EXPECT_NE(gameLocal.FindEntity("gone"), nullptr) << "removed without a player";

	axPlayer *player = Spawn<axPlayer>(gameLocal.localClientNum, "player");
	// The id is written by hand from the spawn counter, which moves on so that the next entity
	// gets a different one.
	gameLocal.spawnIds[player->entityNumber] = gameLocal.spawnCount++;
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "killRagdolls kept");
	axEvent::ServiceEvents();
	// Looked up by name, since the pointer to a removed ragdoll could no longer be used.
	EXPECT_EQ(gameLocal.FindEntity("gone"), nullptr);
	EXPECT_EQ(gameLocal.FindEntity("kept"), kept);
}

}  // namespace
