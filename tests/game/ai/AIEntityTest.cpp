// Monsters: spawning, turning, moving, enemies, saves and their events.
#include "game/GameWorld.h"
#include "tests/game/ai/AIEntityTest.h"

// Spawns monsters into a walled room, drives them by direct calls, script events and elapsed
// frames, and compares their moves, yaws, enemies and script variables with worked values.
// axForgedAI, registered here as a child of axAI, opens up inner state, so a test can set a yaw,
// an enemy number or a broken record directly. Many tests walk a table of cases, often on one
// monster, so a case then starts from what the one before it left. The game clock is shared too:
// expected times are measured from gameLocal.time, which moves on only when frames are run.
CLASS_DECLARATION(axAI, axForgedAI)
END_CLASS

namespace {

// A variable of the wrong type is reported in the same words as one that is absent, because the
// lookup asks for name and type together.
TEST_F(AIEntityTest, AMissingOrMistypedScriptVariableEndsTheSpawn) {
	const struct {
		const char *classname;
		const char *error;
	} cases[] = {
		{"ai_bool_damage", "Missing 'AI_SPECIAL_DAMAGE' field in script object 'ai_bool_damage'"},
		{"ai_no_pushed", "Missing 'AI_PUSHED' field in script object 'ai_no_pushed'"},
	};
	for (const auto &c : cases) {
		axDict dict;
		dict.Set("classname", c.classname);
		dict.Set("name", c.classname);
		// The whole message is compared, so the variable and the script object must both be named.
		EXPECT_EQ(SpawnError(dict), c.error);
	}
}

// A monster without an AAS file still spawns. Its move starts out as done, so a script that waits
// for the move does not hang.
TEST_F(AIEntityTest, SpawnedWithoutNavigationItStandsStillAndSaysSo) {
	// Cleared so that the warning found below can only come from this spawn.
	common->printed.clear();
	axForgedAI *ai = SpawnAI("vorn1", {{"use_aas", "aas_none"}});
	ASSERT_NE(ai, nullptr);
	EXPECT_NE(common->printed.find("WARNING: vorn1 has no AAS file\n"), std::string::npos);
	EXPECT_EQ(ai->GetAAS(), nullptr);
	EXPECT_TRUE(ai->MoveDone());
	EXPECT_EQ(ai->GetMove().moveStatus, MOVE_STATUS_DONE);
	EXPECT_EQ(ScriptBool(ai, "AI_MOVE_DONE"), 1);
	EXPECT_EQ(ai->GetPhysics(), &ai->MonsterPhysics());
	EXPECT_EQ(ai->team, 1);
	EXPECT_EQ(ai->GetTravelFlags(), TFL_WALK_MASK);
	ai->SetMoveType(MOVETYPE_FLY);
	EXPECT_EQ(ai->GetTravelFlags(), TFL_FLY_MASK);
	// Travel flags follow the move type. A static monster gets the walking set again, so nothing
	// of the flying set may linger.
	ai->SetMoveType(MOVETYPE_STATIC);
	EXPECT_EQ(ai->GetTravelFlags(), TFL_WALK_MASK);
	// Without navigation the distance is flat.
	EXPECT_FLOAT_EQ(ai->TravelDistance(axVec3(0, 0, 0), axVec3(30, 40, 500)), 50.0f);
}

// The expected values follow from one 16 ms frame: the speed gains 0.96 of the angle left, is held
// to the rate, and then moves the yaw for 0.016 s.
TEST_F(AIEntityTest, TurnsAtItsRateAndEndsTurnsThatFitAFrame) {
	axForgedAI *ai = SpawnAI("turner");
	ASSERT_NE(ai, nullptr);
	// Third row: 0.96 x -90 = -86.4 is under the rate of 90, and -86.4 x 0.016 = -1.3824. Fourth
	// row: 360 x 0.016 = 5.76 would overshoot the 0.05 left, so the yaw lands on the ideal and the
	// speed becomes 0.05 / 0.016 = 3.125. Last row: 175 + 5.76 = 180.76, which wraps to -179.24.
	const struct {
		float rate;
		float current;
		float ideal;
		float vel;
		float yawAfter;
		float velAfter;
	} cases[] = {
		// 0.96 x 180 = 172.8 is held to the rate: 90 x 0.016.
		{90.0f, 0.0f, 180.0f, 0.0f, 1.44f, 90.0f},
		// A negative rate holds by its size.
		{-90.0f, 0.0f, 180.0f, 0.0f, 1.44f, 90.0f},
		{90.0f, 0.0f, -90.0f, 0.0f, -1.3824f, -86.4f},
		// A turn that fits the frame ends in it.
		{360.0f, 10.0f, 10.05f, 360.0f, 10.05f, 3.125f},
		// Within 0.1 the yaw snaps; the speed stays.
		{360.0f, 10.0f, 10.05f, 0.0f, 10.05f, 0.048f},
		{0.0f, 10.0f, 100.0f, 0.0f, 10.0f, 0.0f},
		// Across the seam the short way.
		{360.0f, 170.0f, -170.0f, 360.0f, 175.76f, 360.0f},
		{360.0f, 175.0f, -175.0f, 360.0f, -179.24f, 360.0f},
	};
	for (const auto &c : cases) {
		ai->SetTurnRate(c.rate);
		// All three values are set anew, so no speed is carried over from the row before.
		ai->SetYaws(c.current, c.ideal, c.vel);
		ai->Turn();
		EXPECT_NEAR(ai->GetCurrentYaw(), c.yawAfter, 1e-3f) << c.rate << " " << c.ideal;
		EXPECT_NEAR(ai->GetTurnVel(), c.velAfter, 1e-3f) << c.rate << " " << c.ideal;
	}
	ai->SetTurnRate(360.0f);
	ai->SetYaws(0.0f, 0.0f);
	// The result tells whether the monster already faces the new ideal yaw: 0.005 degrees off
	// still counts as facing, 90 does not.
	EXPECT_TRUE(ai->TurnToward(0.005f));
	EXPECT_FALSE(ai->TurnToward(90.0f));
	EXPECT_FLOAT_EQ(ai->GetIdealYaw(), 90.0f);
	// A point 1.5 units away keeps the ideal yaw only while there is an enemy.
	const axVec3 org = ai->GetPhysics()->GetOrigin();
	ai->TurnToward(org + axVec3(-1.5f, 0, 0));
	EXPECT_FLOAT_EQ(ai->GetIdealYaw(), 180.0f);
	// The monster serves as its own enemy, since here it only matters that there is one.
	ai->ForgeEnemy(gameLocal.EntityHandle(ai));
	// This point lies along -y and would give another yaw; the 180 from before shows that it was
	// ignored.
	ai->TurnToward(org + axVec3(0, -1.5f, 0));
	EXPECT_FLOAT_EQ(ai->GetIdealYaw(), 180.0f);
}

// One monster takes the commands in turn, so each must replace whatever move the last one left.
TEST_F(AIEntityTest, MoveCommandsSetTheirStatus) {
	axForgedAI *ai = SpawnAI("mover");
	ASSERT_NE(ai, nullptr);
	axEntity *target = SpawnTest("target", {{"origin", "100 0 1"}});
	const axVec3 org = ai->GetPhysics()->GetOrigin();
	// The result tells whether the command was accepted. A refusal leaves no move, a status with
	// the reason, and AI_MOVE_DONE at 1 so that scripts go on. Turning to face an entity also
	// counts as done, as nobody travels. A slide is under way but does not set AI_FORWARD, which
	// is for moves made by walking.
	const struct {
		const char *name;
		std::function<bool(axForgedAI *)> command;
		bool result;
		int moveCommand;
		int moveStatus;
		int moveDone;
		int forward;
	} cases[] = {
		{"face no enemy", [](axForgedAI *a) { return a->FaceEnemy(); }, false, MOVE_NONE, MOVE_STATUS_DEST_NOT_FOUND,
			1, 0},
		{"enemy height walking", [](axForgedAI *a) { return a->MoveToEnemyHeight(); }, false, MOVE_NONE,
			MOVE_STATUS_DEST_NOT_FOUND, 1, 0},
		{"to no enemy", [](axForgedAI *a) { return a->MoveToEnemy(); }, false, MOVE_NONE,
			MOVE_STATUS_DEST_NOT_FOUND, 1, 0},
		{"to no entity", [](axForgedAI *a) { return a->MoveToEntity(nullptr); }, false, MOVE_NONE,
			MOVE_STATUS_DEST_NOT_FOUND, 1, 0},
		{"face entity", [target](axForgedAI *a) { return a->FaceEntity(target); }, true, MOVE_FACE_ENTITY,
			MOVE_STATUS_WAITING, 1, 0},
		{"out of range unnavigated", [target](axForgedAI *a) { return a->MoveOutOfRange(target, 64.0f); }, false,
			MOVE_NONE, MOVE_STATUS_DEST_UNREACHABLE, 1, 0},
		{"direct within 16", [org](axForgedAI *a) { return a->DirectMoveToPosition(org + axVec3(10, 10, 0)); }, true,
			MOVE_NONE, MOVE_STATUS_DONE, 1, 0},
		{"direct", [org](axForgedAI *a) { return a->DirectMoveToPosition(org + axVec3(100, 0, 0)); }, true,
			MOVE_TO_POSITION_DIRECT, MOVE_STATUS_MOVING, 0, 1},
		// 3 units off but 70 above: beyond the window.
		{"position above", [org](axForgedAI *a) { return a->MoveToPosition(org + axVec3(3, 3, 70)); }, true,
			MOVE_TO_POSITION, MOVE_STATUS_MOVING, 0, 1},
		{"position reached", [org](axForgedAI *a) { return a->MoveToPosition(org + axVec3(3, 3, 60)); }, true,
			MOVE_NONE, MOVE_STATUS_DONE, 1, 0},
		{"entity", [target](axForgedAI *a) { return a->MoveToEntity(target); }, true, MOVE_TO_ENTITY,
			MOVE_STATUS_MOVING, 0, 1},
		{"slide", [org](axForgedAI *a) { return a->SlideToPosition(org + axVec3(64, 0, 0), 1.0f); }, true,
			MOVE_SLIDE_TO_POSITION, MOVE_STATUS_MOVING, 0, 0},
		{"wander", [](axForgedAI *a) { return a->WanderAround(); }, true, MOVE_WANDER, MOVE_STATUS_MOVING, 0, 1},
		{"stop", [](axForgedAI *a) {
			 // The wrapper returns true only to fit the table's signature.
			 a->StopMove(MOVE_STATUS_DONE);
			 return true;
		 },
			true, MOVE_NONE, MOVE_STATUS_DONE, 1, 0},
	};
	for (const auto &c : cases) {
		// The command must run first; the checks after it read the state it leaves.
		EXPECT_EQ(c.command(ai), c.result) << c.name;
		EXPECT_EQ(ai->GetMove().moveCommand, c.moveCommand) << c.name;
		EXPECT_EQ(ai->GetMove().moveStatus, c.moveStatus) << c.name;
		EXPECT_EQ(ScriptBool(ai, "AI_MOVE_DONE"), c.moveDone) << c.name;
		EXPECT_EQ(ScriptBool(ai, "AI_FORWARD"), c.forward) << c.name;
	}
}

// A repeated follow is answered with false but is no failure: the running move is kept and just
// its destination is refreshed.
TEST_F(AIEntityTest, WithoutNavigationAFollowIssuedAgainKeepsTheMove) {
	axForgedAI *ai = SpawnAI("follower");
	ASSERT_NE(ai, nullptr);
	axEntity *first = SpawnTest("first", {{"origin", "100 0 1"}});
	axEntity *second = SpawnTest("second", {{"origin", "-100 0 1"}});
	ASSERT_TRUE(ai->MoveToEntity(first));
	// Noted before 48 ms go by, so that a restarted move would show up as a later start time.
	const int start = ai->GetMove().startTime;
	RunUntil(gameLocal.time + 48);
	// Only the destination follows the entity asked for.
	for (axEntity *ent : {first, second}) {
		EXPECT_FALSE(ai->MoveToEntity(ent));
		EXPECT_EQ(ai->GetMove().moveCommand, MOVE_TO_ENTITY);
		EXPECT_EQ(ai->GetMove().startTime, start);
		// The goal stays the first entity even when the second is asked for.
		EXPECT_EQ(ai->GetMove().goalEntity.GetEntity(), first);
		// The destination goes from x = 100 to x = -100 as the asked entity changes.
		EXPECT_EQ(ai->GetMove().destPos.x, ent->GetPhysics()->GetOrigin().x);
	}
}

// Slide times are rounded up to whole 16 ms frames, and times that make no sense become 0.
TEST_F(AIEntityTest, SlidesTakeWholeFramesAndSaturate) {
	axForgedAI *ai = SpawnAI("slider");
	ASSERT_NE(ai, nullptr);
	const axVec3 org = ai->GetPhysics()->GetOrigin();
	// One second is 62.5 frames, so it takes 63, which is 1008 ms, and 64 units in 1.008 s give
	// the speed. 1e30 seconds saturates at the largest int and is cut to a multiple of 16. Zero,
	// negative and NaN times give duration 0 and speed 0, so nothing is divided by zero.
	const struct {
		float seconds;
		int duration;
		float speed;
	} cases[] = {
		{0.0f, 0, 0.0f},
		{-1.0f, 0, 0.0f},
		{1.0f, 1008, 64.0f / 1.008f},
		{1e30f, INT32_MAX / 16 * 16, 0.0f},
		{NAN, 0, 0.0f},
	};
	for (const auto &c : cases) {
		// The destination is 10 units up, which gives the check for a flat slide something to
		// catch.
		EXPECT_TRUE(ai->SlideToPosition(org + axVec3(64, 0, 10), c.seconds));
		EXPECT_EQ(ai->GetMove().duration, c.duration) << c.seconds;
		EXPECT_NEAR(ai->GetMove().speed, c.speed, 1e-3f) << c.seconds;
		// A walker slides flat.
		EXPECT_EQ(ai->GetMove().moveVector.z, 0.0f);
	}
	// The slide type's reach box is 4 units.
	ai->SetMoveType(MOVETYPE_SLIDE);
	EXPECT_TRUE(ai->ReachedPos(org + axVec3(3, -3, 0), MOVE_NONE));
	EXPECT_FALSE(ai->ReachedPos(org + axVec3(5, 0, 0), MOVE_NONE));
	ai->SetMoveType(MOVETYPE_ANIM);
	// The same 5 units that were too far for the slide type are within reach for a walker.
	EXPECT_TRUE(ai->ReachedPos(org + axVec3(5, 0, 0), MOVE_NONE));
	// The walker's reach is limited downward as well: 9 units below is not reached.
	EXPECT_FALSE(ai->ReachedPos(org + axVec3(0, 0, -9), MOVE_NONE));
}

// A new wander direction is picked from the signs of the distance in x and y. The way straight
// back is left for last, so that a monster does not swing to and fro.
TEST_F(AIEntityTest, WanderingTowardADiagonalTriesItFirstUnlessItTurnsAround) {
	axForgedAI *ai = SpawnAI("wanderer");
	ASSERT_NE(ai, nullptr);
	const axVec3 org = ai->GetPhysics()->GetOrigin();
	// Facing 0, the way back is 180, so the diagonal at 225 is free to be tried first.
	ai->SetYaws(0.0f, 0.0f);
	ASSERT_TRUE(ai->NewWanderDir(org + axVec3(-100, -100, 0)));
	EXPECT_EQ(ai->GetMove().wanderYaw, 225.0f);
	// The next choice falls at a random moment half a second to a second ahead, hence the range.
	EXPECT_GE(ai->GetMove().nextWanderTime, gameLocal.time + 500);
	EXPECT_LE(ai->GetMove().nextWanderTime, gameLocal.time + 1000);
	// Facing 45, the diagonal is the way back and comes last.
	ai->SetYaws(45.0f, 45.0f);
	ASSERT_TRUE(ai->NewWanderDir(org + axVec3(-100, -100, 0)));
	// Either straight way toward the goal will do, as their order is not fixed.
	EXPECT_TRUE(ai->GetMove().wanderYaw == 180.0f || ai->GetMove().wanderYaw == 270.0f);
	// Any point: the differences saturate.
	EXPECT_TRUE(ai->NewWanderDir(axVec3(-1e30f, NAN, 0)));
	// A huge distance still means "toward -x", and the NaN beside it must not spoil the choice.
	EXPECT_EQ(ai->GetMove().wanderYaw, 180.0f);
	// 11.2 across counts as 11, past the 10-unit dead zone, wherever the
	// origin's fraction lies.
	ai->GetPhysics()->SetOrigin(axVec3(-0.5f, 0, 1));
	// Facing 90 puts the way back at 270, out of the way of the expected 0.
	ai->SetYaws(90.0f, 90.0f);
	ASSERT_TRUE(ai->NewWanderDir(axVec3(10.7f, 0, 1)));
	EXPECT_EQ(ai->GetMove().wanderYaw, 0.0f);
	// Facing a wall 8 units off, that way fails.
	ai->GetPhysics()->SetOrigin(axVec3(240, 0, 1));
	EXPECT_FALSE(ai->StepDirection(0.0f));
	// The opposite way leads back into the room, so it is the wall that stops the step and not the
	// spot itself.
	EXPECT_TRUE(ai->StepDirection(180.0f));
}

// Fills the record with things other than defaults, sends the monster through a save, and compares
// both records as a whole.
TEST_F(AIEntityTest, ASavedMonsterComesBackWhole) {
	// The look joint key gives the record a joint list with its angles to carry.
	axForgedAI *ai = SpawnAI("saved", {{"look_joint head", "0.5 0.6 0"}});
	ASSERT_NE(ai, nullptr);
	axEntity *target = SpawnTest("target", {{"origin", "100 0 1"}});
	ASSERT_TRUE(ai->MoveToEntity(target));
	// Lists of differing lengths, 3 offsets and 1 emitter, would throw the reading out of step if
	// a count were written wrongly.
	ai->ForgeLaunchOffsets(3);
	ai->ForgeParticleJoint(2);
	Frames(ai, 3);
	// Taken before the save, so that it describes the very state that is written.
	const std::string record = Record(ai);
	axAI *back = static_cast<axAI *>(SaveAndRestoreActor(ai));
	ASSERT_NE(back, nullptr);
	// Every item of the monster's own record comes back as it went.
	EXPECT_EQ(Record(back), record);
	// The physics pointer must lead to the restored monster's own member; an address carried over
	// from the saved one would be worthless.
	EXPECT_EQ(back->GetPhysics(), &back->MonsterPhysics());
	EXPECT_EQ(back->GetMove().moveCommand, MOVE_TO_ENTITY);
	EXPECT_EQ(back->GetMove().goalEntity.GetEntity(), target);
	// The script variables are linked again.
	back->StopMove(MOVE_STATUS_DEST_UNREACHABLE);
	// The running move had this at 0. StopMove writes through the link, so an unlinked variable
	// would not show 1.
	EXPECT_EQ(ScriptBool(back, "AI_MOVE_DONE"), 1);
	EXPECT_EQ(ScriptFloat(back, "AI_SPECIAL_DAMAGE"), 0.0f);
}

// Another team draws attacks, and "notarget" takes away only the part that comes from sight.
// Within a team rank decides, and hiding ends every reaction.
TEST_F(AIEntityTest, ReactionsFollowTeamsRanksAndNotarget) {
	axForgedAI *ai = SpawnAI("judge");
	axForgedAI *other = SpawnAI("other", {{"origin", "100 0 1"}});
	axEntity *prop = SpawnTest("prop", {{"origin", "-100 0 1"}});
	ASSERT_NE(ai, nullptr);
	ASSERT_NE(other, nullptr);
	// The monsters spawn on team 1, so an otherTeam of 1 is a teammate. Rank 1 under rank 2 may be
	// struck back after damage, but rank -1 under rank 0 is ignored: a monster of rank 0 takes no
	// part in ranking.
	const struct {
		const char *name;
		int aiRank;
		int otherTeam;
		int otherRank;
		bool notarget;
		bool hidden;
		int reaction;
	} cases[] = {
		{"enemy team", 0, 2, 0, false, false, ATTACK_ON_SIGHT | ATTACK_ON_DAMAGE | ATTACK_ON_ACTIVATE},
		{"enemy notarget", 0, 2, 0, true, false, ATTACK_ON_DAMAGE | ATTACK_ON_ACTIVATE},
		{"enemy hidden", 0, 2, 0, false, true, ATTACK_IGNORE},
		{"lower teammate", 2, 1, 1, false, false, ATTACK_ON_DAMAGE},
		{"lower teammate of rank 0", 0, 1, -1, false, false, ATTACK_IGNORE},
		{"equal teammate", 2, 1, 2, false, false, ATTACK_IGNORE},
	};
	for (const auto &c : cases) {
		// Each field the table covers is written for each case, so nothing carries over.
		ai->SetRank(c.aiRank);
		other->team = c.otherTeam;
		other->rank = c.otherRank;
		other->flags.notarget = c.notarget;
		other->flags.hidden = c.hidden;
		EXPECT_EQ(ai->ReactionTo(other), c.reaction) << c.name;
	}
	// An entity that is no actor gives no reason to attack.
	EXPECT_EQ(ai->ReactionTo(prop), ATTACK_IGNORE);
}

// A character without a name never talks, whatever "talks" says. For a named one death overrides
// the spawned state, and hiding overrides that.
TEST_F(AIEntityTest, TalkStatesFollowNameDeathAndHiding) {
	const struct {
		const char *npcName;
		const char *talks;
		int state;
	} cases[] = {
		{"", "1", TALK_NONE},
		{"Vorn", "1", TALK_ALLOWED},
		{"Vorn", "0", TALK_REFUSED},
	};
	int n = 0;
	for (const auto &c : cases) {
		const std::string name = "talker" + std::to_string(n++);
		axForgedAI *ai = SpawnAI(name.c_str(), {{"npc_name", c.npcName}, {"talks", c.talks}});
		ASSERT_NE(ai, nullptr);
		EXPECT_EQ(ai->GetTalkState(), c.state) << name;
		// Talking to itself is enough here; the test looks only at whether AI_TALK gets set.
		ai->TalkTo(ai);
		// Only a character that talks takes the talk.
		EXPECT_EQ(ScriptBool(ai, "AI_TALK"), c.state == TALK_ALLOWED ? 1 : 0) << name;
		ai->flags.hidden = true;
		EXPECT_EQ(ai->GetTalkState(), TALK_NONE) << name;
		// Shown again before it dies, as hiding would mask the dead state.
		ai->flags.hidden = false;
		const int one = 1;
		std::memcpy(ai->scriptObject.GetVariable("AI_DEAD", ev_boolean), &one, sizeof(one));
		// Death changes the answer for a named character only; a nameless one stays at none.
		EXPECT_EQ(ai->GetTalkState(), c.state == TALK_NONE ? TALK_NONE : TALK_DEAD) << name;
	}
}

// With a clear view, one update fills the seen, the reachable and the seen reachable position
// alike.
TEST_F(AIEntityTest, AVisibleEnemyIsTrackedWithoutNavigation) {
	axForgedAI *ai = SpawnAI("tracker");
	axForgedAI *prey = SpawnAI("prey", {{"origin", "120 40 1"}});
	ASSERT_NE(ai, nullptr);
	ASSERT_NE(prey, nullptr);
	RunUntil(gameLocal.time + 32);
	// Puts in the enemy number directly, so the positions checked below come from the update and
	// not from SetEnemy.
	ai->ForgeEnemy(gameLocal.EntityHandle(prey));
	ai->UpdateEnemyPosition();
	EXPECT_EQ(ScriptBool(ai, "AI_ENEMY_VISIBLE"), 1);
	const axVec3 preyOrigin = prey->GetPhysics()->GetOrigin();
	EXPECT_EQ(ai->GetEnemySeenPos(), preyOrigin);
	// Only x and y are compared, and with a tolerance; the reachable point's height is left open.
	EXPECT_NEAR(ai->GetEnemyReachablePos().x, preyOrigin.x, 1e-3f);
	EXPECT_NEAR(ai->GetEnemyReachablePos().y, preyOrigin.y, 1e-3f);
	// Without navigation the seen point is the reachable one.
	EXPECT_EQ(ai->GetEnemySeenReachablePos(), preyOrigin);
	EXPECT_TRUE(ai->EnemyPositionValid());
	// The chase goes where the enemy was seen.
	EXPECT_TRUE(ai->MoveToEnemy());
	EXPECT_EQ(ai->GetMove().moveCommand, MOVE_TO_ENEMY);
	EXPECT_EQ(ai->GetMove().destPos, preyOrigin);
	// The chase holds the enemy as its goal while it heads for the point where it was last seen.
	EXPECT_EQ(ai->GetMove().goalEntity.GetEntity(), prey);
}

// An enemy out of sight is still tracked while it is the one that alerted
// the monsters and stands less than 2048 units away.
TEST_F(AIEntityTest, AnUnseenEnemyThatAlertedIsTrackedNearby) {
	axForgedAI *ai = SpawnAI("listener");
	axForgedAI *prey = SpawnAI("noisy");
	ASSERT_NE(ai, nullptr);
	ASSERT_NE(prey, nullptr);
	ai->ForgeEnemy(gameLocal.EntityHandle(prey));
	// Hiding the enemy rules out sight, which leaves the alert as the only way to track it.
	prey->flags.hidden = true;
	const axVec3 org = ai->GetPhysics()->GetOrigin();
	const struct {
		float dist;
		bool alerted;
		bool tracked;
	} cases[] = {{2047, true, true}, {2049, true, false}, {100, false, false}};
	// The enemy stands somewhere new in each case, so a position left from the case before cannot
	// pass for tracking. The first case tracks it at 2047; at 2049 the seen position must stay
	// behind.
	for (const auto &c : cases) {
		const axVec3 at = org + axVec3(c.dist, 0, 0);
		prey->GetPhysics()->SetOrigin(at);
		gameLocal.lastAIAlertEntity = c.alerted ? prey : nullptr;
		// One millisecond ahead of the clock, so the alert still counts as fresh.
		gameLocal.lastAIAlertTime = gameLocal.time + 1;
		ai->UpdateEnemyPosition();
		// Being tracked by an alert is not being seen, so this stays 0 in the tracked case too.
		EXPECT_EQ(ScriptBool(ai, "AI_ENEMY_VISIBLE"), 0) << c.dist;
		EXPECT_EQ(ai->GetEnemySeenPos() == at, c.tracked) << c.dist;
	}
	// gameLocal outlasts the test and must not keep pointing at a monster from it.
	gameLocal.lastAIAlertEntity = nullptr;
}

// SetEnemy and ClearEnemy must keep two sides in step: the hunter's enemy, and the hunter's place
// in that enemy's list.
TEST_F(AIEntityTest, EnemiesAreSetOnceAndClearedWhenGoneOrDead) {
	axForgedAI *ai = SpawnAI("hunter");
	axForgedAI *prey = SpawnAI("quarry", {{"origin", "120 40 1"}});
	ASSERT_NE(ai, nullptr);
	ASSERT_NE(prey, nullptr);
	ai->SetEnemy(prey);
	EXPECT_EQ(ai->GetEnemy(), prey);
	EXPECT_EQ(prey->EnemyList().Next(), ai);
	EXPECT_EQ(ScriptBool(ai, "AI_ENEMY_DEAD"), 0);
	const axVec3 seen = ai->GetEnemySeenPos();
	// The same enemy again refreshes nothing.
	prey->GetPhysics()->SetOrigin(axVec3(-100, 0, 1));
	// The prey has moved since, so an unchanged seen position shows that the repeated call did
	// nothing.
	ai->SetEnemy(prey);
	EXPECT_EQ(ai->GetEnemySeenPos(), seen);
	// Clearing stops a chase, and only a chase.
	ASSERT_TRUE(ai->MoveToPosition(axVec3(100, -100, 1)));
	ai->ClearEnemy();
	EXPECT_EQ(ai->GetMove().moveCommand, MOVE_TO_POSITION);
	// The flag says that there is no enemy to fight; the prey here is still alive.
	EXPECT_EQ(ScriptBool(ai, "AI_ENEMY_DEAD"), 1);
	EXPECT_EQ(prey->EnemyList().Next(), nullptr);
	ai->SetEnemy(prey);
	ASSERT_TRUE(ai->MoveToEnemy());
	ai->ClearEnemy();
	// A chase has lost its goal, so it ends as "not found" and the script can tell this from an
	// arrival.
	EXPECT_EQ(ai->GetMove().moveStatus, MOVE_STATUS_DEST_NOT_FOUND);
	// A dead actor is no enemy.
	prey->health = 0;
	// Naming a dead actor works like clearing: no enemy, the flag set, and no place in the actor's
	// list.
	ai->SetEnemy(prey);
	EXPECT_EQ(ai->GetEnemy(), nullptr);
	EXPECT_EQ(ScriptBool(ai, "AI_ENEMY_DEAD"), 1);
	EXPECT_EQ(prey->EnemyList().Next(), nullptr);
}

// Going dormant must undo what others could still notice, and waking must restore it.
TEST_F(AIEntityTest, ADormantMonsterStopsItsEmittersAndLeavesItsEnemysList) {
	axForgedAI *ai = SpawnAI("sleeper");
	axForgedAI *prey = SpawnAI("watched", {{"origin", "120 40 1"}});
	ASSERT_NE(ai, nullptr);
	ASSERT_NE(prey, nullptr);
	ai->SetEnemy(prey);
	// One emitter runs from time 16 and the other is stopped at 0, so that waking is tried on
	// both.
	ai->ForgeParticleJoint(2, 16);
	ai->ForgeParticleJoint(3, 0);
	ai->DormantBegin();
	EXPECT_EQ(ai->ParticleTime(0), 0);
	EXPECT_EQ(prey->EnemyList().Next(), nullptr);
	// Moves the clock on, so the waking time differs from the time of falling asleep.
	RunUntil(gameLocal.time + 32);
	ai->DormantEnd();
	EXPECT_EQ(ai->ParticleTime(0), gameLocal.time);
	// Waking starts each emitter of the list at the present time, even the one that was stopped
	// before.
	EXPECT_EQ(ai->ParticleTime(1), gameLocal.time);
	EXPECT_EQ(prey->EnemyList().Next(), ai);
}

// Two monsters stand still beside an enemy. Only the one given a radius of 0 is reported as
// blocked.
TEST_F(AIEntityTest, ObstaclesCanBeIgnoredAndANegativeRadiusNeverBlocks) {
	axForgedAI *ai = SpawnAI("ghost", {{"ignore_obstacles", "1"}});
	axForgedAI *prey = SpawnAI("near", {{"origin", "120 40 1"}});
	ASSERT_NE(ai, nullptr);
	ASSERT_NE(prey, nullptr);
	axVec3 seek;
	// With obstacles ignored, the point to seek is the goal itself, unchanged.
	ai->CheckObstacleAvoidance(axVec3(200, 0, 1), seek);
	EXPECT_EQ(seek, axVec3(200, 0, 1));
	// A monster that does not move at all stays within a radius of 0, so this one has to count as
	// stuck.
	axForgedAI *stuck = SpawnAI("stuck", {{"origin", "-120 40 1"}, {"blockedRadius", "0"}});
	ASSERT_NE(stuck, nullptr);
	// This is a global console variable; it is turned off again at the end so that later tests do
	// not inherit it.
	ai_blockedFailSafe.SetBool(true);
	for (axForgedAI *a : {ai, stuck}) {
		a->SetEnemy(prey);
	}
	// Standing still with an enemy for over 750 ms.
	for (int i = 0; i < 60; i++) {
		// 60 steps of 16 ms make 960 ms, well past the 750 ms limit. Both are checked at each
		// step, because the time without movement builds up over the calls.
		RunUntil(gameLocal.time + 16);
		ai->BlockedFailSafe();
		stuck->BlockedFailSafe();
	}
	EXPECT_EQ(ScriptBool(ai, "AI_BLOCKED"), 0);
	EXPECT_EQ(ScriptBool(stuck, "AI_BLOCKED"), 1);
	ai_blockedFailSafe.SetBool(false);
}

// Guards the divisions in flight: by the length of the velocity and by the fly speed, either of
// which can be zero.
TEST_F(AIEntityTest, FlightSpeedAndTiltStayFiniteAtRest) {
	axForgedAI *ai = SpawnAI("flier", {{"fly_bob_vert", "0"}, {"fly_bob_horz", "2.7"}});
	ASSERT_NE(ai, nullptr);
	// Each row gives the velocity before, the move speed and the velocity after. A move speed of
	// 50 cuts 100 to 50 at once and keeps the direction.
	const struct {
		axVec3 vel;
		float speed;
		axVec3 after;
	} cases[] = {
		// No velocity has no direction: it stays none.
		{axVec3(0, 0, 0), 100.0f, axVec3(0, 0, 0)},
		{axVec3(100, 0, 0), 50.0f, axVec3(50, 0, 0)},
		// Without a move speed the speed decays.
		{axVec3(100, 0, 0), 0.0f, axVec3(98.16384f, 0, 0)},
	};
	for (const auto &c : cases) {
		ai->Move().speed = c.speed;
		axVec3 vel = c.vel;
		ai->AdjustFlySpeed(vel);
		EXPECT_NEAR(vel.x, c.after.x, 1e-3f) << c.speed;
		EXPECT_EQ(vel.y, 0.0f);
		EXPECT_EQ(vel.z, 0.0f);
	}
	// With "fly_bob_vert" 0 the bob is only up and down.
	for (int i = 0; i < 5; i++) {
		// The bob depends on the clock, so several moments are tried; a single one might happen to
		// have no sideways part.
		RunUntil(gameLocal.time + 16);
		axVec3 vel(0, 0, 0);
		ai->AddFlyBob(vel);
		EXPECT_NEAR(vel.x, 0.0f, 1e-6f);
		EXPECT_NEAR(vel.y, 0.0f, 1e-6f);
	}
	axVec3 up(0, 0, 0);
	ai->AddFlyBob(up);
	// Shows that the bob is at work, and that the zeros above are not just a bob switched off.
	EXPECT_NE(up.z, 0.0f);
	// At rest, and with no fly speed to measure by, the tilt only decays.
	ai->MonsterPhysics().SetLinearVelocity(axVec3(0, 0, 0));
	// Sets the fly speed, the roll and the pitch, in that order.
	ai->SetFlight(100.0f, 10.0f, -4.0f);
	ai->AdjustFlyingAngles();
	// One call keeps 95 percent of the tilt: 10 x 0.95 = 9.5 and -4 x 0.95 = -3.8.
	EXPECT_FLOAT_EQ(ai->GetFlyRoll(), 9.5f);
	EXPECT_FLOAT_EQ(ai->GetFlyPitch(), -3.8f);
	// Now there is velocity but a fly speed of 0, so the share of full speed cannot be worked out
	// and the tilt decays as before.
	ai->MonsterPhysics().SetLinearVelocity(axVec3(0, 200, 0));
	ai->SetFlight(0.0f, 10.0f, -4.0f);
	ai->AdjustFlyingAngles();
	EXPECT_FLOAT_EQ(ai->GetFlyRoll(), 9.5f);
	EXPECT_FLOAT_EQ(ai->GetFlyPitch(), -3.8f);
	// Without a tilt joint the body itself tilts.
	EXPECT_NE(ai->viewAxis[2].x, 0.0f);
}

TEST_F(AIEntityTest, TheFlightTiltTurnsTheAnimatedTiltJoint) {
	// The tilt joint keeps its animated orientation and is turned further by
	// the tilt, as a joint modifier added in model space.
	axForgedAI *ai = SpawnAI("tilter", {{"bone_flytilt", "hand_right"}});
	ASSERT_NE(ai, nullptr);
	axAnimator *animator = ai->GetAnimator();
	const int joint = animator->GetJointHandle("hand_right");
	ASSERT_NE(joint, -1);
	// Removes joint modifiers first, so the transform read next is the plain animated pose.
	animator->ClearAllJoints();
	axVec3 offset;
	axMat3 animated;
	ASSERT_TRUE(animator->GetJointTransform(joint, gameLocal.time, offset, animated));
	ai->MonsterPhysics().SetLinearVelocity(axVec3(0, 200, 100));
	ai->SetFlight(100.0f, 10.0f, -4.0f);
	// With a tilt joint named, the tilt belongs to the joint alone and the body axis must stay as
	// it was.
	const axMat3 bodyAxis = ai->viewAxis;
	ai->AdjustFlyingAngles();
	EXPECT_TRUE(ai->viewAxis == bodyAxis);
	// Built from the pitch and roll after the update, since AdjustFlyingAngles changes both before
	// it uses them.
	const axMat3 tilt = axAngles(ai->GetFlyPitch(), 0.0f, ai->GetFlyRoll()).ToMat3();
	axMat3 tilted;
	ASSERT_TRUE(animator->GetJointTransform(joint, gameLocal.time, offset, tilted));
	// The fixture shows the difference only where the animated pose is turned.
	ASSERT_FALSE((animated * tilt).Compare(tilt, 1e-3f));
	// The order of the product matters: the animated axis comes first and the tilt is applied on
	// top of it. The check above made sure that the tilt alone would not pass.
	EXPECT_TRUE(tilted.Compare(animated * tilt, 1e-4f));
}

// The slide is followed frame by frame, as its end point alone would not show a detour.
TEST_F(AIEntityTest, AWalkerSlidesStraightAndArrivesOnTime) {
	axForgedAI *ai = SpawnAI("glider");
	ASSERT_NE(ai, nullptr);
	// Thinking without a player in sight.
	ai->flags.neverDormant = true;
	RunUntil(gameLocal.time + 64);
	// Read after a few frames, so that settling on the floor is not taken for part of the slide.
	const axVec3 org = ai->GetPhysics()->GetOrigin();
	const axVec3 dest = org + axVec3(64, 32, 0);
	// 0.256 s is exactly 16 frames of 16 ms, so rounding adds nothing and the end time is known.
	ASSERT_TRUE(ai->SlideToPosition(dest, 0.256f));
	const int end = gameLocal.time + 256;
	// The second condition lets a slide that does not end fail the test two frames late instead of
	// looping on.
	while (ai->GetMove().moveCommand == MOVE_SLIDE_TO_POSITION && gameLocal.time <= end + 32) {
		RunUntil(gameLocal.time + 16);
		const axVec3 now = ai->GetPhysics()->GetOrigin();
		// On the straight line between start and destination.
		EXPECT_NEAR((now.x - org.x) * 32.0f - (now.y - org.y) * 64.0f, 0.0f, 0.05f) << gameLocal.time;
	}
	// Both too early and too late an arrival fail here.
	EXPECT_EQ(gameLocal.time, end);
	EXPECT_EQ(ai->GetMove().moveStatus, MOVE_STATUS_DONE);
	EXPECT_NEAR(ai->GetPhysics()->GetOrigin().x, dest.x, 1e-3f);
	EXPECT_NEAR(ai->GetPhysics()->GetOrigin().y, dest.y, 1e-3f);
}

// Either monster accepts a move it cannot travel. The slider has no speed, and the turret can only
// turn.
TEST_F(AIEntityTest, ASliderWithoutSpeedStaysAndAStaticMonsterIsNeverOnTheGround) {
	axForgedAI *slider = SpawnAI("slow", {{"fly_speed", "0"}});
	axForgedAI *turret = SpawnAI("turret", {{"origin", "100 0 1"}});
	ASSERT_NE(slider, nullptr);
	ASSERT_NE(turret, nullptr);
	slider->flags.neverDormant = true;
	turret->flags.neverDormant = true;
	RunUntil(gameLocal.time + 64);
	const axVec3 org = slider->GetPhysics()->GetOrigin();
	// The type is changed after the first frames and before the move, so the move is set up as a
	// slide.
	slider->SetMoveType(MOVETYPE_SLIDE);
	ASSERT_TRUE(slider->MoveToPosition(org + axVec3(150, 0, 0)));
	turret->SetMoveType(MOVETYPE_STATIC);
	// Straight along +y from the turret, which makes the ideal yaw 90.
	ASSERT_TRUE(turret->MoveToPosition(axVec3(100, 150, 1)));
	for (int i = 0; i < 20; i++) {
		RunUntil(gameLocal.time + 16);
		// Checked in each of the 20 frames, since even one frame on the ground would be wrong.
		EXPECT_EQ(ScriptBool(turret, "AI_ONGROUND"), 0);
	}
	// Compared exactly: without speed there may be no drift at all.
	EXPECT_EQ(slider->GetPhysics()->GetOrigin().x, org.x);
	EXPECT_EQ(slider->GetPhysics()->GetOrigin().y, org.y);
	// The turret turned toward its destination, at 90 degrees.
	EXPECT_GT(turret->GetCurrentYaw(), 10.0f);
	EXPECT_FLOAT_EQ(turret->GetIdealYaw(), 90.0f);
}

// An angle offset from outside is added to the current and the ideal yaw together, so the monster
// does not turn back afterwards.
TEST_F(AIEntityTest, AViewAngleOffsetTurnsBothYawsAtOnce) {
	// A turn rate of 0 keeps the monster from turning by itself, so any change of yaw comes from
	// the offset.
	axForgedAI *ai = SpawnAI("pushed", {{"turn_rate", "0"}});
	ASSERT_NE(ai, nullptr);
	ai->flags.neverDormant = true;
	ai->SetYaws(170.0f, 170.0f);
	ai->SetDeltaViewAngles(axAngles(0.0f, 30.0f, 0.0f));
	RunUntil(gameLocal.time + 16);
	// 170 + 30 = 200. The ideal yaw is brought into range as -160, while the current yaw keeps the
	// plain sum.
	EXPECT_FLOAT_EQ(ai->GetIdealYaw(), -160.0f);
	EXPECT_FLOAT_EQ(ai->GetCurrentYaw(), 200.0f);
	// Used up in the same frame, or it would be added again in the next one.
	EXPECT_EQ(ai->GetDeltaViewAngles().yaw, 0.0f);
	// A dormant monster (no player sees it) does nothing.
	axForgedAI *asleep = SpawnAI("asleep", {{"origin", "100 0 1"}});
	ASSERT_NE(asleep, nullptr);
	// Three seconds without a player in view are enough for it to fall dormant.
	RunUntil(gameLocal.time + 3000);
	asleep->SetDeltaViewAngles(axAngles(0.0f, 30.0f, 0.0f));
	RunUntil(gameLocal.time + 16);
	// The offset is still waiting, which shows that the frame did no thinking.
	EXPECT_EQ(asleep->GetDeltaViewAngles().yaw, 30.0f);
}

// Compares the console listing with its full text when empty, then with the row of one monster.
TEST_F(AIEntityTest, TheMonsterListShowsStatesAndMoves) {
	InitGameConsoleCommands();
	common->printed.clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "listMonsters");
	EXPECT_EQ(common->printed, " Num  EntityDef            Name\n"
							   "------------------------------------------------\n"
							   "...0 monsters\n");
	axForgedAI *ai = SpawnAI("vorn1");
	ASSERT_NE(ai, nullptr);
	// One frame lets the script get into its first state, which the row prints.
	Frames(ai, 1);
	// Makes the row end in "move: 0".
	ai->AllowMove(false);
	common->printed.clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "listMonsters");
	char row[128];
	// The number is padded to 4 places and both names to 20, so the columns have to match exactly.
	snprintf(row, sizeof(row), "%4i: %-20s %-20s %s  move: 0\n", ai->entityNumber, "ai_test", "vorn1",
		ai->GetState()->Name());
	EXPECT_NE(std::string(ai->GetState()->Name()).find("state_idle"), std::string::npos);
	EXPECT_NE(common->printed.find(row), std::string::npos) << common->printed;
	EXPECT_NE(common->printed.find("...1 monsters\n"), std::string::npos);
	// The vorn's flash keys: a green light of 120 for 150 ms.
	EXPECT_EQ(ai->GetFlashTime(), 150);
	EXPECT_EQ(ai->GetMuzzleFlash().lightRadius, axVec3(120, 120, 120));
	EXPECT_TRUE(ai->GetMuzzleFlash().pointLight);
	EXPECT_EQ(ai->GetMuzzleFlash().shaderParms[SHADERPARM_ALPHA], 1.0f);
	// Takes back the command registration made at the start of this test.
	ShutdownGameConsoleCommands();
}

// Each case spoils one value, saves the monster and reads it back; the restore must stop with an
// error that names the value.
TEST_F(AIEntityTest, ARestoreRefusesForgedRecords) {
	// The numbers lie just outside what is accepted, such as -1 and 5 for the move type. Look
	// joints and their angles are walked side by side, so their counts must agree. The enemy case
	// expects no error, since such a number simply finds no entity.
	const struct {
		std::function<void(axForgedAI *)> forge;
		const char *error;
	} cases[] = {
		{[](axForgedAI *a) { a->Move().moveType = 5; }, "axAI::Restore: move type 5"},
		{[](axForgedAI *a) { a->Move().moveType = -1; }, "axAI::Restore: move type -1"},
		{[](axForgedAI *a) { a->Move().moveCommand = 13; }, "axAI::Restore: move command 13"},
		{[](axForgedAI *a) { a->Move().moveStatus = 9; }, "axAI::Restore: move status 9"},
		{[](axForgedAI *a) { a->ForgeTalkState(4); }, "axAI::Restore: talk state 4"},
		{[](axForgedAI *a) { a->ForgeLookJoints(2, 1); }, "axAI::Restore: 1 look joint angles for 2 look joints"},
		{[](axForgedAI *a) { a->ForgeParticleJoint(22); }, "axAI::Restore: particle joint 22 outside the model"},
		{[](axForgedAI *a) { a->ForgeFocusJoint(-2); }, "axAI::Restore: focus joint -2 outside the model"},
		// An enemy number outside the table is no enemy.
		{[](axForgedAI *a) { a->ForgeEnemy(-1); }, ""},
	};
	int n = 0;
	for (const auto &c : cases) {
		// A new name and a new monster for each case, as the one before was spoiled on purpose.
		const std::string name = "forged" + std::to_string(n++);
		axForgedAI *ai = SpawnAI(name.c_str());
		ASSERT_NE(ai, nullptr);
		c.forge(ai);
		EXPECT_EQ(RestoreError(ai), c.error);
	}
}

}  // namespace

// Script events must turn down numbers and names out of range with a script error, and accept the
// ones at the edge.
TEST_F(AIEntityTest, EventsRefuseBadArgumentsWordForWord) {
	struct {
		std::function<std::string(axForgedAI *)> call;
		std::string error;
	} cases[] = {
		{[](axForgedAI *ai) { return CallError(ai, "setTalkState", -1); }, "Invalid talk state (-1)"},
		{[](axForgedAI *ai) { return CallError(ai, "setTalkState", 4); }, "Invalid talk state (4)"},
		{[](axForgedAI *ai) {
			 // The accepted case checks the stored value inside the call, while the monster still
			 // exists.
			 const std::string error = CallError(ai, "setTalkState", 3);
			 EXPECT_EQ(ai->TalkStateValue(), 3);
			 return error;
		 },
			""},
		{[](axForgedAI *ai) { return CallError(ai, "setMoveType", 5); }, "Invalid movetype 5"},
		{[](axForgedAI *ai) { return CallError(ai, "setMoveType", -1); }, "Invalid movetype -1"},
		{[](axForgedAI *ai) { return CallError(ai, "setTalkTarget", OrNone(ai)); }, ""},
		{[](axForgedAI *ai) { return CallError(ai, "moveToAttackPosition", static_cast<axEntity *>(ai), "no_such_anim"); },
			"Unknown anim 'no_such_anim'"},
	};
	for (const auto &c : cases) {
		axForgedAI *ai = SpawnAI("strict");
		ASSERT_NE(ai, nullptr);
		const std::string error = c.call(ai);
		// An empty text is found in any string, so a case without an error has to be compared as a
		// whole.
		if (c.error.empty()) {
			EXPECT_EQ(error, "");
		} else {
			// Only a part has to match, because the reported error can hold more text around the
			// message.
			EXPECT_NE(error.find(c.error), std::string::npos) << error << " / " << c.error;
		}
		// Each error drops the room with the monster; each case spawns its own.
		StartAgain();
	}
}

// Without an enemy the events answer with fixed values instead of failing: a range of 1e30, entity
// -1, and 0 for the yes or no questions.
TEST_F(AIEntityTest, EnemyEventsAnswerWithAndWithoutAnEnemy) {
	axForgedAI *ai = SpawnAI("seeker");
	axForgedAI *prey = SpawnAI("seen", {{"origin", "120 0 1"}});
	ASSERT_NE(ai, nullptr);
	ASSERT_NE(prey, nullptr);
	EXPECT_EQ(Call(ai, "enemyRange"), 1e30f);
	EXPECT_EQ(Call(ai, "enemyRange2D"), 1e30f);
	EXPECT_EQ(CallEntity(ai, "getEnemy"), -1);
	EXPECT_EQ(Call(ai, "canSee", OrNone(nullptr)), 0.0f);
	EXPECT_EQ(Call(ai, "enemyPositionValid"), 0.0f);
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(prey));
	EXPECT_EQ(CallEntity(ai, "getEnemy"), prey->entityNumber);
	// The range runs from origin to origin, not between the edges of the boxes.
	EXPECT_NEAR(Call(ai, "enemyRange"), (prey->GetPhysics()->GetOrigin() - ai->GetPhysics()->GetOrigin()).Length(),
		0.01f);
	// Under a second's thousandth nothing is predicted.
	ai->ProcessEvent(axEventDef::FindEvent("predictEnemyPos"), 0.0004f);
	axVec3 predicted;
	// An event's result lands in the script's return slot, from which the vector is read as three
	// floats.
	std::memcpy(&predicted.x, gameLocal.program.returnDef->value.vectorPtr, sizeof(float) * 3);
	// 0.0004 s is 0.4 ms and becomes 0 in whole milliseconds, so the seen position is returned
	// unchanged.
	EXPECT_EQ(predicted, ai->GetEnemySeenPos());
	// None clears the enemy.
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(nullptr));
	EXPECT_EQ(CallEntity(ai, "getEnemy"), -1);
	EXPECT_EQ(ScriptBool(ai, "AI_ENEMY_DEAD"), 1);
	// A touch always marks the monster pushed.
	ai->ProcessEvent(&EV_Touch, static_cast<axEntity *>(prey), static_cast<axTraceResult *>(nullptr));
	EXPECT_EQ(ScriptBool(ai, "AI_PUSHED"), 1);
}

// The head's alignment time is set only when the focus changes. Setting it at each call would keep
// delaying the head.
TEST_F(AIEntityTest, LookingAtTheSameEntityOnlyExtendsTheFocus) {
	axForgedAI *ai = SpawnAI("looker");
	axForgedAI *other = SpawnAI("looked", {{"origin", "120 0 1"}});
	ASSERT_NE(other, nullptr);
	ai->ProcessEvent(axEventDef::FindEvent("lookAt"), OrNone(other), 2.0f);
	EXPECT_EQ(ai->FocusEntity(), other);
	EXPECT_EQ(ai->FocusTime(), gameLocal.time + 2000);
	Frames(ai, 3);
	// Noted after some frames, so that setting it again would give a different value.
	const int aligned = ai->AlignHeadTime();
	ai->ProcessEvent(axEventDef::FindEvent("lookAt"), OrNone(other), 1.0f);
	EXPECT_EQ(ai->AlignHeadTime(), aligned);
	// The end is counted from now and replaces the old one, even though 2 seconds from the first
	// call would be later.
	EXPECT_EQ(ai->FocusTime(), gameLocal.time + 1000);
	// Itself counts as none.
	ai->ProcessEvent(axEventDef::FindEvent("lookAt"), OrNone(ai), 1e30f);
	EXPECT_EQ(ai->FocusEntity(), nullptr);
	EXPECT_EQ(ai->AlignHeadTime(), gameLocal.time);
	// 1e30 seconds does not fit an int of milliseconds and is held at the largest value.
	EXPECT_EQ(ai->FocusTime(), 2147483647);
}

// Covers the events that store a value and the ones that bring a stored move back, on a monster
// without navigation.
TEST_F(AIEntityTest, MoveAndTurnEventsKeepTheirValues) {
	axForgedAI *ai = SpawnAI("steered", {{"use_aas", "aas_none"}});
	ASSERT_NE(ai, nullptr);
	ai->ProcessEvent(axEventDef::FindEvent("setMoveType"), 3);
	EXPECT_EQ(ai->GetTravelFlags(), 0x400802);
	ai->ProcessEvent(axEventDef::FindEvent("setMoveType"), 1);
	EXPECT_EQ(ai->GetTravelFlags(), 0x400002);
	EXPECT_EQ(Call(ai, "getMoveType"), 1.0f);
	// A saved slide restarts as a slide of its full length.
	ai->ProcessEvent(axEventDef::FindEvent("slideTo"), axVec3(64, 0, 1), 2.0f);
	ai->ProcessEvent(axEventDef::FindEvent("saveMove"));
	// The goal is very far away, so the move cannot count as reached and really replaces the
	// slide.
	ai->ProcessEvent(axEventDef::FindEvent("moveToPosition"), axVec3(1e6f, 0, 0));
	EXPECT_EQ(ai->GetMove().moveCommand, MOVE_TO_POSITION);
	// Lets time pass, so the restored slide has to take a new start time to match the check.
	Frames(ai, 2);
	ai->ProcessEvent(axEventDef::FindEvent("restoreMove"));
	EXPECT_EQ(ai->GetMove().moveCommand, MOVE_SLIDE_TO_POSITION);
	// 2 s is 125 whole frames, so the length is exactly 2000 ms, with nothing taken off for the
	// time before the save.
	EXPECT_EQ(ai->GetMove().duration, 2000);
	EXPECT_EQ(ai->GetMove().startTime, gameLocal.time);
	// moveToEntity with none leaves "not found"; waitMove ends at once.
	ai->ProcessEvent(axEventDef::FindEvent("moveToEntity"), static_cast<axEntity *>(nullptr));
	EXPECT_EQ(ai->GetMove().moveStatus, MOVE_STATUS_DEST_NOT_FOUND);
	// -1 means that no distance could be given, as a real one is not negative.
	EXPECT_EQ(Call(ai, "travelDistanceToEntity", static_cast<axEntity *>(nullptr)), -1.0f);
	// setAngles turns at once but keeps the ideal yaw.
	ai->SetYaws(0.0f, 90.0f);
	ai->ProcessEvent(&EV_SetAngles, axVec3(0, 350, 0));
	// The yaw is stored as given, not brought into the range of -180 to 180.
	EXPECT_EQ(ai->GetCurrentYaw(), 350.0f);
	EXPECT_EQ(ai->GetIdealYaw(), 90.0f);
	// 90 - 350 = -260, which is 100 the short way round.
	EXPECT_EQ(Call(ai, "getTurnDelta"), 100.0f);
	EXPECT_EQ(Call(ai, "facingIdeal"), 0.0f);
	// The fly speed takes the move's speed along only when they match.
	ai->Move().speed = 0.0f;
	ai->SetFlight(0.0f, 0.0f, 0.0f);
	// The fly speed and the move speed are both 0 here, so they match and rise to 200 together.
	ai->ProcessEvent(axEventDef::FindEvent("setFlySpeed"), 200.0f);
	EXPECT_EQ(ai->GetMove().speed, 200.0f);
	ai->ProcessEvent(axEventDef::FindEvent("setFlySpeed"), 100.0f);
	// Now 5 differs from the fly speed of 100, so the next event must leave the move's speed
	// alone.
	ai->Move().speed = 5.0f;
	ai->ProcessEvent(axEventDef::FindEvent("setFlySpeed"), 300.0f);
	EXPECT_EQ(ai->GetMove().speed, 5.0f);
}

// Searches that find nothing answer -1, and the searcher does not count as a find.
TEST_F(AIEntityTest, TargetSearchesMatchNamesExactlyAndNeedTargets) {
	axForgedAI *ai = SpawnAI("searcher");
	axForgedAI *other = SpawnAI("target1", {{"origin", "120 40 1"}});
	ASSERT_NE(other, nullptr);
	// The monster has no targets yet, so there is nothing to choose from although the class name
	// fits.
	EXPECT_EQ(CallEntity(ai, "getRandomTarget", "ai_test"), -1);
	axEntityPtr<axEntity> ptr;
	ptr = other;
	ai->targets.Append(ptr);
	EXPECT_EQ(CallEntity(ai, "getRandomTarget", "ai_test"), other->entityNumber);
	// The class name is compared with upper and lower case told apart.
	EXPECT_EQ(CallEntity(ai, "getRandomTarget", "AI_TEST"), -1);
	// The box finds the other actor, never the searcher itself.
	EXPECT_EQ(CallEntity(ai, "findActorsInBounds", axVec3(-200, -200, -10), axVec3(200, 200, 100)),
		other->entityNumber);
	// This smaller box still holds the searcher but not the other one at 120, 40, so the answer is
	// none.
	EXPECT_EQ(CallEntity(ai, "findActorsInBounds", axVec3(-20, -20, -10), axVec3(20, 20, 100)), -1);
	// No enemy or no node: no cone, no node.
	EXPECT_EQ(Call(ai, "enemyInCombatCone", OrNone(other), 1), 0.0f);
	EXPECT_EQ(CallEntity(ai, "getCombatNode"), -1);
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(other));
	// Having an enemy is not enough: the entity passed is a monster and no combat node, so it has
	// no cone.
	EXPECT_EQ(Call(ai, "enemyInCombatCone", OrNone(other), 1), 0.0f);
}
