// The Nova: beams to the actors about it at launch, their damage every
// 333 ms in flight and once more at the explosion, and the second model
// spinning with the ball.
#include "game/entities/projectile/NovaProjectile.h"

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "lib/math/Angles.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"

namespace {

// Runs an energy ball whose victims are chosen once. Launch searches a box around the ball, gives
// each fitting actor a beam in beamTargets and starts the damage timer; Think then drags the beams
// along, deals the timed damage and hands over to axProjectile::Think for the move. Explode deals
// the last damage, frees the second model and posts the event that takes the beams away. The
// render world is reached through handles kept in the beams and in secondModelDefHandle, where -1
// means nothing is held.
const axEventDef EV_RemoveBeams("<removeBeams>");

constexpr int DAMAGE_INTERVAL = 333;
// A direct hit keeps the beams this long; a miss takes them at once.
constexpr int DIRECT_HIT_BEAM_TIME = 750;
constexpr int CHANNEL_BEAM = 4;
// Where the beam model reads its far end and its width.
constexpr int BEAM_END_PARM = 8;
// Follows directly on the far end, which fills parms 8, 9 and 10.
constexpr int BEAM_WIDTH_PARM = 11;

// Sets red, green, blue and alpha alike: 1 shows a beam in full and 0 turns it dark without
// freeing it.
void SetParmColor(renderEntity_t &re, float value) {
	for (int i = SHADERPARM_RED; i <= SHADERPARM_ALPHA; i++) {
		re.shaderParms[i] = value;
	}
}

axVec3 DirectionTo(const axEntity *target, const axVec3 &from) {
	axVec3 dir = target->GetPhysics()->GetOrigin() - from;
	dir.Normalize();
	return dir;
}

}

CLASS_DECLARATION(axProjectile, axNovaProjectile)
	EVENT(EV_RemoveBeams, axNovaProjectile::Event_RemoveBeams)
END_CLASS

axNovaProjectile::axNovaProjectile() {
	beamTargets.SetGranularity(16);
}

// Frees whatever is still held, for a ball removed in mid-flight or before its beam event has run.
axNovaProjectile::~axNovaProjectile() {
	FreeBeams();
	FreeSecondModel();
}

void axNovaProjectile::Spawn() {
	beamTargets.Clear();
	SetUpSecondModel();
	nextDamageTime = 0;
	damageFreq = "";
}

// Forgets the handle rather than freeing it, so it may be called only while the second model is
// not in the render world. Without a "model_two" key hModel stays null, which Launch takes as no
// second model.
void axNovaProjectile::SetUpSecondModel() {
	secondModel = {};
	secondModelDefHandle = -1;
	const char *modelName = spawnArgs.GetString("model_two");
	if (!modelName[0]) {
		return;
	}
	secondModel.hModel = renderModelManager->FindModel(modelName);
	if (secondModel.hModel) {
		secondModel.bounds = secondModel.hModel->Bounds(&secondModel);
	}
	SetParmColor(secondModel, 1.0f);
	secondModel.noShadow = true;
	secondModel.noSelfShadow = true;
}

void axNovaProjectile::FreeSecondModel() {
	if (secondModelDefHandle >= 0 && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->FreeEntityDef(secondModelDefHandle);
	}
	secondModelDefHandle = -1;
}

// The handles go back to -1 but the list keeps its entries, so a second call, as from the
// destructor after the event, frees nothing twice. The tint goes off for the local player whether
// or not a beam held him.
void axNovaProjectile::FreeBeams() {
	for (beamTarget_t &beam : beamTargets) {
		if (beam.modelDefHandle >= 0 && gameLocal.gameRenderWorld) {
			gameLocal.gameRenderWorld->FreeEntityDef(beam.modelDefHandle);
		}
		beam.modelDefHandle = -1;
	}
	if (axPlayer *player = gameLocal.GetLocalPlayer()) {
		player->playerView.SetNovaTint(false);
	}
}

void axNovaProjectile::Event_RemoveBeams() {
	FreeBeams();
	UpdateVisuals();
}

void axNovaProjectile::Save(axSaveGame *savefile) const {
	savefile->WriteInt(beamTargets.Num());
	for (const beamTarget_t &beam : beamTargets) {
		beam.target.Save(savefile);
		savefile->WriteRenderEntity(beam.renderEntity);
		// Only whether it is negative matters on loading: it tells Restore which beams were in the
		// render world.
		savefile->WriteInt(beam.modelDefHandle);
	}
	savefile->WriteRenderEntity(secondModel);
	savefile->WriteInt(secondModelDefHandle);
	savefile->WriteInt(nextDamageTime);
	savefile->WriteString(damageFreq.Text());
}

void axNovaProjectile::Restore(axRestoreGame *savefile) {
	int num;
	// The count is checked before it sizes the list, so a damaged save cannot ask for an absurd
	// number of beams.
	savefile->ReadInt(num);
	// A beam takes at least its handle, its render entity and its own handle.
	savefile->CheckCount(num, 12, "axNovaProjectile::Restore: beams");
	beamTargets.SetNum(num);
	for (beamTarget_t &beam : beamTargets) {
		beam.target.Restore(savefile);
		savefile->ReadRenderEntity(beam.renderEntity);
		savefile->ReadInt(beam.modelDefHandle);
	}
	savefile->ReadRenderEntity(secondModel);
	savefile->ReadInt(secondModelDefHandle);
	savefile->ReadInt(nextDamageTime);
	savefile->ReadString(damageFreq);
	// The saved handles were of the old render world.
	axRenderWorld *world = gameLocal.gameRenderWorld;
	for (beamTarget_t &beam : beamTargets) {
		if (beam.modelDefHandle >= 0) {
			beam.modelDefHandle = world ? world->AddEntityDef(&beam.renderEntity) : -1;
		}
	}
	if (secondModelDefHandle >= 0) {
		secondModelDefHandle = world ? world->AddEntityDef(&secondModel) : -1;
	}
}

// Chooses the victims for the whole flight: an actor that comes near later gets no beam, and one
// that moves away keeps his.
void axNovaProjectile::Launch(const axVec3 &start, const axVec3 &dir, const axVec3 &pushVelocity, float,
	float launchPower, float dmgPower) {
	// The Nova keeps its whole fuse.
	axProjectile::Launch(start, dir, pushVelocity, 0.0f, launchPower, dmgPower);

	// Read after the base Launch, which has placed and turned the ball.
	const axVec3 &origin = physicsObj.GetOrigin();
	const axMat3 &axis = physicsObj.GetAxis();
	const float radius = spawnArgs.GetFloat("damageRadius", "512");
	// Half the side of a box, not the radius of a sphere: with 512 the box is 1024 units wide, and
	// an actor near a corner may be caught from about 887 units away.
	const axVec3 extent(radius, radius, radius);
	const float width = spawnArgs.GetFloat("beam_WidthFly", "0");
	const char *skin = spawnArgs.GetString("skin_beam");

	// Spawn prepared this model already; it is built afresh here and put into the render world
	// just below.
	SetUpSecondModel();
	if (secondModel.hModel) {
		secondModel.origin = origin;
		secondModel.axis = axis;
		secondModelDefHandle = gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->AddEntityDef(&secondModel) : -1;
	}

	axEntity *entityList[MAX_GENTITIES];
	const int numListed = gameLocal.clip.EntitiesTouchingBounds(axBounds(origin - extent, origin + extent),
		CONTENTS_BODY, entityList, MAX_GENTITIES);
	axEntity *ownerEnt = owner.GetEntity();
	axRenderModel *beamModel = renderModelManager->FindModel("_beam");
	for (int i = 0; i < numListed; i++) {
		axEntity *ent = entityList[i];
		axVec3 damagePoint;
		// CanDamage comes last, so the cheap tests rule out most candidates first. It leaves out
		// actors the ball cannot reach from its launch point.
		if (ent == this || ent == ownerEnt || ent->IsHidden() || !ent->IsActive() || !ent->flags.takedamage ||
			ent->health <= 0 || !ent->IsType(axActor::Type) || !ent->CanDamage(origin, damagePoint)) {
			continue;
		}
		if (ent->IsType(axPlayer::Type)) {
			static_cast<axPlayer *>(ent)->playerView.SetNovaTint(true);
		}
		beamTarget_t beam = {};
		beam.renderEntity.hModel = beamModel;
		beam.renderEntity.bounds.Clear();
		beam.renderEntity.origin = origin;
		beam.renderEntity.axis = axis;
		SetParmColor(beam.renderEntity, 1.0f);
		// A random value from -0.75 to 0.75, so that the beams do not all look alike.
		beam.renderEntity.shaderParms[SHADERPARM_DIVERSITY] = (gameLocal.random.RandomFloat() - 0.5f) * 1.5f;
		beam.renderEntity.shaderParms[BEAM_WIDTH_PARM] = width;
		if (skin[0]) {
			beam.renderEntity.overrideSkin = declManager->FindSkin(skin);
		}
		beam.target = ent;
		// The handle is stored before the append, because the list keeps a copy of this local
		// beam.
		beam.modelDefHandle =
			gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->AddEntityDef(&beam.renderEntity) : -1;
		beamTargets.Append(beam);
	}
	// Heard whenever the search met anything, whether it took or not.
	if (numListed > 0) {
		StartSound("snd_beam", CHANNEL_BEAM, 0, false, nullptr);
	}
	// The name is held for the flight. If it is empty, the beams deal no damage and go dark on
	// each due tic.
	damageFreq = spawnArgs.GetString("def_damageFreq");
	nextDamageTime = gameLocal.time + DAMAGE_INTERVAL;
	UpdateVisuals();
}

void axNovaProjectile::Think() {
	if (state != LAUNCHED) {
		axProjectile::Think();
		return;
	}
	const axVec3 &origin = physicsObj.GetOrigin();
	// Every beam has its turn of a due damage tic, and the timer starts
	// again after the last.
	const bool damageDue = gameLocal.time > nextDamageTime;
	axEntity *ownerEnt = owner.GetEntity();
	for (beamTarget_t &beam : beamTargets) {
		axEntity *target = beam.target.GetEntity();
		// The target has been removed. Its beam stays as last drawn until FreeBeams takes it.
		if (!target) {
			continue;
		}
		axPlayer *player = target->IsType(axPlayer::Type) ? static_cast<axPlayer *>(target) : nullptr;
		const axVec3 end = target->GetPhysics()->GetAbsBounds().GetCenter();
		for (int i = 0; i < 3; i++) {
			beam.renderEntity.shaderParms[BEAM_END_PARM + i] = end[i];
		}
		beam.renderEntity.origin = origin;
		// Lit again on every think, so a beam darkened below for a blocked target is dark for that
		// think alone.
		SetParmColor(beam.renderEntity, 1.0f);
		if (damageDue) {
			axVec3 damagePoint;
			// Cover counts: a target behind a wall on the due tic is spared this time but keeps
			// his beam, and may be hurt again on a later tic.
			if (damageFreq.Length() && target->CanDamage(origin, damagePoint)) {
				target->Damage(this, ownerEnt, DirectionTo(target, origin), damageFreq.Text(),
					damagePower != 0.0f ? damagePower : 1.0f, -1);
				if (player) {
					player->playerView.SetNovaTint(true);
				}
			} else {
				SetParmColor(beam.renderEntity, 0.0f);
				if (player) {
					player->playerView.SetNovaTint(false);
				}
			}
		}
		if (beam.modelDefHandle >= 0 && gameLocal.gameRenderWorld) {
			gameLocal.gameRenderWorld->UpdateEntityDef(beam.modelDefHandle, &beam.renderEntity);
		}
	}
	if (damageDue) {
		// Counted from now, not from the time it was due, so a late think delays the later tics
		// and does not bring several at once.
		nextDamageTime = gameLocal.time + DAMAGE_INTERVAL;
	}
	if (secondModelDefHandle >= 0 && gameLocal.gameRenderWorld) {
		// The origin is this think's, while the axis is the one worked out at the end of the think
		// before.
		secondModel.origin = origin;
		gameLocal.gameRenderWorld->UpdateEntityDef(secondModelDefHandle, &secondModel);
	}
	// One turn in 4096 ms; the second model twice as fast.
	const float spin = -static_cast<float>(gameLocal.time % 4096) * 360.0f / 4096.0f;
	// At a time of 1024 ms this gives -90 degrees, and the second model below has turned -180.
	// Taking the remainder first keeps the numbers small however long the game runs.
	SetAngles(axAngles(spin, spin, 0.0f));
	const float spin2 = -static_cast<float>(gameLocal.time % 2048) * 360.0f / 2048.0f;
	secondModel.axis = axAngles(spin2, spin2, 0.0f).ToMat3();
	UpdateVisuals();
	axProjectile::Think();
}

void axNovaProjectile::Explode(const axTraceResult &collision, axEntity *ignore) {
	// The base Explode has the same guard, but it runs last; without this one a second call would
	// hurt every beam's target again.
	if (state == FIZZLED || state == EXPLODED) {
		return;
	}
	axEntity *ownerEnt = owner.GetEntity();
	axPlayer *player = ownerEnt && ownerEnt->IsType(axPlayer::Type) ? static_cast<axPlayer *>(ownerEnt) : nullptr;
	const float width = spawnArgs.GetFloat("beam_WidthExplode", "0");
	const char *damageName = spawnArgs.GetString("def_damage");
	// A shooter who has left takes no one with him.
	if (ownerEnt) {
		const axVec3 &origin = physicsObj.GetOrigin();
		const int id = collision.c.clipIdentifier;
		for (beamTarget_t &beam : beamTargets) {
			axEntity *target = beam.target.GetEntity();
			axVec3 damagePoint;
			if (!target || !target->CanDamage(origin, damagePoint)) {
				continue;
			}
			beam.renderEntity.shaderParms[BEAM_WIDTH_PARM] = width;
			// Starts afresh for each beam, so the shooter's modifier is applied once per target
			// and does not pile up over the list.
			float scale = damagePower != 0.0f ? damagePower : 1.0f;
			if (player && target->IsType(axActor::Type)) {
				player->RegisterHit(gameLocal.time);
				player->AddShotHits(1);
				scale *= player->PowerUpModifier(1);
			}
			// Players are spared the flare, and so is the actor struck: the
			// hit itself dealt it this damage.
			if (damageName[0] && target->entityNumber >= gameLocal.numClients && target != ignore) {
				target->Damage(this, ownerEnt, DirectionTo(target, origin), damageName, scale, id < 0 ? -1 - id : -1);
			}
		}
	}
	// The second model goes at once, while the beams wait for the event posted below.
	FreeSecondModel();
	// The ignored entity is null unless the ball struck something that takes damage; a fuse, a
	// touch or a bare wall counts as a miss. The flag has to be set before the base Explode, which
	// reads it.
	if (!ignore) {
		// A Nova that hit nothing directly splashes nothing.
		projectileFlags.noSplashDamage = true;
		if (!gameLocal.isClient) {
			PostEventMS(&EV_RemoveBeams, 0);
		}
	} else if (!gameLocal.isClient) {
		// Shorter than the default remove_time of 1500 ms, so the event normally runs before the
		// ball is removed; otherwise the destructor frees the beams.
		PostEventMS(&EV_RemoveBeams, DIRECT_HIT_BEAM_TIME);
	}
	axProjectile::Explode(collision, ignore);
}
