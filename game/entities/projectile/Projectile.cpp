// axProjectile: launching, flight, collision, explosion, fizzle, debris and
// the lights and radius damage of its detonation.
#include "game/entities/projectile/Projectile.h"

#include <algorithm>

#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "game/SmokeParticles.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/projectile/Debris.h"
#include "game/entities/mover/Door.h"
#include "game/entities/player/Player.h"
#include "game/entities/moveable/ThrownBody.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"
#include "renderer/material/Material.h"
#include "renderer/RenderParms.h"
#include "framework/services/SoundSystem.h"

// Carries a projectile through its life, with state as the guide. Spawn builds an inert body,
// Create ties it to an owner and prepares its light, and Launch reads the flight keys, sets the
// body moving and starts the fuse. The physics step in Think leads to Collide, which deals the
// direct damage and calls Explode; fuse, touch and death reach Explode or Fizzle by other ways.
// Both refuse to run once either has, so a projectile ends once, then waits hidden or as its blast
// model for EV_Remove.
const axEventDef EV_Explode("<explode>", nullptr);
const axEventDef EV_Fizzle("<fizzle>", nullptr);
// The argument is the entity the splash spares, carried along when the splash is delayed.
const axEventDef EV_RadiusDamage("<radiusdmg>", "e");
const axEventDef EV_GetProjectileState("getProjectileState", nullptr, 'd');

CLASS_DECLARATION(axEntity, axProjectile)
	EVENT(EV_Explode, axProjectile::Event_Explode)
	EVENT(EV_Fizzle, axProjectile::Event_Fizzle)
	EVENT(EV_Touch, axProjectile::Event_Touch)
	EVENT(EV_RadiusDamage, axProjectile::Event_RadiusDamage)
	EVENT(EV_GetProjectileState, axProjectile::Event_GetProjectileState)
END_CLASS

namespace {

// The sound channels a projectile uses.
constexpr int CHANNEL_BODY = 3;
// The Nova plays its beam sound on this same number, so the stop in Explode ends that sound as
// well.
constexpr int CHANNEL_BODY2 = 4;
constexpr int CHANNEL_ITEM = 7;

// The projectile's own contents bit: flying projectiles hit each other.
constexpr int PROJECTILE_CLIP_MASK = CONTENTS_SOLID | CONTENTS_PROJECTILE | CONTENTS_RENDERMODEL;

}

axProjectile::axProjectile() {
	flags.networkSync = true;
}

// The light belongs to the render world and would stay there if it were not freed here.
axProjectile::~axProjectile() {
	StopSound(SCHANNEL_ANY, false);
	FreeLightDef();
	// The embedded physics goes before the entity lets go of it.
	SetPhysics(nullptr);
}

// Gives the entity a rigid body of its own. Contents and clip mask stay zero, so it hits nothing
// and nothing hits it until Launch sets them.
void axProjectile::Spawn() {
	physicsObj.SetSelf(this);
	// Read while the entity still has its earlier physics; after SetPhysics below, GetPhysics
	// returns physicsObj instead.
	const axClipModel *current = GetPhysics()->GetClipModel();
	// A definition without a shape flies as a small box rather than nothing.
	axClipModel *model;
	if (current) {
		model = new axClipModel(current);
	} else {
		axTraceModel box;
		box.SetupBox(2.0f);
		model = new axClipModel(box);
	}
	physicsObj.SetClipModel(model, 0, true, 1.0f);
	physicsObj.SetContents(0);
	physicsObj.SetClipMask(0);
	physicsObj.PutToRest();
	SetPhysics(&physicsObj);
}

// Turns the frame so that row 2, not row 0, points along the flight. If dir gives the identity
// matrix, the rows become (0,0,-1), (0,1,0) and (1,0,0). Negating one of the two exchanged rows
// keeps the frame right-handed. Launch relies on this when it sends the body along axis[2].
axMat3 axProjectile::AxisFromDirection(const axVec3 &dir) {
	const axMat3 m = dir.ToMat3();
	axMat3 axis;
	axis[0] = -m[2];
	axis[1] = m[1];
	axis[2] = m[0];
	return axis;
}

// Belongs before Launch, which reads the owner set here.
void axProjectile::Create(axEntity *newOwner, const axVec3 &start, const axVec3 &dir) {
	Unbind();
	physicsObj.SetOrigin(start);
	physicsObj.SetAxis(AxisFromDirection(dir));
	physicsObj.GetClipModel()->SetOwner(newOwner);
	owner = newOwner;

	// Cleared for definitions without a light: a radius of zero is how Think knows there is none
	// to show.
	renderLight = {};
	const char *lightShader = spawnArgs.GetString("mtr_light_shader");
	if (lightShader[0]) {
		renderLight.shader = declManager->FindMaterial(lightShader, false);
		renderLight.pointLight = true;
		const float radius = spawnArgs.GetFloat("light_radius");
		renderLight.lightRadius = axVec3(radius, radius, radius);
		const axVec3 color = spawnArgs.GetVector("light_color", "1 1 1");
		renderLight.shaderParms[SHADERPARM_RED] = color[0];
		renderLight.shaderParms[SHADERPARM_GREEN] = color[1];
		renderLight.shaderParms[SHADERPARM_BLUE] = color[2];
		renderLight.shaderParms[SHADERPARM_ALPHA] = 1.0f;
	}
	lightOffset = spawnArgs.GetVector("light_offset", "0 0 0");
	lightStartTime = 0;
	lightEndTime = 0;
	damagePower = 1.0f;
	smokeFlyTime = 0;
	UpdateVisuals();
	state = CREATED;
	if (spawnArgs.GetBool("net_fullphysics")) {
		fullPhysicsSync = true;
	}
}

// Works in three steps: read the keys, set up the body, then start the fuse, sound and smoke.
// launchPower scales the speed alone and dmgPower the damage alone, so a charged shot may raise
// one without the other.
void axProjectile::Launch(const axVec3 &start, const axVec3 &dir, const axVec3 &pushVelocity, float timeSinceFire,
	float launchPower, float dmgPower) {
	axEntity *ownerEnt = owner.GetEntity();
	cinematic = ownerEnt && ownerEnt->IsType(axPlayer::Type) ? ownerEnt->cinematic : false;

	thrust = spawnArgs.GetFloat("thrust");
	const float thrustEnd = spawnArgs.GetFloat("thrust_end");
	const axThrownBodyKeys keys(*this);
	const float speed = keys.velocity.Length() * launchPower;
	damagePower = dmgPower;
	projectileFlags.detonateOnWorld = spawnArgs.GetBool("detonate_on_world");
	projectileFlags.detonateOnActor = spawnArgs.GetBool("detonate_on_actor");
	projectileFlags.randomShaderSpin = spawnArgs.GetBool("random_shader_spin");
	// The key is an acceleration; times the mass it becomes the force the thruster needs, so a
	// heavier projectile gains speed just as fast.
	thrust *= keys.mass;
	// An absolute time: a thrust_end of 1.5 stops the thrust 1500 ms from now.
	thrustEndTime = static_cast<int>(thrustEnd * axMath::SEC2MS) + gameLocal.time;
	lightStartTime = 0;
	lightEndTime = 0;
	// A projectile with health can be shot down; Killed then decides between a blast and a fizzle.
	if (health) {
		flags.takedamage = true;
	}

	Unbind();
	const axMat3 axis = AxisFromDirection(dir);

	// Contents say what others meet in this body, the clip mask what stops it.
	int contents = 0;
	int clipMask = CONTENTS_SOLID | CONTENTS_RENDERMODEL;
	if (spawnArgs.GetBool("detonate_on_trigger")) {
		contents |= CONTENTS_TRIGGER;
	}
	// Without contents of its own it also leaves other projectiles out of its mask, so two such
	// shots pass through each other.
	if (!spawnArgs.GetBool("no_contents")) {
		contents |= CONTENTS_PROJECTILE;
		clipMask = PROJECTILE_CLIP_MASK;
	}
	// A random choice, so about half the shots of such a weapon show as tracers. The flag set here
	// also picks the flight sound.
	if (spawnArgs.GetBool("tracers") && gameLocal.random.RandomFloat() > 0.5f) {
		SetModel(spawnArgs.GetString("model_tracer"));
		projectileFlags.isTracer = true;
	}

	keys.Apply(physicsObj);
	physicsObj.SetContents(contents);
	physicsObj.SetClipMask(clipMask);
	// The push is added after the scaling, so launchPower does not change it.
	physicsObj.SetLinearVelocity(axis[2] * speed + pushVelocity);
	// The definition gives the spin in the projectile's own frame; the axis turns it into the
	// world's.
	physicsObj.SetAngularVelocity(keys.angularVelocity.ToAngularVelocity() * axis);
	physicsObj.SetOrigin(start);
	physicsObj.SetAxis(axis);
	thruster.SetPosition(&physicsObj, 0, axVec3(physicsObj.GetBounds()[0].x, 0.0f, 0.0f));

	// A client posts neither fuse nor removal here.
	if (!gameLocal.isClient) {
		if (keys.fuse <= 0.0f) {
			// Without a fuse the first step is taken at once, so a fast shot can hit within Launch
			// itself. The state is not yet LAUNCHED then, but Collide and Explode test only for
			// FIZZLED and EXPLODED and work all the same.
			RunPhysics();
			PostEventMS(&EV_Remove, spawnArgs.GetInt("remove_time", "1500"));
			// That step may have ended the flight already: a shot that burst
			// gets no flight sound, trail or launched state after it.
			if (state == EXPLODED || state == FIZZLED) {
				return;
			}
		} else {
			// Time already passed since the shot comes off the fuse: 3 s with 0.5 s gone leaves
			// 2.5 s. If more has passed than the fuse holds, the delay is zero and not negative.
			const float delay = std::max(0.0f, keys.fuse - timeSinceFire);
			PostEventSec(spawnArgs.GetBool("detonate_on_fuse") ? &EV_Explode : &EV_Fizzle, delay);
		}
	}
	StartSound(projectileFlags.isTracer ? "snd_tracer" : "snd_fly", CHANNEL_BODY, 0, false, nullptr);

	// Zero means no trail; any other value is the time the present smoke began.
	smokeFlyTime = 0;
	const char *smokeName = spawnArgs.GetString("smoke_fly");
	if (smokeName[0]) {
		smokeFly = static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, smokeName));
		smokeFlyTime = gameLocal.time;
	}
	if (projectileFlags.randomShaderSpin) {
		renderEntity.shaderParms[SHADERPARM_DIVERSITY] = gameLocal.random.RandomFloat() * 0.5f;
	}
	UpdateVisuals();
	// Set last: the early return above relies on an ended state not being overwritten. The
	// subclasses steer or lash only in this state.
	state = LAUNCHED;
}

// Does not look at the state, because it is still needed after the explosion to show and fade the
// blast's light.
void axProjectile::Think() {
	if ((thinkFlags & THINK_RUN) && thrust != 0.0f && gameLocal.time < thrustEndTime) {
		thruster.SetForce(GetPhysics()->GetAxis()[0] * thrust);
		thruster.Evaluate(gameLocal.time);
	}
	RunPhysics();
	Present();

	if (smokeFly && smokeFlyTime && !IsHidden() && gameLocal.smokeParticles) {
		// Smoke streams against the motion, so its direction is the reversed velocity.
		axVec3 dir = -GetPhysics()->GetLinearVelocity();
		dir.Normalize();
		if (!gameLocal.smokeParticles->EmitSmoke(smokeFly, smokeFlyTime, gameLocal.random.RandomFloat(),
				GetPhysics()->GetOrigin(), AxisFromDirection(dir))) {
			// When EmitSmoke returns false, the smoke starts over from now, which keeps the trail
			// going through a long flight.
			smokeFlyTime = gameLocal.time;
		}
	}

	if (renderLight.lightRadius.x > 0.0f && g_projectileLights.GetBool() && gameLocal.gameRenderWorld) {
		renderLight.origin = GetPhysics()->GetOrigin() + lightOffset * GetPhysics()->GetAxis();
		renderLight.axis = GetPhysics()->GetAxis();
		// -1 means the render world has no light of ours yet. This is so on the first think, after
		// Restore, and after Explode has freed the flight light, when this line adds the blast's
		// light as a new one.
		if (lightDefHandle == -1) {
			lightDefHandle = gameLocal.gameRenderWorld->AddLightDef(&renderLight);
		} else {
			// The fade to black. With 500 ms to run, 125 ms in gives a share of 0.25 and leaves
			// three quarters of lightColor. The window reaches one tic past the end so that a
			// think falling just after it still writes black; otherwise a faint light would
			// remain.
			if (lightEndTime > 0 && gameLocal.time <= lightEndTime + USERCMD_MSEC) {
				axVec3 color(0.0f, 0.0f, 0.0f);
				if (gameLocal.time < lightEndTime) {
					const float frac = static_cast<float>(gameLocal.time - lightStartTime) /
									   static_cast<float>(lightEndTime - lightStartTime);
					color.Lerp(lightColor, color, frac);
				}
				renderLight.shaderParms[SHADERPARM_RED] = color.x;
				renderLight.shaderParms[SHADERPARM_GREEN] = color.y;
				renderLight.shaderParms[SHADERPARM_BLUE] = color.z;
			}
			gameLocal.gameRenderWorld->UpdateLightDef(lightDefHandle, &renderLight);
		}
	}
}

// Leaves the handle at -1, so calling it again does nothing and Think can add a light anew.
void axProjectile::FreeLightDef() {
	if (lightDefHandle != -1 && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->FreeLightDef(lightDefHandle);
	}
	lightDefHandle = -1;
}

// Decides what a hit does. It returns false where the hit does not detonate the projectile, so
// that it flies on, and true where the flight is over or the hit is not to count. Push and door
// opening come before that decision and so happen on a ricochet too.
bool axProjectile::Collide(const axTraceResult &collision, const axVec3 &velocity) {
	if (state == FIZZLED || state == EXPLODED) {
		return true;
	}
	// A client foresees the impact; the server's damage follows.
	if (gameLocal.isClient) {
		const bool detonate =
			ClientPredictionCollide(this, spawnArgs, collision, velocity, !spawnArgs.GetBool("net_instanthit"));
		if (detonate) {
			Explode(collision, nullptr);
		}
		return detonate;
	}
	// A surface marked to take no impact swallows the shot without blast, sound or decal. The
	// removal is posted, as the projectile is still inside its own physics step here.
	if (collision.c.material && (collision.c.material->GetSurfaceFlags() & SURF_NOIMPACT)) {
		PostEventMS(&EV_Remove, 0);
		gameLocal.DPrintf("Projectile collision no impact\n");
		return true;
	}
	// The number is checked before it is used as an index, and the slot may be empty if the entity
	// has gone.
	axEntity *ent = collision.c.entityNum >= 0 && collision.c.entityNum < MAX_GENTITIES
						? gameLocal.entities[collision.c.entityNum]
						: nullptr;
	axEntity *ownerEnt = owner.GetEntity();
	if (!ent || ent == ownerEnt) {
		return true;
	}
	if (ent->IsType(axPlayer::Type) && static_cast<axPlayer *>(ent)->noclip) {
		PostEventMS(&EV_Remove, 0);
		return true;
	}
	axVec3 dir = velocity;
	dir.Normalize();
	const float push = spawnArgs.GetFloat("push");
	if (push > 0.0f) {
		// Applied whether or not the entity takes damage.
		ent->ApplyImpulse(this, collision.c.clipIdentifier, collision.c.point, push * dir);
	}

	// A closed door a shot reaches opens for it, as a touch would.
	if (gameLocal.isMultiplayer && ent->IsType(axDoor::Type) && !static_cast<axDoor *>(ent)->IsOpen() &&
		!ent->spawnArgs.GetBool("no_touch")) {
		ent->ProcessEvent(&EV_Activate, static_cast<axEntity *>(this));
	}

	// Something attached to an actor's body, such as a head, counts as the actor; otherwise a shot
	// there would follow the rules for the world.
	const bool actorHit = ent->IsType(axActor::Type) ||
						  (ent->IsType(axAFAttachment::Type) && static_cast<axAFAttachment *>(ent)->GetBody() &&
							  static_cast<axAFAttachment *>(ent)->GetBody()->IsType(axActor::Type));
	// Two separate keys: a grenade, say, may burst on actors but bounce off walls. Off an actor it
	// goes on without a sound; off the world it sounds its ricochet or bounce.
	if (actorHit ? !projectileFlags.detonateOnActor : !projectileFlags.detonateOnWorld) {
		if (actorHit) {
			return false;
		}
		if (!StartSound("snd_ricochet", CHANNEL_ITEM, 0, true, nullptr)) {
			const float speed = velocity.Length();
			if (speed > 200.0f) {
				// Loudness follows the speed at impact: up to 200 there is no bounce sound, 250
				// gives the root of 0.25, so half volume, and 400 or more gives full volume.
				SetSoundVolume(speed > 400.0f ? 1.0f : axMath::Sqrt((speed - 200.0f) / 200.0f));
				StartSound("snd_bounce", SCHANNEL_ANY, 0, true, nullptr);
			}
		}
		return false;
	}

	SetOrigin(collision.endpos);
	SetAxis(collision.endAxis);
	physicsObj.UnlinkClip();
	const char *damageDefName = spawnArgs.GetString("def_damage");
	// Stays null when the struck entity takes no damage. Otherwise it names the one who took the
	// direct hit, whom the splash then spares; the Nova's Explode also tells a hit from a miss by
	// it.
	axEntity *ignore = nullptr;
	if (ent->flags.takedamage) {
		// A damage power of zero counts as 1, so the hit still deals its defined damage.
		float scale = damagePower != 0.0f ? damagePower : 1.0f;
		// A player's shot that reaches an actor counts for his accuracy, and
		// berserk strengthens it.
		if (ownerEnt && ownerEnt->IsType(axPlayer::Type) && ent->IsType(axActor::Type)) {
			axPlayer *shooter = static_cast<axPlayer *>(ownerEnt);
			shooter->AddShotHits(1);
			scale *= shooter->PowerUpModifier(1);
		}
		if (damageDefName[0]) {
			const int id = collision.c.clipIdentifier;
			// A negative clip identifier holds the body part struck: -1 becomes location 0 and -3
			// becomes 2. Zero or more names no part, and -1 is passed on.
			ent->Damage(this, ownerEnt, dir, damageDefName, scale, id < 0 ? -1 - id : -1);
		}
		ignore = ent;
	}
	if (spawnArgs.GetBool("impact_damage_effect")) {
		// Something that bleeds draws the effect itself; other surfaces get this projectile's own
		// sound and decal.
		if (ent->spawnArgs.GetBool("bleed")) {
			ent->AddDamageEffect(collision, velocity, damageDefName);
		} else {
			AddDefaultDamageEffect(collision, velocity);
		}
	}
	Explode(collision, ignore);
	return true;
}

// Turns the projectile into its own blast: the flight model, sound and trail end, and the same
// entity then carries the detonation model and light. What a client may foresee comes first;
// damage, debris and removal follow after the client's return.
void axProjectile::Explode(const axTraceResult &collision, axEntity *ignore) {
	if (state == FIZZLED || state == EXPLODED) {
		return;
	}
	StopSound(CHANNEL_BODY2, false);
	static const char *const explodeSounds[] = {"snd_explode2", "snd_explode3", "snd_explode4"};
	// The fraction is cut off: a power of 2.9 plays "snd_explode2". Anything below 2, or 5 and
	// above, plays the plain "snd_explode".
	const int power = static_cast<int>(damagePower);
	StartSound(power >= 2 && power <= 4 ? explodeSounds[power - 2] : "snd_explode", CHANNEL_BODY, 0, true, nullptr);

	if (smokeFlyTime) {
		smokeFlyTime = 0;
	}
	Hide();
	FreeLightDef();

	if (spawnArgs.FindKey("detonation_axis")) {
		physicsObj.SetAxis(spawnArgs.GetVector("detonation_axis").ToMat3());
	}
	// Two units off the surface, so that the blast model and the splash, which starts from this
	// origin, do not begin inside the wall.
	physicsObj.SetOrigin(collision.endpos + 2.0f * collision.c.normal);
	int removeTime = spawnArgs.GetInt("remove_time", "1500");

	// The test cvar, when set to 1, replaces the model of every detonation for trying out a
	// particle.
	axStr modelName = g_testParticle.GetInteger() == 1 ? g_testParticleName.GetString()
													   : spawnArgs.GetString("model_detonate");
	if (modelName.Length() == 0) {
		// With no model named, the surface struck chooses between spark, ricochet and plain smoke.
		const int type = collision.c.material ? collision.c.material->GetSurfaceType() : SURFTYPE_NONE;
		modelName = type <= SURFTYPE_STONE		? spawnArgs.GetString("model_smokespark")
					: type == SURFTYPE_RICOCHET ? spawnArgs.GetString("model_ricochet")
												: spawnArgs.GetString("model_smoke");
	}
	if (modelName.Length()) {
		SetModel(modelName.Text());
		for (int i = SHADERPARM_RED; i <= SHADERPARM_ALPHA; i++) {
			renderEntity.shaderParms[i] = 1.0f;
		}
		// Minus the present time in seconds, so the effect's own clock starts at zero now and not
		// somewhere in its middle.
		renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = -static_cast<float>(gameLocal.time) * axMath::MS2SEC;
		renderEntity.shaderParms[SHADERPARM_DIVERSITY] = gameLocal.random.CRandomFloat();
		Show();
		// Gives the particles time to play out: the default 1500 ms becomes 3000, while a longer
		// remove_time stays.
		removeTime = std::max(removeTime, 3000);
	}

	const char *lightShader = spawnArgs.GetString("mtr_explode_light_shader");
	if (lightShader[0]) {
		// The flight light's record is used again. Its old handle was freed above, so the next
		// think adds this one.
		renderLight.shader = declManager->FindMaterial(lightShader, false);
		renderLight.pointLight = true;
		const float radius = spawnArgs.GetFloat("explode_light_radius");
		renderLight.lightRadius = axVec3(radius, radius, radius);
		lightColor = spawnArgs.GetVector("explode_light_color", "1 1 1");
		renderLight.shaderParms[SHADERPARM_RED] = lightColor.x;
		renderLight.shaderParms[SHADERPARM_GREEN] = lightColor.y;
		renderLight.shaderParms[SHADERPARM_BLUE] = lightColor.z;
		renderLight.shaderParms[SHADERPARM_ALPHA] = 1.0f;
		renderLight.shaderParms[SHADERPARM_TIMEOFFSET] = -static_cast<float>(gameLocal.time) * axMath::MS2SEC;
		lightStartTime = gameLocal.time;
		// The default 0.5 s makes a fade of 500 ms.
		lightEndTime = gameLocal.time + static_cast<int>(spawnArgs.GetFloat("explode_light_fadetime", "0.5") *
														 axMath::SEC2MS);
		// Keeps Think running although the body is at rest; without it the light would neither
		// appear nor fade.
		BecomeActive(THINK_RUN);
	}

	flags.takedamage = false;
	physicsObj.SetContents(0);
	physicsObj.PutToRest();
	// Set before any damage is dealt, so a blast that comes back to this projectile is stopped by
	// the guard at the top.
	state = EXPLODED;
	if (gameLocal.isClient) {
		return;
	}

	// The blast is heard: monsters take its shooter for the source of an alert.
	axEntity *ownerEnt = owner.GetEntity();
	if (ownerEnt && ownerEnt->IsType(axActor::Type)) {
		gameLocal.AlertAI(static_cast<axActor *>(ownerEnt));
	}
	axEntity *hit = collision.c.entityNum >= 0 && collision.c.entityNum < MAX_GENTITIES
						? gameLocal.entities[collision.c.entityNum]
						: nullptr;
	if (hit && spawnArgs.GetBool("bindOnImpact")) {
		Bind(hit, true);
	}
	if (!projectileFlags.noSplashDamage) {
		const float delay = spawnArgs.GetFloat("delay_splash");
		if (delay == 0.0f) {
			Event_RadiusDamage(ignore);
		} else {
			// The entity has to outlive its own delayed splash: with a delay of 4 s, a removal at
			// 3000 ms moves to about 4100, a tenth of a second after the splash.
			if (static_cast<float>(removeTime) < delay * axMath::SEC2MS) {
				removeTime = static_cast<int>((delay + 0.1f) * axMath::SEC2MS);
			}
			PostEventSec(&EV_RadiusDamage, delay, ignore);
		}
	}
	if (spawnArgs.GetInt("debris_count") != 0) {
		SpawnDebris("projectile_debris", 8.0f, 0.0f);
		SpawnDebris("projectile_shrapnel", 16.0f, 1.0f);
	}
	// Drops a fuse still waiting. Its effect would come before Explode's guard, so a leftover
	// event would show a second impact.
	CancelEvents(&EV_Explode);
	PostEventMS(&EV_Remove, removeTime);
}

// Throws a random number of pieces from the place of the blast, with debris_count as the bound. A
// definition that does not exist is passed over, since the pieces are not needed for play.
void axProjectile::SpawnDebris(const char *defName, float spread, float rise) {
	const axDict *debrisDef = gameLocal.FindEntityDefDict(defName, false);
	if (!debrisDef) {
		return;
	}
	const int count = gameLocal.random.RandomInt(spawnArgs.GetInt("debris_count"));
	for (int i = 0; i < count; i++) {
		// A definition's count may ask for more than the level has room for:
		// the pieces are only decoration, the level goes on without them.
		if (!gameLocal.EntityTableHasRoom()) {
			gameLocal.Printf("%d of the '%s' pieces of '%s' skipped: the entity table is full\n", count - i, defName,
				GetName());
			return;
		}
		axVec3 dir;
		// Before normalizing, a spread of 8 with no rise gives x and y within 4 of zero and z from
		// 0 to 8. The shrapnel's 16 and 1 give 8 either way and z from 8 to 16, so it does fly
		// upward.
		dir.x = (gameLocal.random.RandomFloat() - 0.5f) * spread;
		dir.y = (gameLocal.random.RandomFloat() - 0.5f) * spread;
		dir.z = (gameLocal.random.RandomFloat() + rise) * 8.0f;
		dir.Normalize();
		axEntity *ent = nullptr;
		gameLocal.SpawnEntityDef(*debrisDef, &ent);
		if (!ent || !ent->IsType(axDebris::Type)) {
			// The definition must spawn an axDebris, because the cast below relies on it.
			gameLocal.Error("'%s' is not an axDebris", defName);
		}
		axDebris *debris = static_cast<axDebris *>(ent);
		debris->Create(owner.GetEntity(), physicsObj.GetOrigin(), dir.ToMat3());
		debris->Launch();
	}
}

// The quiet end: sound, then hidden and removed, with no damage, debris or blast model.
void axProjectile::Fizzle() {
	if (state == FIZZLED || state == EXPLODED) {
		return;
	}
	// Flight and fizzle share this channel, so the old sound is stopped before the new one starts.
	StopSound(CHANNEL_BODY, false);
	StartSound("snd_fizzle", CHANNEL_BODY, 0, false, nullptr);
	if (smokeFlyTime) {
		smokeFlyTime = 0;
	}
	flags.takedamage = false;
	physicsObj.SetContents(0);
	physicsObj.UnlinkClip();
	physicsObj.PutToRest();
	Hide();
	FreeLightDef();
	state = FIZZLED;
	if (!gameLocal.isClient) {
		// A fizzle may come before its fuse, as from Killed, and the waiting event is then of no
		// more use.
		CancelEvents(&EV_Fizzle);
		PostEventMS(&EV_Remove, spawnArgs.GetInt("remove_time", "1500"));
	}
}

// Makes up a collision record for ends that struck nothing. The upward normal makes Explode raise
// the blast two units, as it would on a floor.
axTraceResult axProjectile::RecordAtOrigin() const {
	axTraceResult collision = {};
	collision.fraction = 0.0f;
	collision.endpos = physicsObj.GetOrigin();
	collision.endAxis = physicsObj.GetAxis();
	collision.c.point = physicsObj.GetOrigin();
	collision.c.normal = axVec3(0.0f, 0.0f, 1.0f);
	return collision;
}

// Shot down: it bursts if its definition says so and fizzles otherwise. Nobody is named to be
// spared, so the splash may reach everyone near.
void axProjectile::Killed(axEntity *, axEntity *, int, const axVec3 &, int) {
	if (spawnArgs.GetBool("detonate_on_death")) {
		Explode(RecordAtOrigin(), nullptr);
		physicsObj.ClearContacts();
		physicsObj.PutToRest();
	} else {
		Fizzle();
	}
}

void axProjectile::Event_Explode() {
	const axTraceResult collision = RecordAtOrigin();
	AddDefaultDamageEffect(collision, axVec3(0.0f, 0.0f, 1.0f));
	Explode(collision, nullptr);
}

void axProjectile::Event_Fizzle() {
	Fizzle();
}

void axProjectile::Event_Touch(axEntity *other, axTraceResult *) {
	// The owner is let through, or a projectile could go off on the one who fired it; a hidden one
	// has already ended.
	if (IsHidden() || other == owner.GetEntity()) {
		return;
	}
	Event_Explode();
}

// Runs straight from Explode or later by event, so it takes origin and owner as they are at that
// moment. An owner who has left by then is passed as null.
void axProjectile::Event_RadiusDamage(axEntity *ignore) {
	const char *splashDamage = spawnArgs.GetString("def_splash_damage");
	if (splashDamage[0]) {
		gameLocal.RadiusDamage(physicsObj.GetOrigin(), this, owner.GetEntity(), ignore, this, splashDamage,
			damagePower);
	}
}

// Hands scripts the enum as a bare number, so changing the order of the states would change what
// they see.
void axProjectile::Event_GetProjectileState() {
	axThread::ReturnInt(state);
}

axVec3 axProjectile::GetVelocity(const axDict *projectile) {
	return projectile ? projectile->GetVector("velocity", "0 0 0") : axVec3(0.0f, 0.0f, 0.0f);
}

// The key is positive for a downward pull: a gravity of 200 gives (0, 0, -200). Without a
// definition there is none.
axVec3 axProjectile::GetGravity(const axDict *projectile) {
	return axVec3(0.0f, 0.0f, projectile ? -projectile->GetFloat("gravity") : 0.0f);
}

// Looks for keys named after the surface first and falls back to common ones. For a surface named
// "glass" the sound is sought in "snd_glass", "snd_metal" and "snd_impact", and the decal in
// "mtr_detonate_glass" and "mtr_detonate". If all are empty, that part is left out.
void axProjectile::DefaultDamageEffect(axEntity *soundEnt, const axDict &projectileDef,
	const axTraceResult &collision, const axVec3 &) {
	const int type = collision.c.material ? collision.c.material->GetSurfaceType() : SURFTYPE_METAL;
	const char *typeName = surfaceTypeNames[type & SURF_TYPE_MASK];
	const char *sound = projectileDef.GetString(axStr::FormatRotating("snd_%s", typeName));
	if (!sound[0]) {
		sound = projectileDef.GetString("snd_metal");
	}
	if (!sound[0]) {
		sound = projectileDef.GetString("snd_impact");
	}
	if (sound[0]) {
		soundEnt->StartSoundShader(declManager->FindSound(sound), CHANNEL_BODY, 0, false, nullptr);
	}
	const char *decal = projectileDef.GetString(axStr::FormatRotating("mtr_detonate_%s", typeName));
	if (!decal[0]) {
		decal = projectileDef.GetString("mtr_detonate");
	}
	if (decal[0]) {
		// The decal is projected against the normal, that is, into the surface.
		gameLocal.ProjectDecal(collision.c.point, -collision.c.normal, 8.0f, true,
			projectileDef.GetFloat("decal_size", "6.0"), decal);
	}
}

void axProjectile::Save(axSaveGame *savefile) const {
	owner.Save(savefile);
	// Packs the flags into one byte: a tracer that detonates on the world is 1 + 8 = 9. A new flag
	// needs a free bit here and the same bit in Restore.
	const int bits = (projectileFlags.detonateOnWorld ? 1 : 0) | (projectileFlags.detonateOnActor ? 2 : 0) |
					 (projectileFlags.randomShaderSpin ? 4 : 0) | (projectileFlags.isTracer ? 8 : 0) |
					 (projectileFlags.noSplashDamage ? 16 : 0);
	savefile->WriteByte(static_cast<unsigned char>(bits));
	savefile->WriteFloat(thrust);
	savefile->WriteInt(thrustEndTime);
	savefile->WriteRenderLight(renderLight);
	savefile->WriteInt(lightDefHandle);
	savefile->WriteVec3(lightOffset);
	savefile->WriteInt(lightStartTime);
	savefile->WriteInt(lightEndTime);
	savefile->WriteVec3(lightColor);
	savefile->WriteParticle(smokeFly);
	savefile->WriteInt(smokeFlyTime);
	savefile->WriteInt(state);
	savefile->WriteFloat(damagePower);
	savefile->WriteStaticObject(physicsObj);
	savefile->WriteStaticObject(thruster);
}

// Reads in Save's order, and each value has to be read even if it is then replaced, as the light
// handle is; skipping one would shift all that follow.
void axProjectile::Restore(axRestoreGame *savefile) {
	owner.Restore(savefile);
	unsigned char bits;
	savefile->ReadByte(bits);
	projectileFlags.detonateOnWorld = (bits & 1) != 0;
	projectileFlags.detonateOnActor = (bits & 2) != 0;
	projectileFlags.randomShaderSpin = (bits & 4) != 0;
	projectileFlags.isTracer = (bits & 8) != 0;
	projectileFlags.noSplashDamage = (bits & 16) != 0;
	savefile->ReadFloat(thrust);
	savefile->ReadInt(thrustEndTime);
	savefile->ReadRenderLight(renderLight);
	savefile->ReadInt(lightDefHandle);
	// The saved handle belonged to the render world of the saved game: the
	// next think adds the light to this one.
	lightDefHandle = -1;
	savefile->ReadVec3(lightOffset);
	savefile->ReadInt(lightStartTime);
	savefile->ReadInt(lightEndTime);
	savefile->ReadVec3(lightColor);
	savefile->ReadParticle(smokeFly);
	savefile->ReadInt(smokeFlyTime);
	int savedState;
	savefile->ReadInt(savedState);
	// Checked before the cast, so no value outside the enum gets in. This relies on SPAWNED being
	// the lowest state and EXPLODED the highest.
	if (savedState < SPAWNED || savedState > EXPLODED) {
		savefile->Error("axProjectile::Restore: invalid state %d", savedState);
	}
	state = static_cast<axProjectileState>(savedState);
	savefile->ReadFloat(damagePower);
	savefile->ReadStaticObject(physicsObj);
	savefile->ReadStaticObject(thruster);
	// The body is a member of this object, so the entity and the thruster are pointed at it again
	// here.
	SetPhysicsPointer(&physicsObj);
	thruster.SetPhysics(&physicsObj);
	if (smokeFly && gameLocal.smokeParticles) {
		gameLocal.smokeParticles->EmitSmoke(smokeFly, gameLocal.time, gameLocal.random.RandomFloat(),
			physicsObj.GetOrigin(), physicsObj.GetAxis());
	}
}
