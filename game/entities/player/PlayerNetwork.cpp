// The player in a network game: its public state in every snapshot and the
// client's reaction to it (deaths, respawns and damage read off the
// change in health), its private block for its own client, the reduced
// frame a client predicts with, the events both ways, the lag check and
// the way out of a teleporter.
#include <cmath>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/physics/PhysicsSnapshot.h"
#include "game/entities/player/Player.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "network/NetworkSystem.h"
#include "framework/services/SoundSystem.h"

namespace {

// The direction of the last hit is packed into this many bits by DirToBits and unpacked by
// BitsToDir. Writer and reader share the constant, as they do the other widths here, so changing
// one changes both ends together.
constexpr int DAMAGE_DIR_BITS = 9;
// Slots 0 to 15 and -1 for none, which reaches a client as 31.
constexpr int IDEAL_WEAPON_BITS = 5;
constexpr int WEAPON_SLOT_BITS = 16;
constexpr int FOLLOWED_CLIENT_BITS = 6;
constexpr int IMPULSE_BITS = 6;
// The private block: ammunition counts 0 to 1023, clips -64 to 63.
constexpr int AMMO_BITS = 10;
constexpr int AMMO_MAX = (1 << AMMO_BITS) - 1;
constexpr int CLIP_BITS = 7;
// With 7 bits the range is -(1 << 6) = -64 to (1 << 6) - 1 = 63. The field is written and read
// with a negative width, which marks it as signed, so a negative clip count survives the trip.
constexpr int CLIP_MIN = -(1 << (CLIP_BITS - 1));
constexpr int CLIP_MAX = (1 << (CLIP_BITS - 1)) - 1;
// What a client shows of a remote player's ammunition.
constexpr int REMOTE_AMMO = 999;

// A value outside the range becomes the nearer limit: Clamp(300, 0, 255) gives 255, Clamp(-5, 0,
// 255) gives 0. The low limit is tested first, so it wins if low is greater than high.
int Clamp(int value, int low, int high) {
	return value < low ? low : (value > high ? high : value);
}


} // namespace

// ---- snapshots

void axPlayer::WriteToSnapshot(axBitMsgDelta &msg) const {
	physicsObject.WriteToSnapshot(msg);
	WriteBindToSnapshot(msg);
	axPhysicsSnapshot::WriteFloatDelta(msg, 0.0f, deltaViewAngles.pitch);
	axPhysicsSnapshot::WriteFloatDelta(msg, 0.0f, deltaViewAngles.yaw);
	axPhysicsSnapshot::WriteFloatDelta(msg, 0.0f, deltaViewAngles.roll);
	// Clamping keeps the sign that ReadFromSnapshot judges life and death by. A health of -40000
	// cut to 16 bits would arrive as 25536, a living player; clamped, it arrives as -32768.
	msg.WriteBits(Clamp(health, -32768, 32767), -16);
	msg.WriteBits(gameLocal.ServerRemapDecl(-1, DECL_ENTITYDEF, lastDamageDef), gameLocal.entityDefBits);
	msg.WriteBits(axBitMsg::DirToBits(lastDamageDir, DAMAGE_DIR_BITS), DAMAGE_DIR_BITS);
	msg.WriteBits(Clamp(lastDamageLocation, -32768, 32767), -16);
	msg.WriteBits(idealWeapon & ((1 << IDEAL_WEAPON_BITS) - 1), IDEAL_WEAPON_BITS);
	msg.WriteBits(inventory.weaponBits & ((1 << WEAPON_SLOT_BITS) - 1), WEAPON_SLOT_BITS);
	msg.WriteBits(weapon.GetSpawnId(), 32);
	msg.WriteBits(followedClient & ((1 << FOLLOWED_CLIENT_BITS) - 1), FOLLOWED_CLIENT_BITS);
	// The receiver looks for a change of this bit against the toggle it holds, not for a
	// particular value.
	msg.WriteBits(lastHitToggle, 1);
	msg.WriteBits(weaponDropped, 1);
	msg.WriteBits(lagged, 1);
	msg.WriteBits(chatting, 1);
}

// Everything is read from the message first and only then acted on, since the reactions below use
// several fields at once: ClientDamaged needs the new damage definition, direction and location
// beside the health.
void axPlayer::ReadFromSnapshot(const axBitMsgDelta &msg) {
	// A step of more than one in the sequence means that snapshots were missed, for instance 7
	// after 5. The reactions then skip effects that belong to a moment already past.
	const bool hitch = snapshotSequence - lastSnapshotSequence > 1;
	lastSnapshotSequence = snapshotSequence;
	// The old health is kept before the read overwrites it, as the difference is what tells the
	// cases below apart: 100 to -5 is a death, -5 to 100 a respawn, 100 to 80 a hit of 20.
	const int oldHealth = health;

	physicsObject.ReadFromSnapshot(msg);
	ReadBindFromSnapshot(msg);
	deltaViewAngles.pitch = axPhysicsSnapshot::ReadFloatDelta(msg, 0.0f);
	deltaViewAngles.yaw = axPhysicsSnapshot::ReadFloatDelta(msg, 0.0f);
	deltaViewAngles.roll = axPhysicsSnapshot::ReadFloatDelta(msg, 0.0f);
	health = msg.ReadBits(-16);
	lastDamageDef = gameLocal.ClientRemapDecl(DECL_ENTITYDEF, msg.ReadBits(gameLocal.entityDefBits));
	lastDamageDir = axBitMsg::BitsToDir(msg.ReadBits(DAMAGE_DIR_BITS), DAMAGE_DIR_BITS);
	lastDamageLocation = msg.ReadBits(-16);
	const int newIdealWeapon = msg.ReadBits(IDEAL_WEAPON_BITS);
	inventory.weaponBits = msg.ReadBits(WEAPON_SLOT_BITS);
	const int weaponHandle = msg.ReadBits(32);
	followedClient = msg.ReadBits(FOLLOWED_CLIENT_BITS);
	const bool hitToggle = msg.ReadBits(1) != 0;
	weaponDropped = msg.ReadBits(1) != 0;
	lagged = msg.ReadBits(1) != 0;
	chatting = msg.ReadBits(1) != 0;

	// A handle of an entity this client has and that is a weapon.
	if (weaponHandle != weapon.GetSpawnId()) {
		// The handle may name an entity that does not exist here yet. The old one is then left in
		// place, so the comparison above fails again and the next snapshot makes another attempt.
		axEntity *named = gameLocal.EntityFromHandle(weaponHandle);
		if (named && named->IsType(axWeapon::Type)) {
			weapon.SetSpawnId(weaponHandle);
			static_cast<axWeapon *>(named)->SetOwner(this);
			currentWeapon = -1;
		}
	}
	if (entityNumber != gameLocal.localClientNum) {
		for (int &count : inventory.ammo) {
			count = REMOTE_AMMO;
		}
	}
	if (oldHealth > 0 && health <= 0) {
		ClientDied(hitch);
	} else if (oldHealth <= 0 && health > 0) {
		// The reset takes the spawn health; the server's is the one read.
		const int snapshotHealth = health;
		ResetState();
		health = snapshotHealth;
		StopRagdoll();
		SetPhysics(&physicsObject);
		physicsObject.EnableClip();
		SetCombatContents(true);
	} else if (health < oldHealth && health > 0) {
		ClientDamaged(hitch, oldHealth - health);
	}
	// This also covers a ragdoll still running on a living player when the health did not cross
	// zero in this snapshot, which the respawn branch above would miss.
	if (health > 0 && af.IsActive()) {
		StopRagdoll();
		SetPhysics(&physicsObject);
		physicsObject.EnableClip();
		SetCombatContents(true);
	}
	// A slot beyond the sixteen keeps the one chosen before.
	if (newIdealWeapon != idealWeapon && newIdealWeapon < axInventory::MAX_WEAPONS) {
		if (hitch) {
			weaponCatchUp = true;
		}
		idealWeapon = newIdealWeapon;
		RefreshWeaponHud(true);
	}
	if (hitToggle != lastHitToggle) {
		RegisterHit(gameLocal.realClientTime);
	}
	// The visuals are refreshed only if some field differed from the delta's base, so an unchanged
	// player costs nothing here.
	if (msg.HasChanged()) {
		UpdateVisuals();
	}
}

// Called once per crossing from above zero to zero or below. After a gap in the snapshots the
// death may be old, so the skin update is called with true and the death sound is left out.
void axPlayer::ClientDied(bool hitch) {
	if (hitch) {
		UpdateDeathSkin(true);
	}
	SetCondition(AI_DEAD, true);
	ClearPowerUps();
	// As on the server: a body without a script has no death states to enter.
	if (scriptObject.HasObject()) {
		SetAnimState(ANIMCHANNEL_LEGS, "Legs_Death", 4);
		SetAnimState(ANIMCHANNEL_TORSO, "Torso_Death", 4);
		SetWaitState("");
	}
	animator.ClearAllJoints();
	if (entityNumber == gameLocal.localClientNum) {
		playerView.Fade(axVec4(0.0f, 0.0f, 0.0f, 1.0f), 12000);
	}
	StartRagdoll();
	physicsObject.SetMovementType(PM_DEAD);
	if (!hitch) {
		StartSound("snd_death", SND_CHANNEL_VOICE, 0, false, nullptr);
	}
	if (axWeapon *held = GetWeapon()) {
		held->OwnerDied();
	}
}

// Turns a drop in health into the view kick and the pain reaction. After a gap the drop may add up
// several hits while only the last one's definition and direction are known, so just the time is
// noted.
void axPlayer::ClientDamaged(bool hitch, int damage) {
	if (hitch) {
		lastDamageTime = gameLocal.time;
		return;
	}
	// The index comes out of a message, so it is checked against the number of declarations before
	// the lookup. An index out of range gives the warning and no feedback.
	const axDecl *decl = lastDamageDef >= 0 && lastDamageDef < declManager->GetNumDecls(DECL_ENTITYDEF) ?
		declManager->DeclByIndex(DECL_ENTITYDEF, lastDamageDef) :
		nullptr;
	if (!decl) {
		gameLocal.Warning("NET: no damage def for damage feedback '%d'\n", lastDamageDef);
		return;
	}
	const axDict &damageDef = static_cast<const axDeclEntityDef *>(decl)->dict;
	// The three dot products express the world direction in the player's view axes: a hit
	// travelling exactly along viewAxis[0] becomes (1, 0, 0).
	const axVec3 localDamage(lastDamageDir * viewAxis[0], lastDamageDir * viewAxis[1], lastDamageDir * viewAxis[2]);
	playerView.ApplyDamageKick(localDamage, &damageDef);
	SetCondition(AI_PAIN, Pain(nullptr, nullptr, damage, lastDamageDir, lastDamageLocation));
	lastDamageTime = gameLocal.time;
}

// ReadPrivateState mirrors this field by field, including the lengths of the two ammunition
// arrays, so server and client must agree on the array sizes as well as on the widths.
void axPlayer::WritePrivateState(axBitMsgDelta &msg) const {
	msg.WriteBits(bobPhase & 0xff, 8);
	msg.WriteBits(stepSmoothTime, 32);
	axPhysicsSnapshot::WriteFloat(msg, stepSmoothHeight);
	msg.WriteBits(static_cast<int16_t>(inventory.weaponBits & 0xffff), -16);
	msg.WriteBits(Clamp(inventory.armor, 0, 255), 8);
	// Counts beyond a field are sent as its limit, never wrapped.
	for (int count : inventory.ammo) {
		msg.WriteBits(Clamp(count, 0, AMMO_MAX), AMMO_BITS);
	}
	for (int clip : inventory.clipAmmo) {
		msg.WriteBits(Clamp(clip, CLIP_MIN, CLIP_MAX), -CLIP_BITS);
	}
}

void axPlayer::ReadPrivateState(const axBitMsgDelta &msg) {
	bobPhase = msg.ReadBits(8);
	// The server set it from its clock, which the snapshot's time is: a time
	// outside it is none the view can count from.
	stepSmoothTime = Clamp(msg.ReadBits(32), 0, gameLocal.time);
	stepSmoothHeight = axPhysicsSnapshot::ReadFloat(msg);
	inventory.weaponBits = msg.ReadBits(-16);
	inventory.armor = msg.ReadBits(8);
	for (int &count : inventory.ammo) {
		const int sent = msg.ReadBits(AMMO_BITS);
		// Right after a shot of its own the client keeps its count.
		if (gameLocal.time >= inventory.ammoUseTime) {
			count = sent;
		}
	}
	for (int &clip : inventory.clipAmmo) {
		clip = msg.ReadBits(-CLIP_BITS);
	}
}

// ---- prediction

void axPlayer::ClientPredictionThink() {
	// The last command's buttons and flags must be saved before the new command replaces them,
	// since the impulse test below compares the two.
	previousButtons = userCommand.buttons;
	previousCommandFlags = userCommand.flags;
	userCommand = gameLocal.usercmds[entityNumber];
	const bool local = entityNumber == gameLocal.localClientNum;
	// Another client's shot is the server's to fire.
	if (!local) {
		userCommand.buttons &= ~BUTTON_ATTACK;
	}
	MaskLatchedButtons();
	if (pdaOpen || statsScreenOpen) {
		userCommand.forwardMove = userCommand.rightMove = userCommand.upMove = 0;
	}
	walkIK.ClearJointMods();
	// An impulse is announced by a flip of the sequence bit, which the exclusive or detects, so
	// the same impulse twice in a row still counts twice. The new-frame test keeps a frame
	// predicted again from repeating it.
	if (gameLocal.isNewFrame && ((userCommand.flags ^ previousCommandFlags) & UCF_IMPULSE_SEQUENCE)) {
		PerformImpulse(userCommand.impulse);
	}
	scoreboardOpen = (userCommand.buttons & BUTTON_SCORES) != 0 || scoreboardForced;
	AdjustSpeed();
	UpdateViewAngles();
	if (gameLocal.framenum >= smoothingFrame && !local) {
		// The difference is normalized so that smoothing takes the short way round. From 350 to 10
		// degrees the raw -340 becomes 20; with a factor of 0.8 the view goes back 16 degrees, to
		// -6. Turns of 90 degrees or more are shown at once.
		axAngles d = viewAngles - smoothedAngles;
		d.Normalize180();
		if (std::fabs(d.yaw) < 90.0f && std::fabs(d.pitch) < 90.0f) {
			viewAngles -= d * gameLocal.clientSmoothing;
			viewAngles.Normalize180();
		}
		smoothedAngles = viewAngles;
	}
	// Rearms GetPhysicsToVisualTransform, which smooths the origin on its first call after this
	// and reuses the result on later ones. It has to happen before Present.
	smoothingDone = false;
	if (!af.IsActive()) {
		AdjustBodyAngles();
	}
	// A player the server has not heard from stands where it was.
	if (!lagged) {
		Move();
	}
	UpdateGuiFocus();
	if (!spectating && !af.IsActive()) {
		UpdateMoveConditions();
		UpdateAnimState();
		CheckBlink();
	}
	// Pain set by ClientDamaged lasts until the animation state has had its chance to see it in
	// this frame. Clearing it earlier would lose the reaction.
	SetCondition(AI_PAIN, false);
	ComputeFirstPersonView();
	ComputeRenderView();
	if (!gameLocal.inCinematic && GetWeapon() && health > 0 && (!gameLocal.isMultiplayer || !spectating)) {
		UpdateWeapon();
	}
	if (hud && local) {
		UpdateHudFrame();
	}
	if (gameLocal.isNewFrame) {
		UpdatePowerUps();
	}
	UpdateDeathSkin(false);
	UpdateHeadAndShadows();
	if (!gameLocal.inCinematic) {
		UpdateAnimation();
	}
	if (gameLocal.isMultiplayer) {
		UpdatePlayerIcons();
	}
	Present();
	UpdateDamageEffects();
	LinkCombat();
	if (gameLocal.isNewFrame && local) {
		playerView.UpdateShake();
	}
}

// Gives the model an offset from the physics body so that corrections to the predicted position
// are spread over frames. Frames before smoothingFrame, which are predicted again, fall back to
// the base class and leave the smoothed origin alone.
bool axPlayer::GetPhysicsToVisualTransform(axVec3 &origin, axMat3 &axis) {
	// The entity's spawn places its model before the player has its body.
	if (af.IsActive() || !gameLocal.isClient || gameLocal.framenum < smoothingFrame ||
		!physicsObject.GetClipModel()) {
		return axActor::GetPhysicsToVisualTransform(origin, axis);
	}
	const bool local = entityNumber == gameLocal.localClientNum;
	if (local && !selfSmoothing) {
		return axActor::GetPhysicsToVisualTransform(origin, axis);
	}
	const axMat3 renderAxis = viewAxis * physicsObject.GetAxis();
	axVec3 renderOrigin = physicsObject.GetOrigin() + modelOffset * renderAxis;
	if (!smoothingDone) {
		const float dx = renderOrigin.x - smoothedOrigin.x;
		const float dy = renderOrigin.y - smoothedOrigin.y;
		// Only horizontal distances under 100 units (100 squared is 10000) are smoothed; a longer
		// jump, such as a teleport, is shown directly. With dx = 10 and a factor of 0.8 the model
		// covers 2 units now. The height is not smoothed.
		if (dx * dx + dy * dy < 10000.0f) {
			const float factor = local ? net_clientSelfSmoothing.GetFloat() : gameLocal.clientSmoothing;
			renderOrigin.x -= dx * factor;
			renderOrigin.y -= dy * factor;
		}
		smoothedOrigin = renderOrigin;
		smoothingFrame = gameLocal.framenum;
		smoothingDone = true;
	}
	axis = axAngles(0.0f, smoothedAngles.yaw, 0.0f).ToMat3();
	// The offset is turned into the space of the returned axis by its transpose, which is the
	// inverse of a rotation.
	origin = (smoothedOrigin - physicsObject.GetOrigin()) * axis.Transpose();
	return true;
}

// ---- events

void axPlayer::SendImpulse(int impulse) const {
	unsigned char buffer[EVENT_PARAM_BYTES];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	// The field holds 0 to 63 and has to match the width that ServerReceiveEvent reads.
	msg.WriteBits(impulse, IMPULSE_BITS);
	ClientSendEvent(EVENT_IMPULSE, &msg);
}

bool axPlayer::ServerReceiveEvent(int event, int time, const axBitMsg &msg) {
	// The base class gets the event first, and only one it does not handle is tested here. False
	// tells the caller that nobody took it.
	if (axActor::ServerReceiveEvent(event, time, msg)) {
		return true;
	}
	if (event != EVENT_IMPULSE) {
		return false;
	}
	PerformImpulse(msg.ReadBits(IMPULSE_BITS));
	return true;
}

bool axPlayer::ClientReceiveEvent(int event, int time, const axBitMsg &msg) {
	switch (event) {
	case EVENT_IMPULSE:
		// A spectator shows no wounds.
		if (spectating) {
			return true;
		}
		return axActor::ClientReceiveEvent(event, time, msg);
	case EVENT_EXIT_TELEPORTER:
		Event_ExitTeleporter();
		return true;
	case EVENT_ABORT_TELEPORTER:
		SetPrivateCameraView(nullptr);
		return true;
	case EVENT_POWERUP: {
		const int powerUp = msg.ReadBits(-16);
		const bool given = msg.ReadBits(1) != 0;
		// The number arrives as a signed value and is checked before use. One out of range is
		// dropped, yet the event still counts as handled.
		if (powerUp >= 0 && powerUp < MAX_POWERUPS) {
			if (given) {
				GivePowerUp(powerUp, 0);
			} else {
				ClearPowerUp(powerUp);
			}
		}
		return true;
	}
	case EVENT_SPECTATE:
		Spectate(msg.ReadBits(1) != 0);
		return true;
	default:
		return axActor::ClientReceiveEvent(event, time, msg);
	}
}

// The result travels in the snapshot, where it stops ClientPredictionThink from moving this player
// on the clients.
void axPlayer::CheckLagged() {
	lagged = networkSystem->ServerGetClientTimeSinceLastPacket(entityNumber) >
		cvarSystem->GetCVarInteger("net_clientMaxPrediction");
}

// ---- the teleporter's exit

void axPlayer::Event_ExitTeleporter() {
	axEntity *source = teleportEntity.GetEntity();
	if (!source) {
		gameLocal.Warning("Event_ExitTeleporter player %d while not being teleported\n", entityNumber);
		return;
	}
	const float push = source->spawnArgs.GetFloat("push", "300");
	// The server passes the exit on, and ClientReceiveEvent then runs this same function on a
	// client, where the test fails and nothing is sent again.
	if (gameLocal.isServer) {
		ServerSendEvent(EVENT_EXIT_TELEPORTER, nullptr, false, -1);
	}
	SetPrivateCameraView(nullptr);
	const axVec3 &exitOrigin = source->GetPhysics()->GetOrigin();
	const axMat3 &exitAxis = source->GetPhysics()->GetAxis();
	SetOrigin(exitOrigin + axVec3(0.0f, 0.0f, 0.25f));
	SetViewAngles(exitAxis.ToAngles());
	// The player leaves along the exit's forward axis at the speed in the teleporter's "push" key,
	// 300 if it has none.
	physicsObject.SetLinearVelocity(exitAxis[0] * push);
	physicsObject.ClearPushedVelocity();
	playerView.Flash(120);
	walkIK.ClearJointMods();
	UpdateVisuals();
	StartSound("snd_teleport_exit", SCHANNEL_ANY, 0, false, nullptr);
	// A value other than -1 means the arriving player is the one to die, with the damage credited
	// to that entity. Otherwise KillBox deals with whatever stands at the exit, which is why the
	// origin must be set before this.
	if (telefragKiller != -1) {
		axEntity *killer = gameLocal.entities[telefragKiller & (MAX_GENTITIES - 1)];
		Damage(killer, killer, axVec3(0.0f, 0.0f, 0.0f), "damage_telefrag", 1.0f, -1);
		telefragKiller = -1;
	} else {
		gameLocal.KillBox(this);
	}
	// Cleared last, because the source is used up to here. A further exit without a new teleport
	// ends at the warning above.
	teleportEntity = nullptr;
}
