// Writing and reading back axMoveState and the whole of axAI's state for a
// saved game.
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/projectile/Projectile.h"
#include "game/anim/DeclModelDef.h"
#include "game/framework/SaveGame.h"
#include "game/framework/SaveVersion.h"

namespace {

// Accepts the indexes 0 to count - 1 and reports anything else under the field's name, so that a
// damaged number is caught as it is read and not later, when something indexes with it. With a
// count of 5, the values 0 and 4 pass while -1 and 5 raise the error.
void CheckRange(axRestoreGame *savefile, int value, int count, const char *what) {
	if (value < 0 || value >= count) {
		savefile->Error("axAI::Restore: %s %d", what, value);
	}
}

// Differs from CheckRange in letting -1 through, which is the handle a joint lookup gives when the
// model has no such joint. For a model of 40 joints the handles -1 to 39 pass and 40 is an error.
void CheckJoint(axRestoreGame *savefile, int joint, int numJoints, const char *what) {
	if (joint < -1 || joint >= numJoints) {
		savefile->Error("axAI::Restore: %s joint %d outside the model", what, joint);
	}
}

}  // namespace

// The file holds bare values without names, so the order and type of these writes are the format
// itself. A field added, dropped or moved here needs the same change in axMoveState::Restore, or
// the values after it are read into the wrong fields.
void axMoveState::Save(axSaveGame *savefile) const {
	savefile->WriteInt(moveType);
	savefile->WriteInt(moveCommand);
	savefile->WriteInt(moveStatus);
	savefile->WriteVec3(destPos);
	savefile->WriteVec3(moveVector);
	goalEntity.Save(savefile);
	savefile->WriteVec3(goalEntityPos);
	savefile->WriteInt(destAreaNum);
	savefile->WriteInt(startTime);
	savefile->WriteInt(duration);
	savefile->WriteFloat(speed);
	savefile->WriteFloat(range);
	savefile->WriteFloat(wanderYaw);
	savefile->WriteInt(nextWanderTime);
	savefile->WriteInt(blockTime);
	obstacle.Save(savefile);
	savefile->WriteVec3(lastMovePos);
	savefile->WriteInt(lastMoveTime);
	savefile->WriteInt(anim);
}

// Reads in exactly the order Save writes. axAI::Restore runs this twice, for the current move and
// for the saved one, so the range checks cover both.
void axMoveState::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(moveType);
	savefile->ReadInt(moveCommand);
	savefile->ReadInt(moveStatus);
	// The flight's debug line names the command by indexing with it.
	CheckRange(savefile, moveType, NUM_MOVETYPES, "move type");
	// The limits are the enum counts of this build, so a command stored under a longer list than
	// the present one is turned down too.
	CheckRange(savefile, moveCommand, NUM_MOVE_COMMANDS, "move command");
	CheckRange(savefile, moveStatus, NUM_MOVE_STATUS, "move status");
	savefile->ReadVec3(destPos);
	savefile->ReadVec3(moveVector);
	goalEntity.Restore(savefile);
	savefile->ReadVec3(goalEntityPos);
	savefile->ReadInt(destAreaNum);
	savefile->ReadInt(startTime);
	savefile->ReadInt(duration);
	savefile->ReadFloat(speed);
	savefile->ReadFloat(range);
	savefile->ReadFloat(wanderYaw);
	savefile->ReadInt(nextWanderTime);
	savefile->ReadInt(blockTime);
	obstacle.Restore(savefile);
	savefile->ReadVec3(lastMovePos);
	savefile->ReadInt(lastMoveTime);
	savefile->ReadInt(anim);
}

// Writes one flat run of values that axAI::Restore must consume in the same order. Pointers are
// not written: the projectile definition goes out as a name, the physics in use as a flag, and the
// script variable links, the navigation data and the muzzle flash light are set up again at the
// end of Restore.
void axAI::Save(axSaveGame *savefile) const {
	savefile->WriteInt(travelFlags);
	move.Save(savefile);
	savedMove.Save(savefile);
	savefile->WriteFloat(kickForce);
	savefile->WriteBool(ignoreObstacles);
	savefile->WriteFloat(blockedRadius);
	savefile->WriteInt(blockedMoveTime);
	savefile->WriteInt(blockedAttackTime);
	savefile->WriteFloat(idealYaw);
	savefile->WriteFloat(currentYaw);
	savefile->WriteFloat(turnRate);
	savefile->WriteFloat(turnVel);
	savefile->WriteFloat(animTurnYaw);
	savefile->WriteFloat(animTurnAmount);
	savefile->WriteFloat(animTurnAngles);
	// The monster's own physics object is written whether or not it is the one in use; the flag at
	// the very end tells which case it was.
	savefile->WriteStaticObject(physicsObj);
	// The braces copy the values to write them, while Restore lists the addresses of the same
	// fields to fill them. Both lists must name the fields in the same order, since a swap of two
	// floats would go unnoticed.
	for (const float f : {flySpeed, flyBobStrength, flyBobHorz, flyBobVert}) {
		savefile->WriteFloat(f);
	}
	savefile->WriteInt(flyOffset);
	for (const float f : {flySeekScale, flyRollScale, flyRollMax, flyRoll, flyPitchScale, flyPitchMax, flyPitch}) {
		savefile->WriteFloat(f);
	}
	for (const bool b : {allowMove, allowHiddenMovement, animateZ, afPushMoveables, hitCheckResult}) {
		savefile->WriteBool(b);
	}
	savefile->WriteInt(hitCheckTime);
	savefile->WriteInt(lastAttackTime);
	savefile->WriteFloat(meleeRange);
	savefile->WriteFloat(projectileHeightToDistanceRatio);
	// The count goes before the elements because the reader has to size its list before filling
	// it. The look joints, their angles and the particles follow the same pattern.
	savefile->WriteInt(launchOffsets.Num());
	for (const axVec3 &offset : launchOffsets) {
		savefile->WriteVec3(offset);
	}
	// The name comes from the spawn args and not from projectileDef, whose address would mean
	// nothing in another run. Without the key an empty string is written, which Restore turns into
	// a null definition.
	savefile->WriteString(spawnArgs.GetString("def_projectile"));
	savefile->WriteFloat(projectileRadius);
	savefile->WriteFloat(projectileSpeed);
	savefile->WriteVec3(projectileVelocity);
	savefile->WriteVec3(projectileGravity);
	projectile.Save(savefile);
	savefile->WriteString(attack.Text());
	savefile->WriteSoundShader(chatSound);
	// These four are read back by separate calls, so that the talk state can be checked right
	// after it arrives; the order is still this one.
	for (const int i : {chatMin, chatMax, chatTime, talkState}) {
		savefile->WriteInt(i);
	}
	talkTarget.Save(savefile);
	savefile->WriteInt(numCinematics);
	savefile->WriteInt(currentCinematic);
	savefile->WriteBool(allowJointMod);
	focusEntity.Save(savefile);
	savefile->WriteVec3(currentFocusPos);
	savefile->WriteInt(focusTime);
	savefile->WriteInt(alignHeadTime);
	savefile->WriteInt(forceAlignHeadTime);
	for (const axAngles *a : {&eyeAngles, &lookAngles, &targetLookAngles, &lookMin, &lookMax}) {
		savefile->WriteAngles(*a);
	}
	savefile->WriteInt(lookJoints.Num());
	for (const int joint : lookJoints) {
		savefile->WriteJoint(joint);
	}
	savefile->WriteInt(lookJointAngles.Num());
	for (const axAngles &a : lookJointAngles) {
		savefile->WriteAngles(a);
	}
	savefile->WriteFloat(shrivelRate);
	savefile->WriteInt(shrivelStart);
	savefile->WriteInt(particles.Num());
	for (const particleEmitter_t &emitter : particles) {
		savefile->WriteParticle(emitter.particle);
		savefile->WriteInt(emitter.time);
		savefile->WriteJoint(emitter.joint);
	}
	savefile->WriteBool(restartParticles);
	savefile->WriteBool(useBoneAxis);
	enemy.Save(savefile);
	for (const axVec3 *v : {&enemySeenPos, &enemyEyeOffset, &enemySeenReachablePos, &enemyReachablePos}) {
		savefile->WriteVec3(*v);
	}
	savefile->WriteBool(wakeOnFlashlight);
	savefile->WriteAngles(eyeMin);
	savefile->WriteAngles(eyeMax);
	for (const float f : {eyeVerticalOffset, eyeHorizontalOffset, eyeFocusRate, headFocusRate}) {
		savefile->WriteFloat(f);
	}
	savefile->WriteInt(focusAlignTime);
	savefile->WriteJoint(flashJoint);
	savefile->WriteInt(muzzleFlashEnd);
	savefile->WriteJoint(focusJoint);
	savefile->WriteJoint(orientationJoint);
	savefile->WriteJoint(flyTiltJoint);
	// Written as a comparison because the pointer itself cannot be stored. It is false when some
	// other physics object is driving the monster at the time of saving.
	savefile->WriteBool(GetPhysics() == &physicsObj);
}

// Works in two stages: first the values in the order of Save, with indexes and counts checked as
// they come in, then the parts that are derived from them or from the spawn args. The animator
// must already have its model, since the joint checks measure against it.
void axAI::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(travelFlags);
	move.Restore(savefile);
	savedMove.Restore(savefile);
	savefile->ReadFloat(kickForce);
	savefile->ReadBool(ignoreObstacles);
	savefile->ReadFloat(blockedRadius);
	savefile->ReadInt(blockedMoveTime);
	savefile->ReadInt(blockedAttackTime);
	savefile->ReadFloat(idealYaw);
	savefile->ReadFloat(currentYaw);
	savefile->ReadFloat(turnRate);
	savefile->ReadFloat(turnVel);
	savefile->ReadFloat(animTurnYaw);
	savefile->ReadFloat(animTurnAmount);
	savefile->ReadFloat(animTurnAngles);
	savefile->ReadStaticObject(physicsObj);
	for (float *f : {&flySpeed, &flyBobStrength, &flyBobHorz, &flyBobVert}) {
		savefile->ReadFloat(*f);
	}
	savefile->ReadInt(flyOffset);
	for (float *f : {&flySeekScale, &flyRollScale, &flyRollMax, &flyRoll, &flyPitchScale, &flyPitchMax, &flyPitch}) {
		savefile->ReadFloat(*f);
	}
	for (bool *b : {&allowMove, &allowHiddenMovement, &animateZ, &afPushMoveables, &hitCheckResult}) {
		savefile->ReadBool(*b);
	}
	savefile->ReadInt(hitCheckTime);
	savefile->ReadInt(lastAttackTime);
	savefile->ReadFloat(meleeRange);
	savefile->ReadFloat(projectileHeightToDistanceRatio);

	int num;
	savefile->ReadInt(num);
	// The count is checked before SetNum, so that a damaged number is reported before it can size
	// the list. The same variable is used again for each later list.
	savefile->CheckCount(num, 12, "axAI::Restore: launch offsets");
	launchOffsets.SetNum(num);
	for (axVec3 &offset : launchOffsets) {
		savefile->ReadVec3(offset);
	}
	axStr projectileName;
	savefile->ReadString(projectileName);
	// Looks the definition up again by name. The empty name is tested first, so a monster without
	// a projectile gets null and no lookup is made.
	projectileDef = projectileName.Length() ? gameLocal.FindEntityDefDict(projectileName.Text()) : nullptr;
	savefile->ReadFloat(projectileRadius);
	savefile->ReadFloat(projectileSpeed);
	savefile->ReadVec3(projectileVelocity);
	savefile->ReadVec3(projectileGravity);
	projectile.Restore(savefile);
	// The entity table is filled before the objects read their state.
	if (axEntity *held = projectile.GetEntity(); held && !held->IsType(axProjectile::Type)) {
		savefile->Error("axAI::Restore: the held projectile is a '%s'", held->GetClassname());
	}
	savefile->ReadString(attack);
	savefile->ReadSoundShader(chatSound);
	savefile->ReadInt(chatMin);
	savefile->ReadInt(chatMax);
	savefile->ReadInt(chatTime);
	savefile->ReadInt(talkState);
	// The highest state that passes is NUM_TALK_STATES - 1.
	CheckRange(savefile, talkState, NUM_TALK_STATES, "talk state");
	talkTarget.Restore(savefile);
	savefile->ReadInt(numCinematics);
	savefile->ReadInt(currentCinematic);
	savefile->ReadBool(allowJointMod);
	focusEntity.Restore(savefile);
	savefile->ReadVec3(currentFocusPos);
	savefile->ReadInt(focusTime);
	savefile->ReadInt(alignHeadTime);
	savefile->ReadInt(forceAlignHeadTime);
	for (axAngles *a : {&eyeAngles, &lookAngles, &targetLookAngles, &lookMin, &lookMax}) {
		savefile->ReadAngles(*a);
	}

	// The joint count of the body's model, which bounds all the joints below except the focus
	// joint, as that one may belong to the head.
	const int numJoints = animator.NumJoints();
	savefile->ReadInt(num);
	savefile->CheckCount(num, 4, "axAI::Restore: look joints");
	lookJoints.SetNum(num);
	for (int &joint : lookJoints) {
		savefile->ReadJoint(joint);
		CheckJoint(savefile, joint, numJoints, "look");
	}
	savefile->ReadInt(num);
	savefile->CheckCount(num, 12, "axAI::Restore: look joint angles");
	// The head look walks both lists together.
	if (num != lookJoints.Num()) {
		// Three joints with four angles would pass both count checks, yet the pairs would no
		// longer match, so the two sizes are compared as well.
		savefile->Error("axAI::Restore: %d look joint angles for %d look joints", num, lookJoints.Num());
	}
	lookJointAngles.SetNum(num);
	for (axAngles &a : lookJointAngles) {
		savefile->ReadAngles(a);
	}
	savefile->ReadFloat(shrivelRate);
	savefile->ReadInt(shrivelStart);
	savefile->ReadInt(num);
	savefile->CheckCount(num, 12, "axAI::Restore: particles");
	particles.SetNum(num);
	for (particleEmitter_t &emitter : particles) {
		savefile->ReadParticle(emitter.particle);
		savefile->ReadInt(emitter.time);
		savefile->ReadJoint(emitter.joint);
		// A joint of -1 is accepted here too, for an emitter that is not tied to a joint.
		CheckJoint(savefile, emitter.joint, numJoints, "particle");
	}
	savefile->ReadBool(restartParticles);
	savefile->ReadBool(useBoneAxis);
	enemy.Restore(savefile);
	for (axVec3 *v : {&enemySeenPos, &enemyEyeOffset, &enemySeenReachablePos, &enemyReachablePos}) {
		savefile->ReadVec3(*v);
	}
	savefile->ReadBool(wakeOnFlashlight);
	savefile->ReadAngles(eyeMin);
	savefile->ReadAngles(eyeMax);
	for (float *f : {&eyeVerticalOffset, &eyeHorizontalOffset, &eyeFocusRate, &headFocusRate}) {
		savefile->ReadFloat(*f);
	}
	savefile->ReadInt(focusAlignTime);
	savefile->ReadJoint(flashJoint);
	savefile->ReadInt(muzzleFlashEnd);
	savefile->ReadJoint(focusJoint);
	savefile->ReadJoint(orientationJoint);
	savefile->ReadJoint(flyTiltJoint);
	CheckJoint(savefile, flashJoint, numJoints, "flash");
	// The focus joint is the head's when there is a head; the head entity
	// may be restored after us, so its model definition counts.
	int focusJoints = numJoints;
	// Both a head in the saved state and a def_head key are needed to measure against the head's
	// model; otherwise the body's joint count stays in force.
	if (head.GetSpawnId() && spawnArgs.GetString("def_head")[0]) {
		const axDeclModelDef *headDef = static_cast<const axDeclModelDef *>(
			declManager->FindType(DECL_MODELDEF, spawnArgs.GetString("def_head"), false));
		// The lookup is told not to make up a default, so a missing definition gives null and a
		// count of 0. CheckJoint then accepts only -1.
		focusJoints = headDef ? headDef->NumJoints() : 0;
	}
	// For a body of 60 joints and a head of 20, a focus joint of 35 is refused here although the
	// body has a joint with that number.
	CheckJoint(savefile, focusJoint, focusJoints, "focus");
	CheckJoint(savefile, orientationJoint, numJoints, "orientation");
	CheckJoint(savefile, flyTiltJoint, numJoints, "fly tilt");
	bool usesOwnPhysics;
	savefile->ReadBool(usesOwnPhysics);

	// A cinematic monster (no gravity) keeps its navigation data too, as
	// spawning gives it.
	SetAAS();
	// From here on nothing more is read from the file. The combat model is made before LinkCombat,
	// which puts it into the world.
	SetCombatModel();
	LinkCombat();
	InitMuzzleFlash();
	// The links are addresses inside the script object, so they have to be looked up afresh after
	// each load, once that object exists.
	LinkScriptVariables();
	// The figure's reload leaves its bodies out of the clip world; a pushing
	// figure has them solid, as its spawn made them, which older saves do
	// not say.
	if (afPushMoveables && af.IsLoaded() && !af.IsActive() && !SaveHasVersion(*savefile, SAVEGAME_VERSION_FIGURE_STEP)) {
		af.GetPhysics()->EnableClip();
	}
	// Switches the pointer to the object whose state was read above. When the flag is false the
	// pointer stays as it is, so that other physics keeps driving the monster.
	if (usesOwnPhysics) {
		SetPhysicsPointer(&physicsObj);
	}
}
