// axPlayer, the actor a client controls: movement, weapons, inventory,
// HUD, view, death and respawn, and the network state it predicts.
#ifndef VORN3_GAME_ENTITIES_PLAYER_PLAYER_H
#define VORN3_GAME_ENTITIES_PLAYER_PLAYER_H

#include <cstdint>

#include "framework/UsercmdGen.h"
#include "framework/decl/DeclManager.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/DragTool.h"
#include "game/entities/player/Inventory.h"
#include "game/entities/player/PlayerIcon.h"
#include "game/entities/player/PlayerView.h"
#include "game/physics/Physics_Player.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

// The player's script events.
extern const axEventDef EV_Player_SelectWeapon;
extern const axEventDef EV_Player_EnableWeapon;
extern const axEventDef EV_Player_DisableWeapon;
extern const axEventDef EV_Player_HideTip;
extern const axEventDef EV_Player_StopAudioLog;
extern const axEventDef EV_Player_OpenPDA;
extern const axEventDef EV_Player_LevelTrigger;
extern const axEventDef EV_Player_ExitTeleporter;
extern const axEventDef EV_SpectatorTouch;

class axAAS;
class axAI;
class axCamera;
class axItem;
class axUserInterface;
class axWeapon;
class axMaterial;
class axDeclSkin;
class axDeclPDA;
class axDeclVideo;
class axLexer;

// A 64-bit sum or product held to the int32 range.
inline int ClampToInt(int64_t value) {
	return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<int>(value));
}

// The sound channels the player uses.
const int SND_CHANNEL_BODY2 = 4;
const int SND_CHANNEL_BODY3 = 5;
const int SND_CHANNEL_ITEM = 7;
const int SND_CHANNEL_HEART = 8;
const int SND_CHANNEL_PDA = 9;

// A linear change of a float over time: before the start the start value,
// after the end the end value.
struct axPlayerTransition {
	float startTime = 0.0f;
	float duration = 0.0f;
	float startValue = 0.0f;
	float endValue = 0.0f;

	void Init(float time, float length, float from, float to) {
		startTime = time;
		duration = length;
		startValue = from;
		endValue = to;
	}
	void Reset() { Init(0.0f, 0.0f, 0.0f, 0.0f); }
	bool IsDone(float time) const { return time >= startTime + duration; }
	float Value(float time) const;
};

// The player entity: one for each client slot. Each frame it takes its
// client's user command, moves through the player physics, looks, bobs and
// lands, takes damage and dies, and builds the view the screen shows.
class axPlayer : public axActor {
	CLASS_PROTOTYPE(axPlayer);

public:
	static const int NUM_SCRIPT_CONDITIONS = 19;
	// The player's network events after the animated entity's. A client's
	// impulse shares its number with the server's wound of the entity.
	enum {
		EVENT_IMPULSE = axAnimatedEntity::EVENT_ADD_DAMAGE_EFFECT,
		EVENT_EXIT_TELEPORTER,
		EVENT_ABORT_TELEPORTER,
		EVENT_POWERUP,
		EVENT_SPECTATE,
		EVENT_MAXEVENTS
	};

	axPlayer();
	~axPlayer() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	// Spawn and reset (Player.cpp).
	void BindScriptConditions();
	void ResetState();
	void SetupWeaponEntity();
	void SpawnFromSpawnSpot();
	// After a map restart: the actor's set-up again, then a new spawn point.
	void SetupScriptObject() override;
	// Before a map restart spawns the level again: the player ends its
	// power-ups and its scripts and waits as a spectator to be put back.
	void PrepareForRestart();
	// The map restart's second half, once every player has its script back:
	// a player placed on another kills a whole one.
	void RestartAtSpawnPoint();
	void SpawnToPoint(const axVec3 &origin, const axAngles &angles);
	void Kill(bool delayRespawn, bool noDamage);
	// Identity in a network game (PlayerIdentity.cpp): the client's user
	// info read into the player, true when the server corrected it (outside
	// multiplayer only "ui_showGun" counts); the skin and team colour; the
	// team balance of team deathmatch; the first spawn point.
	axDict *GetUserInfo() const;
	bool ApplyUserInfo(bool canModify);
	void SetupSkin(bool rereadTeam);
	bool BalanceTeams();
	void PickInitialSpawnPoint(axVec3 &origin, axAngles &angles);
	// The lag and chat icon above the head (PlayerIcon.cpp); never over the
	// local client's own player.
	virtual void UpdatePlayerIcons();
	virtual void HidePlayerIcons();
	bool NeedsIcon() const;
	// The spectator camera (PlayerSpectate.cpp): following a player's eye
	// or flying free, the attack button cycling the followed player.
	void SpectatorThink();
	void PlaceFreeSpectator(bool force);
	void FollowNextPlayer();
	// The player whose eyes this one's view shows: the one it follows while
	// spectating, else itself.
	axPlayer *ViewedPlayer();
	// The inventory, health and weapon handed from level to level.
	void SavePersistentInfo();
	void RestorePersistentInfo();

	// The frame (PlayerFrame.cpp).
	void Think() override;
	void EvaluateControls();
	// On a network client the server is told first.
	void PerformImpulse(int impulse);
	// Leaves the vehicle the player is bound to, or enters the one in front
	// of his eye (PlayerVehicle.cpp).
	void UseVehicle();
	// Bound to a vehicle: he drives it, his eye at its eyes joint.
	bool InVehicle() const;
	// The driver and his weapon's world model seen again once out.
	void ShowOutsideVehicle();
	void Spectate(bool spectate);
	// The multiplayer rules' placement: a spectator, or at a spawn point.
	void ServerSpectate(bool spectate);
	// A new spectator rises above where he stood, by his eye and a little more.
	void SetSpectateOrigin();

	// The network (PlayerNetwork.cpp): the public snapshot record, the
	// private block of the client's own player (the snapshot's player
	// state), the predicted frame, the events and the lag check.
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;
	void WritePrivateState(axBitMsgDelta &msg) const;
	void ReadPrivateState(const axBitMsgDelta &msg);
	void WritePlayerState(axBitMsgDelta &msg) const { WritePrivateState(msg); }
	void ReadPlayerState(const axBitMsgDelta &msg) { ReadPrivateState(msg); }
	void ClientPredictionThink() override;
	bool ServerReceiveEvent(int event, int time, const axBitMsg &msg) override;
	bool ClientReceiveEvent(int event, int time, const axBitMsg &msg) override;
	// The display of a player on a client follows its physics smoothly.
	bool GetPhysicsToVisualTransform(axVec3 &origin, axMat3 &axis) override;
	// While a camera's view is shown the player's sounds come from the camera.
	bool GetPhysicsToSoundTransform(axVec3 &origin, axMat3 &axis) override;
	virtual void CheckLagged();

	// Pickups and power-ups (PlayerPowerUps.cpp).
	bool GiveItem(axItem *item);
	void GiveItem(const char *className);
	bool GiveInventoryItem(const axDict *item);
	axDict *FindInventoryItem(const char *itemName) const;
	void RemoveInventoryItem(const char *itemName);
	void DeleteInventoryItem(axDict *item);
	bool GivePowerUp(int powerUp, int time);
	void ClearPowerUp(int powerUp);
	void ClearPowerUps();
	bool PowerUpActive(int powerUp) const;
	// The berserk factor of movement speed 0, projectile damage 1, melee damage 2 or melee distance 3.
	float PowerUpModifier(int kind);
	void GiveHealthPool(float amount);
	void UpdatePowerUps();

	// Weapon selection and switching (PlayerWeaponSelect.cpp).
	void RefreshWeaponHud(bool flash);
	bool Owns(int slot) const;
	void SelectWeapon(int slot, bool force);
	void CycleWeaponNext() { CycleWeapon(1); }
	void CycleWeaponPrev() { CycleWeapon(-1); }
	int SlotForWeapon(const char *className) const;
	void UpdateWeapon();
	void RequestReload();
	void FireWeapon();
	void StopFiring();
	void AddShotHits(int count) { shotsHit += count; }
	void DropWeapon(bool died);
	// Takes the weapon in the victim's hand with its ammunition (a stealing melee hit).
	void StealWeapon(axPlayer *victim);
	// Takes the weapon of that class from the inventory; nothing for an empty name.
	void RemoveWeapon(const char *weaponName);
	// Whether the first-person weapon is drawn.
	bool WeaponModelVisible() const { return showGun; }
	void CacheWeapons();
	axUserInterface *ActiveGui() const;
	void ClearFocus();

	// The HUD, the cross-hair and tips (PlayerHud.cpp).
	void SetupGuis();
	void DrawHud(axUserInterface *gui);
	void FillHudStatus(axUserInterface *gui);
	int StaminaPercent() const;
	void FillHudAmmo(axUserInterface *gui);
	void UpdateHudFrame();
	void RegisterHit(int time);
	void ShowTip(const char *title, const char *text, bool autoHide);
	void HideTip();
	void RaiseAudioLogIndicator();
	void LowerAudioLogIndicator();

	// The world GUI or character under the cross-hair, the location (PlayerFocus.cpp).
	void UpdateGuiFocus();
	void ForwardGuiMouse(axUserInterface *gui);
	void UpdateLocation();

	// Movement (PlayerMove.cpp).
	void AdjustSpeed();
	void AdjustBodyAngles();
	void Move();
	bool OnLadder() const override { return physicsObject.OnLadder(); }
	void GetAASLocation(const axAAS *aas, axVec3 &pos, int &areaNum) const override;
	// First the chest joint, then the head joint, moved to where the
	// monster last saw the player; a body without those joints answers as
	// any actor.
	void GetAIAimTargets(const axVec3 &lastSightPos, axVec3 &firstOut, axVec3 &secondOut) override;
	void SetupAASLocations();
	void UpdateAASLocations();

	// View angles and bob (PlayerViewAngles.cpp).
	void UpdateViewAngles();
	void SyncDeltaViewAngles(const axAngles &angles);
	void SetViewAngles(const axAngles &angles);
	void UpdateViewBob(const axVec3 &pushVelocity);

	// View geometry and field of view (PlayerViewPos.cpp).
	axVec3 GetEyePosition() const;
	void GetViewPos(axVec3 &origin, axMat3 &axis) const override;
	void ComputeFirstPersonView();
	void CameraJointView();
	void ComputeRenderView();
	void ThirdPersonView(float angle, float range, float height, bool clip);
	float BaseFov() const;
	float ComputeFov(bool honorZoom);
	void StartFovEffect(float duration);
	void BuildBodyClipModel();
	renderView_t *GetRenderView() override;
	// The camera whose view is shown instead of the player's: the private
	// one, else the game's cinematic one; none in noclip.
	axCamera *ViewCamera() const;
	void Teleport(const axVec3 &origin, const axAngles &angles, axEntity *destination) override;
	bool Collide(const axTraceResult &collision, const axVec3 &velocity) override;

	// Falling, air and heartbeat (PlayerBody.cpp).
	void CheckLanding(const axVec3 &oldOrigin, const axVec3 &oldVelocity);
	void UpdateAir();
	void UpdateHeartRate();
	void AdjustHeartRate(int target, float seconds, float delaySeconds, bool force);
	int BaseHeartRate() const;
	void UpdateMoveConditions();

	// Damage and death (PlayerDamage.cpp).
	void Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName,
		float damageScale, int location) override;
	void ComputeDamage(axEntity *inflictor, axEntity *attacker, const axDict &damageDef, float damageScale,
		int location, int &damage, int &armorSave);
	void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	void FaceKiller(axEntity *inflictor, axEntity *attacker);
	void UpdateDeathSkin(bool hitch);
	// The head wears the influence skin; the body's and the head's shadows
	// stay out of the player's own view (unless player shadows are shown, or
	// in multiplayer) and out of his own muzzle flash's light.
	void UpdateHeadAndShadows();
	// With g_showEnemies: the actors that have this player as their enemy,
	// printed and boxed for a frame.
	void ShowEnemies();
	// An impulse of the multiplayer rules (ready, team, spectate, votes),
	// acted on by the client that sent it or by the local client's own player.
	void PerformRulesImpulse(int impulse);
	// A monster's death: the kill counts, and a spirit orb owned takes its soul.
	void CountMonsterKill();
	// The spirit orb in flight, or none.
	void SetSpiritOrbMissile(axEntity *missile) { spiritOrbMissile = missile; }
	axEntity *GetSpiritOrbMissile() const { return spiritOrbMissile.GetEntity(); }
	// Whether the spirit orb's slot is owned and holds all the souls it takes.
	bool OwnsSpiritOrb() const;
	bool SpiritOrbCharged() const;
	void DamageFeedback(axEntity *victim, axEntity *inflictor, int &damage) override;
	bool GiveStat(const char *statname, const char *value);
	void SetInfluenceLevel(int level);
	void SetInfluenceView(const char *mtr, const char *skinname, float radius, axEntity *ent);
	void SetInfluenceFov(float fov) { influenceFov = fov; }
	int GetInfluenceLevel() const { return influenceLevel; }
	void StartFxOnJoint(const char *fxName, const char *jointName);

	// The entity that telefragged this player in its teleport: it dies of
	// it as it comes out.
	void SetTelefragKiller(int killer) { telefragKiller = killer; }
	bool IsTeleporting() const { return teleportEntity.GetEntity() != nullptr; }
	void SetPrivateCameraView(axCamera *camera);
	axCamera *GetPrivateCameraView() const { return privateCamera; }
	// The PDA and what it records (PlayerPda.cpp).
	const axDeclPDA *GetPda() const;
	const axDeclVideo *GetVideo(int index) const;
	void GivePDA(const char *pdaName, const axDict *item);
	void GiveEmail(const char *emailName);
	void GiveSecurity(const char *security);
	void TogglePDA();
	void UpdatePdaInfo(bool reselect);
	// Writes the rows of a list of the kind (video, audio or e-mail) and gives their count.
	int FillPdaList(axDeclType kind, const char *listName, const axDeclPDA *pda, axUserInterface *gui) const;

	// Objectives and videos (PlayerObjectives.cpp).
	void GiveObjective(const char *title, const char *text, const char *screenshot);
	void CompleteObjective(const char *title);
	void RefreshObjectiveList();
	void GiveVideo(const char *videoName, const axDict *item);

	// GUI commands, the end-level statistics and the level counters (PlayerGuiCommands.cpp).
	bool HandleSingleGuiCommand(axEntity *entityGui, axLexer *src) override;
	// The statistics screen of the level just finished; its "continue" loads the next map.
	void ShowStats(const axStr &nextMap, int levelNumber);
	void StatsProceed();
	void ShowObjective(const char *eventName);
	void HideObjective();
	// A trigger to fire when the level is entered; nothing without both names.
	void AddLevelTrigger(const char *levelName, const char *triggerName);
	void AddSecretFound(int secretNumber);
	void ResetLevelStatistics();
	void ToggleHudStatistics() { hudStatsShown = !hudStatsShown; }
	void EnterCinematic();
	void ExitCinematic();
	// The escape key: true when the player used it (a cinematic skipped, the PDA closed).
	bool HandleESC();
	bool SkipCinematic();
	float GetViewYaw() const { return viewAngles.yaw; }
	const axAngles &GetViewAngles() const { return viewAngles; }
	const axUsercmd &GetUserCmd() const { return userCommand; }
	axPhysics_Player *GetPlayerPhysics() { return &physicsObject; }
	float GetEyeHeight() const { return EyeHeight(); }
	axWeapon *GetWeapon() const;

	// What the weapon asks of its owner (PlayerWeapon.cpp).
	void ComputeWeaponViewPose(axVec3 &origin, axMat3 &axis) const;
	axAngles WeaponTurnOffset() const;
	axVec3 WeaponLagOffset() const;
	// The weapon script's "weaponRising" and "weaponLowering": the player's
	// script enters "RaiseWeapon" or "LowerWeapon" when it has them.
	void OnWeaponRising();
	void OnWeaponLowering();
	void OnWeaponFired(const axDict &weaponArgs);
	void AddShotsFired(int count) { shotsFired += count; }
	// The highest slot with ammunition that is marked best, else slot 0.
	void SelectBestWeapon();

	// The 19 script conditions in the order they are bound.
	enum {
		AI_FORWARD, AI_BACKWARD, AI_STRAFE_LEFT, AI_STRAFE_RIGHT, AI_ATTACK_HELD, AI_WEAPON_FIRED, AI_JUMP, AI_DEAD,
		AI_CROUCH, AI_ONGROUND, AI_ONLADDER, AI_HARDLANDING, AI_SOFTLANDING, AI_RUN, AI_PAIN, AI_RELOAD, AI_TELEPORT,
		AI_TURN_LEFT, AI_TURN_RIGHT
	};
	static const char *const scriptConditionNames[NUM_SCRIPT_CONDITIONS];
	// Writes are skipped and reads give false while the script object lacks the field.
	void SetCondition(int which, bool value);
	bool Condition(int which) const;

	axUsercmd userCommand;
	axPlayerView playerView;
	bool noclip = false;
	bool godmode = false;
	bool spawnAnglesApplied = false;
	axAngles spawnViewAngles;
	axAngles viewAngles;
	axAngles commandAngles;
	int latchedButtons = 0;
	// The latch as the last frame left it, before this frame's buttons let
	// go of it: GUI mode follows the button as it is, latched or not. Set
	// each frame before it is read, so not saved.
	int lastLatchedButtons = 0;
	int previousButtons = 0;
	int previousCommandFlags = 0;
	axInventory inventory;
	// The physics editing hand of g_dragEntity; not saved.
	axDragTool dragEntity;
	// Ammunition limits come from "backpack_max_%s" instead of "max_%s".
	bool extraAmmo = false;
	axEntityPtr<axEntity> weapon;
	int heartRate = 70;
	axPlayerTransition heartRateTransition;
	int heartAdjustTime = 0;
	int lastBeatTime = 0;
	int lastDamageTime = 0;
	int deathSkinClearTime = 0;
	bool deathSkinActive = false;
	// When a monster's lethal blow last missed at the easy skills.
	int lastSavingThrowTime = 0;
	int lastArmorPulseTime = -10000;
	float stamina = 0.0f;
	bool healthTake = false;
	int nextHealthTakeTime = 0;
	// Health still to come from the pool, a few points per pulse.
	float healthReserve = 0.0f;
	int nextReservePulseTime = 0;
	bool healthPulse = false;
	// The skin while a power-up is active, and the player's own.
	const axDeclSkin *powerUpSkin = nullptr;
	const axDeclSkin *playerSkin = nullptr;
	bool weaponEnabled = true;
	bool weaponHidden = false;
	bool respawnForced = false;
	bool spectating = false;
	bool scoreboardOpen = false;
	bool pdaOpen = false;
	bool statsScreenOpen = false;
	bool hudStatsShown = false;
	bool tipUp = false;
	int spiritOrbSlot = -1;
	axEntityPtr<axEntity> spiritOrbMissile;
	int pdaSlot = -1;
	int fistsSlot = -1;
	axEntityPtr<axEntity> teleportEntity;
	int telefragKiller = -1;
	int minRespawnTime = 0;
	int maxRespawnTime = 0;
	axVec3 firstPersonOrigin;
	axMat3 firstPersonAxis;
	int hipsJoint = -1;
	int chestJoint = -1;
	int headJoint = -1;
	axPhysics_Player physicsObject;
	axList<int> aasAreas;
	axList<axVec3> aasPositions;
	int bobFootSide = 0;
	float runFraction = 0.0f;
	float bobAmount = 0.0f;
	int bobPhase = 0;
	float bobSpeed = 0.0f;
	int stepSmoothTime = 0;
	float stepSmoothHeight = 0.0f;
	float idealLegsYaw = 0.0f;
	float legsYaw = 0.0f;
	bool legsForward = true;
	float oldViewYaw = 0.0f;
	axAngles bobAngles;
	axVec3 bobOffset;
	int landDeflection = 0;
	int landDeflectionTime = 0;
	int currentWeapon = -1;
	int idealWeapon = -1;
	int previousWeapon = -1;
	bool inVacuum = false;
	int airLeft = 0;
	int lastChokeTime = 0;
	axPlayerTransition zoomTransition;
	axPlayerTransition centerViewTransition;
	bool fxFovActive = false;
	float influenceFov = 0.0f;
	int influenceLevel = 0;
	axEntity *influenceEntity = nullptr;
	const axMaterial *influenceMaterial = nullptr;
	float influenceRadius = 0.0f;
	const axDeclSkin *influenceSkin = nullptr;
	axCamera *privateCamera = nullptr;
	axAngles viewAngleLog[64];
	struct {
		int time;
		axVec3 dir;
	} accelLog[16];
	int accelLogCount = 0;
	int lastDamageDef = 0;
	axVec3 lastDamageDir;
	int lastDamageLocation = 0;
	bool respawning = false;
	bool isTelefragged = false;

	// Weapon selection and the HUD.
	int weaponChoiceTime = 0;
	bool weaponDropped = false;
	bool weaponCatchUp = false;
	// The first-person weapon is drawn.
	bool showGun = true;
	axStr weaponAnimPrefix;
	bool objectiveUp = false;
	axUserInterface *hud = nullptr;
	axUserInterface *cursorGui = nullptr;
	axEntityPtr<axEntity> focusGuiEntity;
	axUserInterface *focusGui = nullptr;
	axEntityPtr<axAI> focusCharacter;
	axEntityPtr<axEntity> focusVehicle;
	int talkCursor = 0;
	int focusTime = 0;
	int guiMouseX = 0;
	int guiMouseY = 0;
	int aimClient = -1;
	int lastAimClient = -1;
	int aimChangeTime = 0;
	int aimFadeTime = 0;
	bool aimHighlight = false;
	int lastHitTime = 0;
	bool lastHitToggle = false;
	int lastHitSoundTime = 0;
	int shotsFired = 0;
	int shotsHit = 0;
	// The server has not heard from this player's client for too long.
	bool lagged = false;
	axPlayerIcon playerIcon;

	// Kept by the save record for the screens, the skins and the multiplayer
	// rules that read and set them.
	int reservedTime = 0;
	axUserInterface *pdaGui = nullptr;
	axUserInterface *statsGui = nullptr;
	int followedClient = 0;
	axVec3 teamColor = axVec3(0.0f, 0.0f, 0.0f);
	int teamColorIndex = 0;
	bool scoreboardForced = false;
	int spectateTeleportTime = 0;
	bool readyForced = false;
	bool spectateRequested = false;
	bool useFirstSpawnPoints = false;
	int lastTeam = -1;
	int tournamentRank = 0;
	int tournamentLine = 0;
	axStr skinName;
	bool gibDeath = false;
	bool gibsLaunched = false;
	axVec3 gibsDirection = axVec3(0.0f, 0.0f, 0.0f);
	axStr pdaAudio;
	axStr pdaVideo;
	axStr pdaVideoWave;
	// The network: the chat flag, the local player's own lag, and how a
	// client's display smooths players.
	bool chatting = false;
	bool isLagged = false;
	bool selfSmoothing = false;
	int smoothingFrame = 0;
	bool smoothingDone = false;
	axVec3 smoothedOrigin = axVec3(0.0f, 0.0f, 0.0f);
	axAngles smoothedAngles = axAngles(0.0f, 0.0f, 0.0f);
	// The sequence of the last snapshot that had this player.
	int lastSnapshotSequence = 0;
	bool readyToPlay = false;
	bool isLeader = false;
	// The multiplayer rules' record of this player (not saved): when it
	// last spawned into the level, and its last-man state.
	int gameEntryTime = 0;
	bool lastManOut = false;
	bool lastManReplay = false;
	bool lastManPresent = false;
	int nextSpectateChange = 0;
	int lastSpawnFxTime = -9999;

private:
	int32_t *conditions[NUM_SCRIPT_CONDITIONS] = {};
	// The conditions of a player whose script object has none of them.
	int32_t ownConditions[NUM_SCRIPT_CONDITIONS] = {};

	void RecordAcceleration(const axVec3 &dir);
	// The floor within 64 units below, where the navigation looks for the player.
	bool AASFloorPos(axVec3 &pos) const;
	void SendPowerUpEvent(int powerUp, bool given) const;
	void SendImpulse(int impulse) const;
	// A snapshot's news of a death or a wound: without the sound and the
	// feedback after a missed snapshot.
	void ClientDied(bool hitch);
	void ClientDamaged(bool hitch, int damage);
	void GiveBonusArmor(const char *defName);
	void CycleWeapon(int step);
	bool SlotHasAmmo(int slot) const;
	void LoadIdealWeaponDef(bool strip);
	void CombatWeaponThink();
	void TalkWeaponThink();
	void GuiWeaponThink();
	// The command's buttons lose those still latched.
	void MaskLatchedButtons();
	// Switches the script state to the function and runs the script once;
	// nothing when the player's script lacks it.
	void SwitchScriptState(const char *funcName);
	// The player's items, health and the entity's "gui_parm" keys for a GUI newly in focus.
	void FillFocusGui(axUserInterface *gui, const axEntity *ent);

	void Event_GetButtons();
	void Event_GetMove();
	void Event_GetViewAngles();
	void Event_StopFxFov();
	void Event_EnableWeapon();
	void Event_DisableWeapon();
	void Event_GetCurrentWeapon();
	void Event_GetPreviousWeapon();
	void Event_SelectWeapon(const char *weaponName);
	void Event_GetWeaponEntity();
	void Event_OpenPDA();
	void Event_InPDA();
	void Event_ExitTeleporter();
	void Event_StopAudioLog();
	void Event_HideTip();
	void Event_LevelTrigger();
	void Event_Gibbed();
	void Event_GetIdealWeapon();
};

#endif
