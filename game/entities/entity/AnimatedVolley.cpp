// The missile volley an animated scene launches from one joint towards
// another, shot by shot on a frame delay.
#include "game/GameWorld.h"
#include "game/entities/entity/Animated.h"
#include "game/entities/projectile/Projectile.h"

// Fires a volley as a chain of events. Event_LaunchMissiles checks the names, keeps the
// projectile's name in spawnArgs and runs the first shot at once; Event_LaunchMissilesUpdate fires
// one projectile and posts itself again while shots remain. The event carries four integers, so
// the name has to travel through spawnArgs, and an entity therefore runs one volley at a time.
const axEventDef EV_LaunchMissilesUpdate("<launchMissiles>", "dddd");

namespace {

// The channel of "snd_missile".
const int MISSILE_SOUND_CHANNEL = 6;
// Frame delays are counted in frames of this rate.
const int VOLLEY_FRAME_RATE = 24;

}  // namespace

// A joint's world place as the render entity poses it.
axVec3 axAnimated::JointWorldPoint(int joint) {
	axVec3 offset(0.0f, 0.0f, 0.0f);
	axMat3 axis = axMat3::identity;
	// The joint's offset is relative to the model, so the entity's axis turns it before the origin
	// is added.
	animator.GetJointTransform(joint, gameLocal.time, offset, axis);
	return renderEntity.origin + offset * renderEntity.axis;
}

void axAnimated::Event_LaunchMissiles(const char *projectileName, const char *sound, const char *launchJoint,
	const char *targetJoint, int numShots, float frameDelay) {
	const char *origin = GetPhysics()->GetOrigin().ToString(0);
	if (!gameLocal.FindEntityDefDict(projectileName, false)) {
		gameLocal.Warning("axAnimated '%s' at (%s): unknown projectile '%s'", GetName(), origin, projectileName);
		return;
	}
	const int launch = animator.GetJointHandle(launchJoint);
	if (launch == -1) {
		gameLocal.Warning("axAnimated '%s' at (%s): unknown launch joint '%s'", GetName(), origin, launchJoint);
		gameLocal.Error("Unknown joint '%s'", launchJoint);
	}
	const int target = animator.GetJointHandle(targetJoint);
	if (target == -1) {
		gameLocal.Warning("axAnimated '%s' at (%s): unknown target joint '%s'", GetName(), origin, targetJoint);
	}
	spawnArgs.Set("projectilename", projectileName);
	spawnArgs.Set("missilesound", sound);
	// A volley still under way is cancelled, or its pending shot would go on with the new
	// projectile's name.
	CancelEvents(&EV_LaunchMissilesUpdate);
	// The count passed is the shots left after this one: 3 gives 2, 1, 0 and so three missiles.
	// The delay loses its fraction, so 2.9 frames become 2.
	ProcessEvent(&EV_LaunchMissilesUpdate, launch, target, numShots - 1, static_cast<int>(frameDelay));
}

void axAnimated::Event_LaunchMissilesUpdate(int launchJoint, int targetJoint, int numShots, int frameDelay) {
	const char *projectileName = spawnArgs.GetString("projectilename");
	const axDict *projectileDef = gameLocal.FindEntityDefDict(projectileName, false);
	// Returning before the next event is posted ends the volley.
	if (!projectileDef) {
		gameLocal.Warning("axAnimated '%s' at (%s): 'launchMissiles' called with unknown projectile '%s'", GetName(),
			GetPhysics()->GetOrigin().ToString(0), projectileName);
		return;
	}
	StartSound("snd_missile", MISSILE_SOUND_CHANNEL, 0, false, nullptr);
	const axVec3 launchPos = JointWorldPoint(launchJoint);
	// Both joints are placed anew for each shot, so the aim follows the animation between shots.
	axVec3 dir = JointWorldPoint(targetJoint) - launchPos;
	dir.Normalize();

	axEntity *ent = nullptr;
	gameLocal.SpawnEntityDef(*projectileDef, &ent);
	// The cast below relies on Error not returning, since ent may be null or of another class
	// here.
	if (!ent || !ent->IsType(axProjectile::Type)) {
		gameLocal.Error("axAnimated '%s' at (%s): in 'launchMissiles' call '%s' is not an axProjectile", GetName(),
			GetPhysics()->GetOrigin().ToString(0), projectileName);
	}
	axProjectile *projectile = static_cast<axProjectile *>(ent);
	projectile->Create(this, launchPos, dir);
	projectile->Launch(launchPos, dir, axVec3(0.0f, 0.0f, 0.0f), 0.0f, 1.0f, 1.0f);
	if (numShots > 0) {
		// Integer arithmetic in milliseconds: 12 frames give 500, and 1 frame gives 41.
		PostEventMS(&EV_LaunchMissilesUpdate, frameDelay * 1000 / VOLLEY_FRAME_RATE, launchJoint, targetJoint,
			numShots - 1, frameDelay);
	}
}
