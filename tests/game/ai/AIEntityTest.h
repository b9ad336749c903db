// The monster tests' fixture: a monster and its script variables.
#ifndef VORN3_TESTS_GAME_AI_AIENTITYTEST_H
#define VORN3_TESTS_GAME_AI_AIENTITYTEST_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/CmdSystem.h"
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/framework/GameCommands.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Exception.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/actor/ActorTest.h"

// A monster whose saved fields a test sets out of range.
class axForgedAI : public axAI {
	CLASS_PROTOTYPE(axForgedAI);

public:
	// The reference is writable, so a test can plant an obstacle in the move state without running
	// a real move.
	axMoveState &Move() { return move; }
	void ForgeTalkState(int state) { talkState = state; }
	// The two lists are sized apart, so a test can make their lengths disagree. Each look joint is
	// set to handle 1, and the angles are not filled in here.
	void ForgeLookJoints(int joints, int angles) {
		lookJoints.SetNum(joints);
		for (int &j : lookJoints) {
			j = 1;
		}
		lookJointAngles.SetNum(angles);
	}
	// The emitter gets a null particle, so only its time and joint carry values a test can check.
	void ForgeParticleJoint(int joint, int time = 0) { particles.Append(particleEmitter_t{nullptr, time, joint}); }
	int ParticleTime(int i) const { return particles[i].time; }
	void ForgeFocusJoint(int joint) { focusJoint = joint; }
	void ForgeLaunchOffsets(int num) { launchOffsets.SetNum(num); }
	// Writes a bare spawn id, which need not belong to a living entity, and bypasses SetEnemy.
	void ForgeEnemy(int spawnId) { enemy.SetSpawnId(spawnId); }
	void ForgeProjectile(axEntity *ent) { projectile = ent; }
	void ForgeFlashJoint(int joint) { flashJoint = joint; }
	void SetMeleeRange(float range) { meleeRange = range; }
	void SetEnemyVisible(bool visible) { SetScriptBool(AI_ENEMY_VISIBLE, visible); }
	void SetTurnRate(float rate) { turnRate = rate; }
	void SetRank(int r) { rank = r; }
	void AllowMove(bool allow) { allowMove = allow; }
	void SetFlight(float speed, float roll, float pitch) {
		flySpeed = speed;
		flyRoll = roll;
		flyPitch = pitch;
	}
	int FocusTime() const { return focusTime; }
	int AlignHeadTime() const { return alignHeadTime; }
	axEntity *FocusEntity() const { return focusEntity.GetEntity(); }
	int TalkStateValue() const { return talkState; }
	// Eye angles left out are reset to zero, not kept from before.
	void ForgeLook(const axAngles &look, const axAngles &eyes = axAngles(0, 0, 0)) {
		lookAngles = look;
		eyeAngles = eyes;
	}
	void SetLookLimits(const axAngles &min, const axAngles &max) {
		lookMin = min;
		lookMax = max;
	}
	const axAngles &TargetLook() const { return targetLookAngles; }
	void ForgeLeftEyeJoint(int joint) { leftEyeJoint = joint; }
	bool AnimatesZ() const { return animateZ; }
	bool PushesMoveables() const { return afPushMoveables; }
	bool AllowsJointMod() const { return allowJointMod; }
	bool AllowsHiddenMovement() const { return allowHiddenMovement; }
	float ShrivelRate() const { return shrivelRate; }
	float AnimTurnYaw() const { return animTurnYaw; }
	int NumParticles() const { return particles.Num(); }
	void ForgeRestartParticles(bool restart) { restartParticles = restart; }
	const particleEmitter_t &Particle(int i) const { return particles[i]; }
	int CurrentCinematic() const { return currentCinematic; }
	const axSoundShader *ChatSound() const { return chatSound; }
	int ChatTime() const { return chatTime; }
	void ForgeChatTime(int time) { chatTime = time; }
	const axList<axVec3> &LaunchOffsets() const { return launchOffsets; }
	float AnimTurnAmount() const { return animTurnAmount; }
	void SetYaws(float current, float ideal, float vel = 0.0f) {
		currentYaw = current;
		idealYaw = ideal;
		turnVel = vel;
	}
};


// The script variables of a monster, as the vorn's own script object has
// them.
const char *const aiVariables =
	"  boolean AI_TALK; boolean AI_DAMAGE; boolean AI_PAIN; float AI_SPECIAL_DAMAGE; boolean AI_DEAD;\n"
	"  boolean AI_ENEMY_VISIBLE; boolean AI_ENEMY_IN_FOV; boolean AI_ENEMY_DEAD; boolean AI_MOVE_DONE;\n"
	"  boolean AI_ONGROUND; boolean AI_ACTIVATED; boolean AI_FORWARD; boolean AI_JUMP; boolean AI_BLOCKED;\n"
	"  boolean AI_DEST_UNREACHABLE; boolean AI_HIT_ENEMY; boolean AI_OBSTACLE_IN_PATH;\n";

// SetUp prepares declarations, room and scripts, after which a test spawns monsters with SpawnAI,
// runs their events by name through the Call helpers and reads script variables back. Record and
// RestoreError put a monster through the save code.
class AIEntityTest : public axActorTest {
protected:
	void SetUp() override {
		axActorTest::SetUp();
		// The vorn measures its spit at spawn.
		AddDecls("def/projectile.def", ShippedSourceFile("def/projectile.def"));
		// The spawn class of ai_test is what makes the cast in SpawnAI valid. The other two
		// definitions differ from it only in their script object. ExtraDecls comes last, so a
		// test's own definitions can inherit from these.
		AddDecls("def/ai_test.def",
			"entityDef ai_test { \"inherit\" \"monster_vorn\" \"spawnclass\" \"axForgedAI\" "
			"\"scriptobject\" \"ai_test\" }\n"
			"entityDef ai_bool_damage { \"inherit\" \"ai_test\" \"scriptobject\" \"ai_bool_damage\" }\n"
			"entityDef ai_no_pushed { \"inherit\" \"ai_test\" \"scriptobject\" \"ai_no_pushed\" }\n" +
				ExtraDecls());
		// The clip world is shut down before the collision map is freed, and both are gone before
		// LoadRoom sets up the room the monsters spawn in.
		gameLocal.clip.Shutdown();
		collisionModelManager->FreeMap();
		LoadRoom();
		std::string bad = aiVariables;
		// Only the five letters of "float" are replaced, which makes AI_SPECIAL_DAMAGE a boolean.
		// The text must occur in aiVariables, or replace throws on the position find returns.
		bad.replace(bad.find("float AI_SPECIAL_DAMAGE"), 5, "boolean");
		// ai_bool_damage has AI_PUSHED but the wrong type for the damage variable; ai_no_pushed
		// has the right types but lacks AI_PUSHED. So each object breaks one expectation only.
		CompileActorScripts(std::string("object ai_test : ai_vorn {\n};\n") + "object ai_bool_damage {\n" + bad +
							"  boolean AI_PUSHED; void init();\n};\nvoid ai_bool_damage::init() {}\n" +
							"object ai_no_pushed {\n" + aiVariables + "  void init();\n};\nvoid ai_no_pushed::init() {}\n" +
							ExtraScript());
	}
	// Declarations and script text of a test's own, after the monsters'.
	virtual std::string ExtraDecls() const { return ""; }
	virtual std::string ExtraScript() const { return ""; }
	// The cast is unchecked: it relies on "ai_test" spawning an axForgedAI, so a definition with
	// another spawn class needs its own SpawnActor call.
	axForgedAI *SpawnAI(const char *name, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		return static_cast<axForgedAI *>(SpawnActor(name, args, "ai_test"));
	}
	static float ScriptFloat(axEntity *ent, const char *name) {
		// Stays -1 when the object has no float variable of that name, so a missing variable does
		// not read as 0.
		float f = -1.0f;
		if (const uint8_t *p = ent->scriptObject.GetVariable(name, ev_float)) {
			std::memcpy(&f, p, sizeof(f));
		}
		return f;
	}
	static void SetScriptFloat(axEntity *ent, const char *name, float value) {
		// A missing variable or one of another type is passed over silently; read it back with
		// ScriptFloat to be sure the write took place.
		if (uint8_t *p = ent->scriptObject.GetVariable(name, ev_float)) {
			std::memcpy(p, &value, sizeof(value));
		}
	}
	static int ScriptBool(axEntity *ent, const char *name) {
		// A boolean is read as a whole int, and -1 marks a missing variable, distinct from both
		// false and true.
		int v = -1;
		if (const uint8_t *p = ent->scriptObject.GetVariable(name, ev_boolean)) {
			std::memcpy(&v, p, sizeof(v));
		}
		return v;
	}
	// Runs the named event on the entity; the result as a float.
	template <typename... Args>
	static float Call(axEntity *ent, const char *name, const Args &...args) {
		const axEventDef *ev = axEventDef::FindEvent(name);
		EXPECT_NE(ev, nullptr) << name;
		*gameLocal.program.returnDef->value.floatPtr = -12345.0f;
		ent->ProcessEvent(ev, args...);
		// The slot was filled with -12345 before the call, so that number comes back when the
		// event wrote no result, and a stale result of an earlier event cannot pass for a new one.
		return *gameLocal.program.returnDef->value.floatPtr;
	}
	template <typename... Args>
	static int CallEntity(axEntity *ent, const char *name, const Args &...args) {
		ent->ProcessEvent(axEventDef::FindEvent(name), args...);
		// The slot holds the entity number plus one: 101 gives entity 100, and 0, no entity, gives
		// -1.
		return *gameLocal.program.returnDef->value.intPtr - 1;
	}
	// An argument of a definition that accepts none.
	static axEventArg OrNone(axEntity *ent) {
		axEventArg arg(ent);
		// The type is overwritten after construction, so the same argument form carries either an
		// entity or null to an event whose definition allows none.
		arg.type = D_EVENT_ENTITY_NULL;
		return arg;
	}
	// The game error the event raises; "" when none.
	template <typename... Args>
	static std::string CallError(axEntity *ent, const char *name, const Args &...args) {
		try {
			ent->ProcessEvent(axEventDef::FindEvent(name), args...);
		} catch (const axException &e) {
			return e.GetError();
		}
		return "";
	}
	// The bytes of the monster's own save record but its physics object,
	// whose clip model keeps counts of its own.
	static std::string Record(axAI *ai) {
		// Each call writes a fresh file, either the whole monster or its physics object alone,
		// with the monster registered first in both.
		auto bytes = [ai](bool physicsOnly) {
			axMemoryFile file("record.sav");
			axSaveGame save(&file);
			save.AddObject(ai);
			if (physicsOnly) {
				save.WriteStaticObject(ai->MonsterPhysics());
			} else {
				ai->Save(&save);
			}
			save.Close();
			return file.bytes;
		};
		// Items before the physics: travel flags, two moves of 108 bytes,
		// the kick, obstacle, block and turn fields.
		const size_t before = 4 + 2 * 108 + 4 + 1 + 4 + 8 + 28;
		// The items before the physics add up to 265 bytes. The physics-only file tells how many
		// bytes to cut from there, and the rest is joined up. A field added to the save ahead of
		// the physics must be added to the sum too, or the cut lands in the wrong place.
		const std::string all = bytes(false);
		return all.substr(0, before) + all.substr(before + bytes(true).size());
	}
	// The restore's refusal of the saved monster; "" when it loads.
	std::string RestoreError(axAI *ai) {
		// The monster is saved and its number read before the delete, as neither can be had
		// afterwards. The caller's pointer is dead on return, whatever the result.
		const std::string bytes = SaveObjects({ai});
		const int number = ai->entityNumber;
		delete ai;
		// Emptied so that nothing finds the deleted monster through its slot during the load.
		gameLocal.entities[number] = nullptr;
		try {
			// A load that succeeds hands back new objects, which are deleted here; only the
			// absence of an error matters to the caller.
			for (axClass *obj : LoadObjects(bytes)) {
				delete obj;
			}
		} catch (const axException &e) {
			return e.GetError();
		}
		return "";
	}
};

#endif
