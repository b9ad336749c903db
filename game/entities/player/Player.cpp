// The player's construction, spawn, the reset of every (re)spawn, the weapon
// entity, spawning at a point and suicide.
#include "game/entities/player/Player.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclPDA.h"
#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/entity/EntityFx.h"
#include "game/entities/weapon/Weapon.h"
#include "game/entities/af/AFEntity.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "framework/services/UserInterface.h"
#include "lib/math/Math.h"
#include "lib/text/LangDict.h"

const char *const axPlayer::scriptConditionNames[NUM_SCRIPT_CONDITIONS] = {"AI_FORWARD", "AI_BACKWARD",
	"AI_STRAFE_LEFT", "AI_STRAFE_RIGHT", "AI_ATTACK_HELD", "AI_WEAPON_FIRED", "AI_JUMP", "AI_DEAD", "AI_CROUCH",
	"AI_ONGROUND", "AI_ONLADDER", "AI_HARDLANDING", "AI_SOFTLANDING", "AI_RUN", "AI_PAIN", "AI_RELOAD", "AI_TELEPORT",
	"AI_TURN_LEFT", "AI_TURN_RIGHT"};

float axPlayerTransition::Value(float time) const {
	if (time <= startTime) {
		return startValue;
	}
	if (time >= startTime + duration) {
		return endValue;
	}
	return startValue + (endValue - startValue) * (time - startTime) / duration;
}

axPlayer::axPlayer()
	: spawnViewAngles(0.0f, 0.0f, 0.0f), viewAngles(0.0f, 0.0f, 0.0f), commandAngles(0.0f, 0.0f, 0.0f),
	  firstPersonOrigin(0.0f, 0.0f, 0.0f), firstPersonAxis(axMat3::identity), bobAngles(0.0f, 0.0f, 0.0f),
	  bobOffset(0.0f, 0.0f, 0.0f), lastDamageDir(0.0f, 0.0f, 0.0f) {
	std::memset(static_cast<void *>(&userCommand), 0, sizeof(userCommand));
	for (axAngles &angles : viewAngleLog) {
		angles.Zero();
	}
	for (auto &entry : accelLog) {
		entry.time = 0;
		entry.dir.Zero();
	}
	playerView.SetOwner(this);
	flags.networkSync = true;
}

axPlayer::~axPlayer() {
	if (axEntity *held = weapon.GetEntity()) {
		delete held;
	}
	if (GetPhysics() == &physicsObject) {
		SetPhysics(nullptr);
	}
}

axWeapon *axPlayer::GetWeapon() const {
	axEntity *held = weapon.GetEntity();
	return held && held->IsType(axWeapon::Type) ? static_cast<axWeapon *>(held) : nullptr;
}

void axPlayer::SetCondition(int which, bool value) {
	if (conditions[which]) {
		*conditions[which] = value ? 1 : 0;
	}
}

bool axPlayer::Condition(int which) const {
	return conditions[which] && *conditions[which] != 0;
}

void axPlayer::BindScriptConditions() {
	// A player without a script object keeps its conditions itself.
	if (!scriptObject.HasObject()) {
		for (int i = 0; i < NUM_SCRIPT_CONDITIONS; i++) {
			conditions[i] = &ownConditions[i];
		}
		return;
	}
	for (int i = 0; i < NUM_SCRIPT_CONDITIONS; i++) {
		uint8_t *field = scriptObject.GetVariable(scriptConditionNames[i], ev_boolean);
		if (!field) {
			gameLocal.Error("Missing '%s' field in script object '%s'", scriptConditionNames[i],
				scriptObject.GetTypeName());
		}
		conditions[i] = reinterpret_cast<int32_t *>(field);
	}
}

void axPlayer::Spawn() {
	if (entityNumber >= MAX_CLIENTS) {
		gameLocal.Error("entityNum > MAX_CLIENTS for player.  Player may only be spawned with a client.");
	}
	s_music_vol.SetModified();
	cinematic = true;
	if (gameLocal.isMultiplayer) {
		spectating = true;
	}
	physicsObject.SetSelf(this);
	BuildBodyClipModel();
	physicsObject.SetMass(spawnArgs.GetFloat("mass", "100"));
	physicsObject.SetContents(CONTENTS_BODY);
	physicsObject.SetClipMask(CONTENTS_SOLID | CONTENTS_PLAYERCLIP | CONTENTS_BODY);
	SetPhysics(&physicsObject);
	SetupAASLocations();
	// The skin the level gave the body is the player's own.
	playerSkin = renderEntity.overrideSkin;
	SetupGuis();
	lastHitTime = 0;
	// Loaded with the level, so the first armour hit does not wait for it.
	declManager->FindSound("player_sounds_hitArmor");
	BindScriptConditions();
	// The body stands where the physics puts it, whatever the animation's origin does.
	animator.SetRemoveOriginOffset(true);
	// A player's user info comes before the player: a client holds it before
	// the player reaches it in a snapshot, and a server's client sent it
	// before it began; nothing would apply it later. On the server it decides
	// from the first frame whether the player comes in to play or to watch.
	if (gameLocal.isMultiplayer || entityNumber == gameLocal.localClientNum) {
		ApplyUserInfo(false);
	}
	// Shots and claws find the player through the combat model, as they
	// find the monsters.
	SetCombatModel();
	playerView.SetOwner(this);
	renderEntity.suppressSurfaceInView = entityNumber + 1;
	renderEntity.noSelfShadow = true;
	if (axAFAttachment *headEnt = GetHead()) {
		headEnt->GetRenderEntity()->suppressSurfaceInView = entityNumber + 1;
		headEnt->GetRenderEntity()->noSelfShadow = true;
	}
	if (gameLocal.isClient) {
		// The server places the player: a client takes where it stands, and
		// its weapon, from the snapshots, and chooses no spot of its own.
		ResetState();
		Hide();
	} else {
		SetupWeaponEntity();
		SpawnFromSpawnSpot();
		// A network player starts as a spectator; the rules bring it in.
		if (gameLocal.isMultiplayer) {
			respawnForced = true;
		}
	}
	// A level loaded for development may start its own test set-up.
	if (!gameLocal.isMultiplayer && gameLocal.serverInfo.FindKey("devmap")) {
		if (const axEntity *devmap = gameLocal.FindEntity("devmap")) {
			devmap->ActivateTargets(this);
		}
	}
	if (hud) {
		if (SpiritOrbCharged()) {
			hud->HandleNamedEvent("spiritOrbReady");
		}
		hud->HandleNamedEvent("itemPickup");
	}
	// E-mails carried from the last level live on the PDA's declaration, which each level reads afresh.
	if (const axDeclPDA *pda = GetPda()) {
		for (const axStr &email : inventory.emails) {
			pda->AppendEmail(email.Text(), true);
		}
		pda->ReplaceSecurity(axLib::common->GetLanguageDict()->GetString("#str_00066"));
	}
	weaponHidden = gameLocal.world && gameLocal.world->spawnArgs.GetBool("no_Weapons");
	if (weaponHidden) {
		if (axWeapon *held = GetWeapon()) {
			held->LowerWeapon();
		}
		idealWeapon = 0;
	}
	if (hud) {
		RefreshWeaponHud(true);
		hud->StateChanged(gameLocal.time);
	}
	tipUp = objectiveUp = false;
	if (inventory.levelTriggers.Num()) {
		PostEventMS(&EV_Player_LevelTrigger, 0);
	}
	inventory.selPDA = 0;
	inventory.pdaOpened = false;
	if (!gameLocal.isMultiplayer) {
		if (g_skill.GetInteger() < 2) {
			if (health < 25) {
				health = 25;
			}
			if (g_useDynamicProtection.GetBool()) {
				g_damageScale.SetFloat(1.0f);
			}
		} else {
			g_damageScale.SetFloat(1.0f);
			g_armorProtection.SetFloat(0.2f);
			if (g_skill.GetInteger() == 3) {
				healthTake = true;
				nextHealthTakeTime = gameLocal.time + g_healthTakeTime.GetInteger() * 1000;
			}
		}
	}
}

void axPlayer::ResetState() {
	noclip = godmode = false;
	weaponEnabled = true;
	previousButtons = previousCommandFlags = 0;
	weaponChoiceTime = 0;
	currentWeapon = idealWeapon = previousWeapon = -1;
	spiritOrbSlot = pdaSlot = fistsSlot = -1;
	for (int slot = 15; slot >= 0; slot--) {
		const char *weaponName = spawnArgs.GetString(axStr::FormatRotating("def_weapon%d", slot));
		if (!std::strcmp(weaponName, "weapon_spiritorb")) {
			spiritOrbSlot = slot;
		} else if (!std::strcmp(weaponName, "weapon_pda")) {
			pdaSlot = slot;
		} else if (!std::strcmp(weaponName, "weapon_fists")) {
			fistsSlot = slot;
		}
	}
	showGun = GetUserInfo()->GetBool("ui_showGun", "0");
	lastArmorPulseTime = -10000;
	heartRateTransition.Reset();
	zoomTransition.Reset();
	centerViewTransition.Reset();
	runFraction = influenceFov = influenceRadius = 0.0f;
	lastDamageTime = heartAdjustTime = lastBeatTime = bobPhase = landDeflection = landDeflectionTime = 0;
	fxFovActive = false;
	influenceLevel = 0;
	influenceEntity = nullptr;
	influenceMaterial = nullptr;
	influenceSkin = nullptr;
	accelLogCount = 0;
	ClearFocus();
	focusTime = 0;
	playerView.ResetEffects();
	flags.takedamage = true;
	ClearPain();
	RestorePersistentInfo();
	// A health pool left from the last life heals no one.
	stamina = healthReserve = 0.0f;
	nextHealthTakeTime = nextReservePulseTime = 0;
	healthPulse = healthTake = false;
	SetupWeaponEntity();
	currentWeapon = previousWeapon = -1;
	heartRate = 70;
	AdjustHeartRate(70, 0.0f, 0.0f, true);
	legsForward = true;
	idealLegsYaw = legsYaw = oldViewYaw = 0.0f;
	if (!gameLocal.isMultiplayer || !gameLocal.isClient) {
		// Through the settings' own path, so a setting's protections hold.
		for (const axKeyValue *kv = spawnArgs.MatchPrefix("pm_"); kv; kv = spawnArgs.MatchPrefix("pm_", kv)) {
			cvarSystem->SetCVarString(kv->GetKey().Text(), kv->GetValue().Text());
		}
	}
	if (gameLocal.world && gameLocal.world->spawnArgs.GetBool("no_stamina")) {
		pm_stamina.SetFloat(0.0f);
	}
	stamina = pm_stamina.GetFloat();
	inVacuum = false;
	gibsDirection.Zero();
	gibDeath = gibsLaunched = false;
	airLeft = pm_air.GetInteger();
	physicsObject.SetGravity(gameLocal.GetGravity());
	SetEyeHeight(pm_normalviewheight.GetFloat());
	stepSmoothTime = 0;
	stepSmoothHeight = 0.0f;
	bobAngles.Zero();
	bobOffset.Zero();
	if (spawnArgs.GetString("model")[0]) {
		SetModel(spawnArgs.GetString("model"));
	}
	if (cursorGui) {
		cursorGui->SetStateInt("talkcursor", 0);
		cursorGui->SetStateString("combatcursor", "1");
		cursorGui->SetStateString("itemcursor", "0");
		cursorGui->SetStateString("guicursor", "0");
	}
	// The skin the user info chose, or in single player the one the spawn point gives.
	if ((gameLocal.isMultiplayer || g_testDeath.GetBool()) && playerSkin) {
		SetSkin(playerSkin);
		renderEntity.shaderParms[6] = 0.0f;
	} else if (const axKeyValue *spawnSkin = spawnArgs.FindKey("spawn_skin")) {
		playerSkin = declManager->FindSkin(spawnSkin->GetValue().Text());
		SetSkin(playerSkin);
		renderEntity.shaderParms[6] = 0.0f;
	}
	// Joints are looked up only on a body with a skeleton.
	if (animator.ModelHandle()) {
		const char *const boneKeys[3] = {"bone_hips", "bone_chest", "bone_head"};
		int *const joints[3] = {&hipsJoint, &chestJoint, &headJoint};
		for (int i = 0; i < 3; i++) {
			const char *jointName = spawnArgs.GetString(boneKeys[i]);
			*joints[i] = animator.GetJointHandle(jointName);
			if (*joints[i] == -1) {
				gameLocal.Error("Joint '%s' not found for '%s' on '%s'", jointName, boneKeys[i], name.Text());
			}
		}
	}
	for (int i = 0; i < NUM_SCRIPT_CONDITIONS; i++) {
		SetCondition(i, i == AI_ONGROUND);
	}
	// A body without a script object has no states to run.
	if (scriptObject.HasObject()) {
		ConstructScriptObject();
		UpdateScript();
	}
	// The ready state the rules forced stands across the respawns they make.
	scoreboardForced = false;
	privateCamera = nullptr;
	nextSpectateChange = 0;
	weaponHidden = false;
	tipUp = objectiveUp = false;
	teleportEntity = nullptr;
	isLeader = false;
	telefragKiller = -1;
	if (!spectating) {
		Show();
	}
	lastSnapshotSequence = 0;
	aimChangeTime = aimFadeTime = 0;
	aimHighlight = false;
	aimClient = lastAimClient = -1;
	if (hud) {
		hud->HandleNamedEvent("aim_clear");
	}
	cvarSystem->SetCVarBool("ui_chat", false);
	inventory.secretsFound = inventory.monstersKilled = inventory.itemsPickedUp = 0;
}

void axPlayer::RemoveWeapon(const char *weaponName) {
	if (weaponName && weaponName[0]) {
		inventory.Drop(spawnArgs, weaponName, -1);
	}
}

void axPlayer::SetupWeaponEntity() {
	if (axWeapon *held = GetWeapon()) {
		held->Clear();
		currentWeapon = -1;
	} else if (!gameLocal.isClient) {
		axEntity *ent = gameLocal.SpawnEntityType(axWeapon::Type, nullptr);
		weapon = ent;
		if (ent) {
			static_cast<axWeapon *>(ent)->SetOwner(this);
		}
		currentWeapon = -1;
	}
	for (int slot = 0; slot < 16; slot++) {
		const char *weaponName = spawnArgs.GetString(axStr::FormatRotating("def_weapon%d", slot));
		if (weaponName[0]) {
			axWeapon::CacheWeapon(weaponName);
		}
	}
}

void axPlayer::SpawnFromSpawnSpot() {
	axVec3 origin;
	axAngles angles;
	PickInitialSpawnPoint(origin, angles);
	SpawnToPoint(origin, angles);
}

void axPlayer::PrepareForRestart() {
	ClearPowerUps();
	Spectate(true);
	respawnForced = true;
	ShutdownThreads();
	FreeSoundEmitter(false);
}

void axPlayer::SetupScriptObject() {
	axActor::SetupScriptObject();
	RestartAtSpawnPoint();
}

void axPlayer::RestartAtSpawnPoint() {
	if (gameLocal.isClient) {
		ResetState();
	} else {
		SpawnFromSpawnSpot();
	}
	useFirstSpawnPoints = true;
	SetupSkin(true);
}

void axPlayer::SpawnToPoint(const axVec3 &origin, const axAngles &angles) {
	respawning = true;
	ResetState();
	flags.noknockback = false;
	StopRagdoll();
	SetPhysics(&physicsObject);
	physicsObject.SetClipModelAxis();
	// A spectator placed (a new player, one through a restart) is clip-less
	// as one made by Spectate: nothing meets it, neither a shot nor a walk.
	if (spectating) {
		physicsObject.DisableClip();
	} else {
		physicsObject.EnableClip();
	}
	physicsObject.SetLinearVelocity(axVec3(0.0f, 0.0f, 0.0f));
	if (spectating) {
		SetOrigin(origin + axVec3(0.0f, 0.0f, pm_normalheight.GetFloat() + 25.0f));
	} else {
		SetOrigin(origin);
	}
	viewAngles.Zero();
	SetDeltaViewAngles(axAngles(0.0f, 0.0f, 0.0f));
	SetViewAngles(angles);
	spawnViewAngles = angles;
	spawnAnglesApplied = false;
	legsForward = true;
	legsYaw = idealLegsYaw = 0.0f;
	oldViewYaw = viewAngles.yaw;
	if (spectating) {
		Hide();
	} else {
		Show();
	}
	// Two spawns within a second show one effect.
	if (gameLocal.isMultiplayer && !spectating && gameLocal.time - lastSpawnFxTime > 1000) {
		axEntityFx::StartFx(spawnArgs.GetString("fx_spawn"), &origin, nullptr, this, false);
		lastSpawnFxTime = gameLocal.time;
	}
	SetCondition(AI_TELEPORT, gameLocal.isMultiplayer);
	if (!spectating) {
		physicsObject.SetClipMask(CONTENTS_SOLID | CONTENTS_PLAYERCLIP | CONTENTS_BODY);
		gameLocal.KillBox(this);
	}
	physicsObject.SetKnockBack(100);
	minRespawnTime = maxRespawnTime = gameLocal.time;
	if (!spectating) {
		respawnForced = false;
	}
	privateCamera = nullptr;
	BecomeActive(THINK_RUN);
	Think();
	respawning = false;
	lastManOut = false;
	lastManReplay = false;
	isTelefragged = false;
}

void axPlayer::Kill(bool delayRespawn, bool noDamage) {
	if (spectating) {
		PlaceFreeSpectator(false);
		return;
	}
	if (health <= 0) {
		return;
	}
	godmode = false;
	if (noDamage) {
		Spectate(true);
		SetSpectateOrigin();
		respawnForced = true;
		return;
	}
	Damage(this, this, axVec3(0.0f, 0.0f, 0.0f), "damage_suicide", 1.0f, -1);
	if (delayRespawn) {
		respawnForced = false;
		// A definition may carry any number: the window saturates.
		const int delay = axMath::TruncateToInt(spawnArgs.GetFloat("respawn_delay", "0"));
		minRespawnTime = ClampToInt(static_cast<int64_t>(gameLocal.time) + static_cast<int64_t>(delay) * 1000);
		maxRespawnTime = ClampToInt(static_cast<int64_t>(minRespawnTime) + 10000);
	}
}

void axPlayer::SetPrivateCameraView(axCamera *camera) {
	privateCamera = camera;
	if (camera) {
		SetCondition(AI_ATTACK_HELD, false);
		SetCondition(AI_WEAPON_FIRED, false);
		SetCondition(AI_RELOAD, false);
		Hide();
	} else if (!spectating) {
		Show();
	}
}
