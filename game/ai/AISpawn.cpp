// A monster's spawn: team, rank and flight settings from its spawn args,
// its physics, head, script and muzzle flash light.
#include <cstdlib>
#include <utility>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/framework/GameCVars.h"
#include "game/physics/ClipModel.h"
#include "lib/math/Math.h"
#include "renderer/material/Material.h"

// Sets a monster up from its spawn args, falling back to the defaults given beside each key.
// Script links, look joints and the muzzle flash come first, then the monster's own physics object
// replaces the one it was created with, and navigation, projectile and particles follow. Monsters
// that wait for a cue are hidden only after that, since hiding undoes contents set with the
// physics. InitMuzzleFlash is shared with Restore, as the light is not part of a saved game.
void axAI::Spawn() {
	// The removal is posted as an event, so the entity is not deleted inside its own spawn.
	// Returning here also keeps it out of the kill total.
	if (!g_monsters.GetBool()) {
		PostEventMS(&EV_Remove, 0);
		return;
	}
	// The level's monsters, which the statistics screen counts the kills of.
	gameLocal.killTotal++;

	team = spawnArgs.GetInt("team", "1");
	rank = spawnArgs.GetInt("rank", "0");
	flyOffset = spawnArgs.GetInt("fly_offset", "0");
	flySpeed = spawnArgs.GetFloat("fly_speed", "100");
	flyBobStrength = spawnArgs.GetFloat("fly_bob_strength", "50");
	flyBobVert = spawnArgs.GetFloat("fly_bob_vert", "2");
	flyBobHorz = spawnArgs.GetFloat("fly_bob_horz", "2.7");
	flySeekScale = spawnArgs.GetFloat("fly_seek_scale", "4");
	flyRollScale = spawnArgs.GetFloat("fly_roll_scale", "90");
	flyRollMax = spawnArgs.GetFloat("fly_roll_max", "60");
	flyPitchScale = spawnArgs.GetFloat("fly_pitch_scale", "45");
	flyPitchMax = spawnArgs.GetFloat("fly_pitch_max", "30");
	meleeRange = spawnArgs.GetFloat("melee_range", "64");
	projectileHeightToDistanceRatio = spawnArgs.GetFloat("projectile_height_to_distance_ratio", "1");
	turnRate = spawnArgs.GetFloat("turn_rate", "360");

	const bool talks = spawnArgs.GetBool("talks", "0");
	const char *npcName = spawnArgs.GetString("npc_name", "");
	// The name decides first: without npc_name the state is TALK_NONE even when talks is set.
	talkState = npcName[0] ? (talks ? TALK_ALLOWED : TALK_REFUSED) : TALK_NONE;

	animateZ = spawnArgs.GetBool("animate_z", "0");
	afPushMoveables = spawnArgs.GetBool("af_push_moveables", "0");
	kickForce = spawnArgs.GetFloat("kick_force", "4096");
	ignoreObstacles = spawnArgs.GetBool("ignore_obstacles", "0");
	blockedRadius = spawnArgs.GetFloat("blockedRadius", "-1");
	blockedMoveTime = spawnArgs.GetInt("blockedMoveTime", "750");
	blockedAttackTime = spawnArgs.GetInt("blockedAttackTime", "750");
	numCinematics = spawnArgs.GetInt("num_cinematics", "0");
	currentCinematic = 0;

	LinkScriptVariables();

	flags.takedamage = atoi(spawnArgs.GetString("noDamage", "0")) == 0;
	enemy = nullptr;
	allowMove = true;
	allowHiddenMovement = false;

	animator.SetRemoveOriginOffset(true);
	SetCombatModel();

	lookMin = spawnArgs.GetAngles("look_min", "-80 -75 0");
	lookMax = spawnArgs.GetAngles("look_max", "80 75 0");
	lookJoints.SetGranularity(1);
	lookJointAngles.SetGranularity(1);
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("look_joint"); kv; kv = spawnArgs.MatchPrefix("look_joint", kv)) {
		axStr jointName = kv->GetKey();
		// The joint's name is part of the key: "look_joint neck" gives "neck", and the value holds
		// that joint's share of the look angles.
		jointName.StripLeadingOnce("look_joint ");
		const int joint = animator.GetJointHandle(jointName.Text());
		if (joint == -1) {
			gameLocal.Warning("Unknown look_joint '%s' on entity %s", jointName.Text(), GetName());
			continue;
		}
		const axAngles jointScale = spawnArgs.GetAngles(kv->GetKey().Text(), "0 0 0");
		if (jointScale.pitch == 0.0f && jointScale.yaw == 0.0f && jointScale.roll == 0.0f) {
			continue;
		}
		// Both lists grow together, so an index means the same joint in each; Restore insists on
		// equal sizes. The roll of the scale is dropped.
		lookJoints.Append(joint);
		lookJointAngles.Append(axAngles(jointScale.pitch, jointScale.yaw, 0.0f));
	}

	SetupLaunchOffsets();

	eyeMin = spawnArgs.GetAngles("eye_turn_min", "-10 -30 0");
	eyeMax = spawnArgs.GetAngles("eye_turn_max", "10 30 0");
	// The key is looked up with this spelling, so a definition has to use it too.
	eyeVerticalOffset = static_cast<float>(atof(spawnArgs.GetString("eye_verticle_offset", "5")));
	eyeHorizontalOffset = static_cast<float>(atof(spawnArgs.GetString("eye_horizontal_offset", "-8")));
	eyeFocusRate = static_cast<float>(atof(spawnArgs.GetString("eye_focus_rate", "0.5")));
	headFocusRate = static_cast<float>(atof(spawnArgs.GetString("head_focus_rate", "0.1")));
	// Saturating: the key may hold any number.
	focusAlignTime =
		axMath::TruncateToInt(static_cast<float>(atof(spawnArgs.GetString("focus_align_time", "1"))) * 1000.0f);

	flashJoint = animator.GetJointHandle("flash");

	const char *jointname = spawnArgs.GetString("bone_focus", "");
	if (jointname[0]) {
		// With a head attached the handle belongs to the head's animator and is meaningless for
		// the body's. Restore picks its joint count by the same rule.
		if (axAFAttachment *headEnt = GetHead()) {
			focusJoint = headEnt->GetAnimator()->GetJointHandle(jointname);
			if (focusJoint == -1) {
				gameLocal.Warning("Joint '%s' not found on head on '%s'", jointname, GetName());
			}
		} else {
			focusJoint = animator.GetJointHandle(jointname);
			if (focusJoint == -1) {
				gameLocal.Warning("Joint '%s' not found on '%s'", jointname, GetName());
			}
		}
	}
	for (const auto &bone : {std::make_pair("bone_orientation", &orientationJoint),
			 std::make_pair("bone_flytilt", &flyTiltJoint)}) {
		jointname = spawnArgs.GetString(bone.first, "");
		if (jointname[0]) {
			*bone.second = animator.GetJointHandle(jointname);
			if (*bone.second == -1) {
				gameLocal.Warning("Joint '%s' not found on '%s'", jointname, GetName());
			}
		}
	}

	InitMuzzleFlash();

	physicsObj.SetSelf(this);
	// The new clip model is built from that of the physics still in use, and the origin below is
	// taken from there too, so both must come before SetPhysics.
	physicsObj.SetClipModel(new axClipModel(GetPhysics()->GetClipModel()), 0, true, 1.0f);
	physicsObj.SetMass(static_cast<float>(atof(spawnArgs.GetString("mass", "100"))));
	// A big monster has no contents and leaves bodies out of its clip mask, so other actors'
	// bodies do not stop it.
	if (atoi(spawnArgs.GetString("big_monster", "0"))) {
		physicsObj.SetContents(0);
		physicsObj.SetClipMask(CONTENTS_SOLID | CONTENTS_MONSTERCLIP);
	} else {
		physicsObj.SetContents(useCombatBBox ? CONTENTS_SOLID | CONTENTS_BODY : CONTENTS_BODY);
		physicsObj.SetClipMask(CONTENTS_SOLID | CONTENTS_MONSTERCLIP | CONTENTS_BODY);
	}
	physicsObj.SetOrigin(GetPhysics()->GetOrigin() + axVec3(0.0f, 0.0f, 0.25f));
	// A monster with cinematics gets no gravity, so it does not fall while it waits or is moved by
	// an animation.
	if (numCinematics) {
		physicsObj.SetGravity(axVec3(0.0f, 0.0f, 0.0f));
	} else {
		physicsObj.SetGravity(spawnArgs.GetVector("gravityDir", "0 0 -1") * g_gravity.GetFloat());
	}
	SetPhysics(&physicsObj);

	const axVec3 forward = viewAxis[0] * physicsObj.GetClipModel()->GetAxis();
	currentYaw = forward.ToYaw();
	// The same direction in the range of -180 to 180, so a yaw of 270 gives an ideal of -90 and
	// the monster starts with nothing to turn.
	idealYaw = axMath::AngleNormalize180(currentYaw);
	move.blockTime = 0;

	SetAAS();

	projectile = nullptr;
	projectileDef = nullptr;
	projectileClipModel = nullptr;
	MeasureProjectile();

	particles.Clear();
	restartParticles = true;
	useBoneAxis = atoi(spawnArgs.GetString("useBoneAxis", "0")) != 0;
	SpawnParticles("smokeParticleSystem");

	if (numCinematics || atoi(spawnArgs.GetString("hide", "0")) || atoi(spawnArgs.GetString("teleport", "0")) ||
		atoi(spawnArgs.GetString("trigger_anim", "0"))) {
		// Overrides the noDamage setting and the contents chosen above, so that a monster not yet
		// shown can be neither hurt nor bumped into.
		flags.takedamage = false;
		physicsObj.SetContents(0);
		physicsObj.GetClipModel()->Unlink();
		Hide();
	} else {
		StartSound("snd_ambient", SND_CHANNEL_AMBIENT, 0, false, nullptr);
	}

	if (health <= 0) {
		gameLocal.Warning("entity '%s' doesn't have health set", GetName());
		health = 1;
	}

	SetChatSound();

	BecomeActive(THINK_RUN);

	// A figure that pushes stands posed and solid from the first frame.
	if (afPushMoveables) {
		af.SetupPose(this, gameLocal.time);
		af.GetPhysics()->EnableClip();
	}

	// Starts the monster with a finished move, so that it has no goal until its script gives one.
	StopMove(MOVE_STATUS_DONE);
}

// Fills the light from the spawn args alone, which is why it can run again after a load. The flash
// time is converted from seconds, so the default 0.25 gives 250 milliseconds.
void axAI::InitMuzzleFlash() {
	const char *shader = spawnArgs.GetString("mtr_flashShader", "muzzleflash");
	const axVec3 flashColor = spawnArgs.GetVector("flashColor", "0 0 0");
	const float flashRadius = spawnArgs.GetFloat("flashRadius", "0");
	// Saturating: the key may hold any number.
	flashTime = axMath::TruncateToInt(spawnArgs.GetFloat("flashTime", "0.25") * 1000.0f);

	muzzleFlash = renderLight_t();
	muzzleFlash.pointLight = true;
	muzzleFlash.shader = declManager->FindMaterial(shader, false);
	muzzleFlash.shaderParms[SHADERPARM_RED] = flashColor[0];
	muzzleFlash.shaderParms[SHADERPARM_GREEN] = flashColor[1];
	muzzleFlash.shaderParms[SHADERPARM_BLUE] = flashColor[2];
	muzzleFlash.shaderParms[SHADERPARM_ALPHA] = 1.0f;
	muzzleFlash.lightRadius = axVec3(flashRadius, flashRadius, flashRadius);
	// No light is in the render world yet; a handle from before a load would be stale.
	muzzleFlashHandle = -1;
}
