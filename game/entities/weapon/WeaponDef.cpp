// The weapon's construction, spawn and clearing, and the load of a weapon
// definition into it.

#include "collision/CollisionModelManager.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/entities/weapon/Weapon.h"
#include "game/anim/DeclModelDef.h"
#include "game/script/Script_Thread.h"
#include "framework/services/UserInterface.h"
#include "renderer/RenderWorld.h"
#include "framework/services/SoundSystem.h"

namespace {

// A key given in seconds, kept in milliseconds.
int SecondsToMs(const axDict &args, const char *key, const char *defaultString) {
	return static_cast<int>(args.GetFloat(key, defaultString) * 1000.0f);
}

}  // namespace

// A fresh weapon takes its defaults from the same Clear that empties it before a definition is
// loaded.
axWeapon::axWeapon() {
	Clear();
	flags.networkSync = true;
}

// Clear asks a non-null owner for its listener id, so the pointer has to be dropped before Clear
// runs. The world model is a separate entity that Spawn created, and deleting a null one does
// nothing.
axWeapon::~axWeapon() {
	// The owner may be gone already at the level's end.
	owner = nullptr;
	Clear();
	delete worldModel.GetEntity();
}

// Makes the two helpers the weapon keeps beside its view model: the entity others see in the
// owner's hands, and the script thread. A client makes no world model here, so GetWorldModel can
// return null and its users test for that.
void axWeapon::Spawn() {
	if (!gameLocal.isClient) {
		axEntity *model = gameLocal.SpawnEntityType(axAnimatedEntity::Type, nullptr);
		worldModel = static_cast<axAnimatedEntity *>(model);
		if (model) {
			model->flags.networkSync = true;
		}
	}
	// With manual delete and manual control the weapon, not the script system, decides when this
	// thread runs and when it goes away. Event_WeaponState stops it to change states.
	thread = new axThread();
	thread->ManualDelete();
	thread->ManualControl();
}

// Needs a non-null player, whose name is read at once. An owner named "player1" gives
// "player1_weapon" and "player1_weapon_worldmodel". Call it after Spawn, or the world model isn't
// there to be named, and before GetWeaponDef, which builds the owner's number into the lights and
// the attached model.
void axWeapon::SetOwner(axPlayer *newOwner) {
	owner = newOwner;
	SetName(axStr::FormatRotating("%s_weapon", owner->name.Text()));
	if (axAnimatedEntity *model = GetWorldModel()) {
		model->SetName(axStr::FormatRotating("%s_weapon_worldmodel", owner->name.Text()));
	}
}

axAnimatedEntity *axWeapon::GetWorldModel() const {
	return worldModel.GetEntity();
}

// Brings the weapon back to an empty, holstered state and releases what the last definition set
// up. It runs from the constructor, the destructor, the clear event and the start of GetWeaponDef,
// so it must work on a weapon that has no owner, model or script. A field that a definition sets
// and another may leave out needs its default here, or the old value carries over.
void axWeapon::Clear() {
	CancelEvents(&EV_Weapon_Clear);
	DeconstructScriptObject();
	scriptObject.Free();
	// These links were made against the script object just freed, so they must not outlive it.
	// Null also tells ClientReceiveEvent that the reload flag isn't linked.
	for (int32_t *&link : scriptFlags) {
		link = nullptr;
	}
	FreeLights();

	// The whole render entity is wiped, so its entity number, shadow settings and the first four
	// shader parms have to be set again after it.
	renderEntity = {};
	renderEntity.entityNum = entityNumber;
	renderEntity.noShadow = true;
	renderEntity.noSelfShadow = true;
	for (int i = 0; i < 4; i++) {
		renderEntity.shaderParms[i] = 1.0f;
	}

	FreeSoundEmitter(true);
	refSound = axSoundRef();
	refSound.diversity = -1.0f;
	if (owner) {
		refSound.listenerId = owner->GetListenerId();
	}
	// The search starts from the beginning each time because kv points to the pair just deleted
	// and can't serve as the place to go on from. Sounds of the old definition would otherwise
	// stay in the spawn args.
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("snd_"); kv; kv = spawnArgs.MatchPrefix("snd_")) {
		spawnArgs.Delete(kv->GetKey().Text());
	}

	hideTime = 300;
	hideDistance = -15.0f;
	// Dated back by a full hideTime, so the hide movement counts as finished: at time 5000 the
	// start is 4700, and the 300 ms have already passed.
	hideStartTime = gameLocal.time - hideTime;
	hideStart = hideEnd = hideOffset = 0.0f;
	lowered = cinematicDisabled = false;

	muzzleSmoke = strikeSmoke = nullptr;
	muzzleSmokeStartTime = strikeSmokeStartTime = 0;
	continuousSmoke = false;
	strikePos.Zero();
	strikeAxis = axMat3::identity;
	nextStrikeFx = 0;

	icon = "";
	playerViewAxis = viewWeaponAxis = muzzleAxis = axMat3::identity;
	playerViewOrigin.Zero();
	viewWeaponOrigin.Zero();
	muzzleOrigin.Zero();
	pushVelocity.Zero();

	status = WP_HOLSTERED;
	state = "";
	pendingState = "";
	blendFrames = animDoneTime = 0;

	projectileDict.Clear();
	brassDict.Clear();
	meleeDef = nullptr;
	meleeDefName = "";
	meleeDistance = 0.0f;

	muzzleKickAngles.Zero();
	muzzleKickOffset.Zero();
	flashTime = 250;
	// Holds only while no definition is loaded; GetWeaponDef falls back to 70 when the definition
	// has no zoomFov.
	zoomFov = 90;
	nozzleGlowRadius = 10.0f;
	// -1 means the model has no such joint, and the light and effect code tests for it before
	// asking for a joint's position.
	barrelJointView = flashJointView = ejectJointView = guiLightJointView = ventLightJointView = -1;
	flashJointWorld = barrelJointWorld = ejectJointWorld = -1;
	nozzleFxFade = 1500;
	ammoType = ammoRequired = clipSize = ammoClip = lowAmmo = 0;
	powerAmmo = false;
	kickEndTime = muzzleKickTime = muzzleKickMaxTime = 0;
	nozzleFx = false;
	lastAttack = 0;
	nozzleGlowShader = nullptr;
	nozzleGlowColor.Zero();
	weaponAngleOffsetAverages = 0;
	weaponAngleOffsetScale = weaponAngleOffsetMax = weaponOffsetTime = weaponOffsetScale = 0.0f;

	// Resetting splatted lets BloodSplat mark the view model once more.
	lightOn = silentFire = splatted = false;
	allowDrop = true;

	// The animations are cleared while the model definition they belong to is still there;
	// FreeModelDef then lets it go.
	animator.ClearAllAnims(gameLocal.time, 0);
	FreeModelDef();

	sndHum = nullptr;
	scriptLinked = false;
	heldProjectile = nullptr;
	firing = false;
}

// Fills the projectile, melee and brass data from the given keys, emptying each first so that a
// missing or bad key leaves nothing of the previous set. With warn false, bad names pass silently.
// With warn true, weaponDef must already be set, since the messages name it.
void axWeapon::LoadAttackDicts(const axDict &args, bool warn) {
	projectileDict.Clear();
	const char *projectileName = args.GetString("def_projectile");
	if (projectileName[0]) {
		const axDeclEntityDef *projectileDef = gameLocal.FindEntityDef(projectileName, false);
		if (!projectileDef) {
			if (warn) {
				gameLocal.Warning("Unknown projectile '%s' in weapon '%s'", projectileName, weaponDef->GetName());
			}
		} else {
			const char *spawnclass = projectileDef->dict.GetString("spawnclass");
			const axTypeInfo *cls = axClass::FindType(spawnclass);
			// Only a definition whose class is axProjectile or derived from it is taken. Anything
			// else leaves projectileDict empty, so nothing of the wrong class gets launched from
			// it.
			if (cls && cls->IsType(axProjectile::Type)) {
				projectileDict = projectileDef->dict;
			} else if (warn) {
				gameLocal.Warning("Invalid spawnclass '%s' on projectile '%s' (used by weapon '%s')", spawnclass,
					projectileName, weaponDef->GetName());
			}
		}
	}

	meleeDef = nullptr;
	meleeDefName = args.GetString("def_melee");
	if (meleeDefName.Length()) {
		meleeDef = gameLocal.FindEntityDef(meleeDefName.Text(), false);
		// An unknown melee definition is an error, while an unknown projectile or brass only
		// warns.
		if (!meleeDef && warn) {
			gameLocal.Error("Unknown melee '%s'", meleeDefName.Text());
		}
	}

	brassDict.Clear();
	const char *brassName = args.GetString("def_ejectBrass");
	if (brassName[0]) {
		const axDeclEntityDef *brassDef = gameLocal.FindEntityDef(brassName, false);
		if (brassDef) {
			brassDict = brassDef->dict;
		} else if (warn) {
			gameLocal.Warning("Unknown brass '%s'", brassName);
		}
	}
}

// Loads a weapon by name, with the rounds its clip should hold. Clear runs first even for a null
// or empty name, so such a call simply empties the weapon. The steps after it depend on order:
// models before joints, ammunition type before the clip count, script type before the script's
// construction.
void axWeapon::GetWeaponDef(const char *objectname, int ammoinclip) {
	Clear();
	if (!objectname || !objectname[0]) {
		return;
	}
	weaponDef = gameLocal.FindEntityDef(objectname);
	const axDict &args = weaponDef->dict;

	ammoType = GetAmmoNumForName(args.GetString("ammoType"));
	ammoRequired = args.GetInt("ammoRequired");
	clipSize = args.GetInt("clipSize");
	lowAmmo = args.GetInt("lowAmmo");
	icon = args.GetString("icon");
	silentFire = args.GetInt("silent_fire") != 0;
	powerAmmo = args.GetInt("powerAmmo") != 0;
	// Given in seconds and kept in milliseconds: a hide_time of 0.3 becomes 300.
	muzzleKickTime = SecondsToMs(args, "muzzle_kick_time", "0");
	muzzleKickMaxTime = SecondsToMs(args, "muzzle_kick_maxtime", "0");
	muzzleKickAngles = args.GetAngles("muzzle_kick_angles", "0 0 0");
	muzzleKickOffset = args.GetVector("muzzle_kick_offset", "0 0 0");
	hideTime = SecondsToMs(args, "hide_time", "0.3");
	hideDistance = args.GetFloat("hide_distance", "-15");

	const char *smokeName = args.GetString("smoke_muzzle");
	if (smokeName[0]) {
		muzzleSmoke = static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, smokeName));
	}
	continuousSmoke = args.GetBool("continuousSmoke");
	// Zero means no smoke is running. Continuous smoke starts with the load, the other kind waits
	// for a start time to be set.
	muzzleSmokeStartTime = continuousSmoke ? gameLocal.time : 0;
	smokeName = args.GetString("smoke_strike");
	if (smokeName[0]) {
		strikeSmoke = static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, smokeName));
	}

	const char *guiLightShader = args.GetString("mtr_guiLightShader");
	if (guiLightShader[0]) {
		guiLight.shader = declManager->FindMaterial(guiLightShader, false);
		// The radius doubles as the switch: UpdateFrameEffects adds the GUI light only while it is
		// not zero.
		guiLight.lightRadius = axVec3(3.0f, 3.0f, 3.0f);
		guiLight.pointLight = true;
	}

	SetModel(args.GetString("model_view"));
	InitWorldModel(weaponDef);

	for (const axKeyValue *kv = args.MatchPrefix("snd_"); kv; kv = args.MatchPrefix("snd_", kv)) {
		spawnArgs.Set(kv->GetKey().Text(), kv->GetValue().Text());
	}

	// Joint handles belong to the model set by SetModel above, so looking them up earlier would
	// search the wrong model or none.
	barrelJointView = animator.GetJointHandle("barrel");
	flashJointView = animator.GetJointHandle("flash");
	ejectJointView = animator.GetJointHandle("eject");
	guiLightJointView = animator.GetJointHandle("guiLight");
	ventLightJointView = animator.GetJointHandle("ventLight");

	LoadAttackDicts(args, true);
	InitFlashLights(args);

	nozzleFx = args.GetBool("nozzleFx");
	nozzleFxFade = args.GetInt("nozzleFxFade", "1500");
	nozzleGlowColor = args.GetVector("nozzleGlowColor", "1 1 1");
	nozzleGlowRadius = args.GetFloat("nozzleGlowRadius", "10");
	const char *glowShader = args.GetString("mtr_nozzleGlowShader");
	nozzleGlowShader = glowShader[0] ? declManager->FindMaterial(glowShader, false) : nullptr;
	meleeDistance = args.GetFloat("melee_distance");
	brassDelay = args.GetInt("ejectBrassDelay");

	// Settled before the clip is filled below, which asks how much ammunition is available.
	if (ammoType < 0 || ammoType >= AMMO_NUMTYPES) {
		gameLocal.Warning("Unknown ammotype in object '%s'", objectname);
		// Counted as no ammunition so it never indexes past the inventory's counts.
		ammoType = 0;
	}

	ammoClip = ammoinclip;
	// A count below zero or above the clip size asks for a full clip, limited by what the owner
	// has. With a clip size of 12, a count of -1 and 5 rounds available, the clip gets 5.
	if (ammoClip < 0 || ammoClip > clipSize) {
		ammoClip = clipSize;
		const int available = AmmoAvailable();
		if (available < ammoClip) {
			ammoClip = available;
		}
	}

	renderEntity.gui[0] = nullptr;
	const char *guiName = args.GetString("gui");
	if (guiName[0]) {
		renderEntity.gui[0] = uiManager->FindGui(guiName, true, false, true);
	}
	zoomFov = args.GetInt("zoomFov", "70");
	berserk = args.GetInt("berserk", "2");
	weaponAngleOffsetAverages = args.GetInt("weaponAngleOffsetAverages", "10");
	weaponAngleOffsetScale = args.GetFloat("weaponAngleOffsetScale", "0.25");
	weaponAngleOffsetMax = args.GetFloat("weaponAngleOffsetMax", "10");
	weaponOffsetTime = args.GetFloat("weaponOffsetTime", "400");
	weaponOffsetScale = args.GetFloat("weaponOffsetScale", "0.005");

	const char *objectType = args.GetString("weapon_scriptobject");
	if (!objectType[0]) {
		gameLocal.Error("No 'weapon_scriptobject' set on '%s'.", objectname);
	}
	if (!scriptObject.SetType(objectType)) {
		gameLocal.Error("Script object '%s' not found on weapon '%s'.", objectType, objectname);
	}
	LinkFlags();

	// Replaces the spawn args as a whole. The next Clear removes just the sound keys, and the rest
	// stays until another definition is loaded.
	spawnArgs = args;

	const char *humName = args.GetString("snd_hum");
	if (humName[0]) {
		sndHum = declManager->FindSound(humName);
		StartHum();
	}

	// Set before the script's constructor runs and tested again after it, because a Clear during
	// construction turns it off; the skin is then left alone.
	scriptLinked = true;
	ConstructScriptObject();
	if (scriptLinked) {
		UpdateSkin();
	}
}

// Looks up the weapon's brass and GUI ahead of use and drops the results; the lookups themselves
// are the point. An unknown weapon or brass is passed over without a message.
void axWeapon::CacheWeapon(const char *weaponName) {
	const axDeclEntityDef *def = gameLocal.FindEntityDef(weaponName, false);
	if (!def) {
		return;
	}
	const char *brassName = def->dict.GetString("def_ejectBrass");
	if (brassName[0]) {
		if (const axDeclEntityDef *brassDef = gameLocal.FindEntityDef(brassName, false)) {
			const char *clipModel = brassDef->dict.GetString("clipmodel");
			// The collision shape comes from the clipmodel key, or from the visible model if that
			// key is empty.
			if (!clipModel[0]) {
				clipModel = brassDef->dict.GetString("model");
			}
			// A casing with no model is drawn by its particles alone.
			axTraceModel trm;
			if (clipModel[0]) {
				collisionModelManager->TrmFromModel(clipModel, trm);
			}
		}
	}
	const char *guiName = def->dict.GetString("gui");
	if (guiName[0]) {
		uiManager->FindGui(guiName, true, false, true);
	}
}

// Attaches the model others see to the owner's joint. Without a world model it returns early, and
// the world joints stay at the -1 that Clear gave them. A definition needs both model_world and
// joint_attach; with either missing, the entity stays but is emptied and hidden.
void axWeapon::InitWorldModel(const axDeclEntityDef *def) {
	axAnimatedEntity *model = GetWorldModel();
	if (!model) {
		return;
	}
	const char *modelName = def->dict.GetString("model_world");
	const char *attach = def->dict.GetString("joint_attach");
	model->renderEntity.overrideSkin = nullptr;
	if (modelName[0] && attach[0]) {
		model->Show();
		model->SetModel(modelName);
		if (const axDeclModelDef *modelDef = model->GetAnimator()->ModelDef()) {
			model->renderEntity.overrideSkin = modelDef->Skin();
		}
		// With no contents and no clip model, the carried weapon can't block movement or stop
		// traces.
		model->GetPhysics()->SetContents(0);
		model->GetPhysics()->SetClipModel(nullptr, 0, true, 1.0f);
		model->BindToJoint(owner, attach, true);
		// Set after the bind, so that zero and identity mean no offset from the joint.
		model->GetPhysics()->SetOrigin(axVec3(0.0f, 0.0f, 0.0f));
		model->GetPhysics()->SetAxis(axMat3::identity);
		// Zero stands for no view, hence the added one: entity 0 gets view 1. The owner doesn't
		// see this model, having the view model instead.
		const int ownerView = owner ? owner->entityNumber + 1 : 0;
		model->renderEntity.suppressSurfaceInView = ownerView;
		model->renderEntity.suppressShadowInView = ownerView;
		// Matches the light number InitFlashLights gives the view flash. For owner 2 both are 102,
		// so this model throws no shadow from that flash.
		model->renderEntity.suppressShadowForLight = owner ? owner->entityNumber + 100 : 0;
	} else {
		model->SetModel("");
		model->Hide();
	}
	flashJointWorld = model->GetAnimator()->GetJointHandle("flash");
	// The world model's barrel joint is called "muzzle", while the view model's is "barrel".
	barrelJointWorld = model->GetAnimator()->GetJointHandle("muzzle");
	ejectJointWorld = model->GetAnimator()->GetJointHandle("eject");
}

// Changes the view model and leaves it hidden; PlayAnimOn shows it when an animation starts.
// Decals go first, while the handle still stands for the old model they lie on.
void axWeapon::SetModel(const char *modelname) {
	if (modelDefHandle >= 0) {
		gameLocal.gameRenderWorld->RemoveDecals(modelDefHandle);
	}
	renderEntity.hModel = animator.SetModel(modelname);
	if (renderEntity.hModel) {
		renderEntity.overrideSkin = animator.ModelDef()->Skin();
		// The joints pointer is filled in by the animator, so it and the count must be replaced
		// with every model change and cleared when there is none.
		renderEntity.numJoints = animator.GetJoints(&renderEntity.joints);
	} else {
		renderEntity.overrideSkin = nullptr;
		renderEntity.callback = nullptr;
		renderEntity.numJoints = 0;
		renderEntity.joints = nullptr;
	}
	Hide();
}
