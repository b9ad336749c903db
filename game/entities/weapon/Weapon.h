// axWeapon, the held weapon and view model, run by its weapon script.
#ifndef VORN3_GAME_ENTITIES_WEAPON_WEAPON_H
#define VORN3_GAME_ENTITIES_WEAPON_WEAPON_H

#include <cstdint>

#include "game/entities/entity/AnimatedEntity.h"
#include "renderer/RenderParms.h"

class axPlayer;
class axThread;
class axSoundShader;
class axDeclParticle;
class axDeclEntityDef;

extern const axEventDef EV_Weapon_Clear;
extern const axEventDef EV_Weapon_EjectBrass;
extern const axEventDef EV_Weapon_UseAmmo;
extern const axEventDef EV_Weapon_AddToClip;
extern const axEventDef EV_Weapon_WeaponOutOfAmmo;
extern const axEventDef EV_Weapon_WeaponReady;
extern const axEventDef EV_Weapon_WeaponReloading;
extern const axEventDef EV_Weapon_WeaponHolstered;
extern const axEventDef EV_Weapon_WeaponRising;
extern const axEventDef EV_Weapon_WeaponLowering;

// What the weapon script says the weapon is doing.
enum weaponStatus_t {
	WP_READY = 0,
	WP_OUTOFAMMO = 1,
	WP_RELOAD = 2,
	WP_HOLSTERED = 3,
	WP_RISING = 4,
	WP_LOWERING = 5,
};

// The weapon a player holds: one entity per player, loaded with another
// definition at every switch. It is the view model itself, drawn only in its
// owner's view, with a world model hung on the owner's hand for everybody
// else. Its script object runs the states ("Idle", "Fire", ...) on a thread of
// the weapon's own and talks back through seven flags and the weapon events;
// the code keeps ammunition, clip, lights, smoke and the view placement.
class axWeapon : public axAnimatedEntity {
	CLASS_PROTOTYPE(axWeapon);

public:
	static const int AMMO_NUMTYPES = 16;
	// The script's seven flags, in the order they are linked.
	enum {
		FLAG_ATTACK, FLAG_RELOAD, FLAG_NETRELOAD, FLAG_NETENDRELOAD, FLAG_NETFIRING, FLAG_RAISEWEAPON,
		FLAG_LOWERWEAPON, NUM_FLAGS
	};
	static const char *const flagNames[NUM_FLAGS];
	// The weapon's network events, after the animated entity's.
	enum { EVENT_RELOAD = axEntity::EVENT_MAXEVENTS, EVENT_ENDRELOAD, EVENT_CHANGESKIN, EVENT_MAXEVENTS };

	axWeapon();
	~axWeapon() override;

	// Definition and script (WeaponDef.cpp, WeaponScript.cpp).
	void Spawn();
	void SetOwner(axPlayer *newOwner);
	axPlayer *GetOwner() const { return owner; }
	void Clear();
	void GetWeaponDef(const char *objectname, int ammoinclip);
	static void CacheWeapon(const char *weaponName);
	bool IsLinked() const { return scriptLinked; }
	bool IsWorldModelReady() const { return worldModel.GetEntity() != nullptr; }
	axAnimatedEntity *GetWorldModel() const;
	const axDeclEntityDef *GetDef() const { return weaponDef; }
	void SetModel(const char *modelname) override;
	bool ConstructScriptObjectAtSpawn() override { return false; }
	axThread *ConstructScriptObject() override;
	void DeconstructScriptObject() override;
	void ClientPredictionThink() override;
	void Think() override {}
	bool UpdateSkin();
	void Raise();
	void PutAway();
	void Reload();
	void BeginAttack();
	void EndAttack();
	void OwnerDied();
	void NetCatchup();
	// Enters the script function now; the game error for one the object lacks.
	void SetState(const char *statename, int blendFrames);
	// Runs the thread, entering requested states, at most eleven runs a frame.
	void UpdateScript();
	const char *GetState() const { return state.Text(); }
	axThread *GetScriptThread() const { return thread; }
	int GetStatus() const { return status; }
	bool IsFiring() const { return firing; }
	// The flag's value; false while it is not linked.
	bool Flag(int which) const { return scriptFlags[which] && *scriptFlags[which] != 0; }
	// Writes the flag when it is linked.
	void SetFlag(int which, bool value);

	// Save and restore (WeaponSave.cpp).
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);
	void ForgetRestoredLinks() override;

	// Ammunition and clip (WeaponAmmo.cpp).
	static int GetAmmoNumForName(const char *ammoname);
	static const char *GetAmmoNameForNum(int ammonum);
	static const char *GetAmmoPickupNameForNum(int ammonum);
	int AmmoAvailable() const;
	int AmmoInClip() const { return ammoClip; }
	void ResetAmmoClip() { ammoClip = -1; }
	int GetAmmoType() const { return ammoType; }
	int ClipSize() const { return clipSize; }
	int LowAmmo() const { return lowAmmo; }
	int AmmoRequired() const { return ammoRequired; }
	bool PowerAmmo() const { return powerAmmo; }
	void UpdateGUI();

	// Presentation, lowering and raising (WeaponPresent.cpp).
	void PresentWeapon(bool showViewModel);
	void LowerWeapon();
	void RaiseWeapon();
	void HideWeapon();
	void ShowWeapon();
	void HideWorldModel();
	void ShowWorldModel();
	bool IsReady() const { return !lowered && !IsHidden() && status < WP_HOLSTERED; }
	bool IsReloading() const { return status == WP_RELOAD; }
	bool IsHolstered() const { return status == WP_HOLSTERED; }
	bool ShowCrosshair() const { return status != WP_RISING && status != WP_LOWERING && status != WP_HOLSTERED; }
	bool IsLowered() const { return lowered; }
	float GetHideOffset() const { return hideOffset; }
	void SetPushVelocity(const axVec3 &pushVelocity) { this->pushVelocity = pushVelocity; }
	const axVec3 &GetPushVelocity() const { return pushVelocity; }
	int GetZoomFov() const { return zoomFov; }
	const char *Icon() const { return icon.Text(); }
	void GetWeaponAngleOffsets(int *average, float *scale, float *max) const;
	void GetWeaponTimeOffsets(float *time, float *scale) const;
	bool GetGlobalJointTransform(bool viewModel, int jointHandle, axVec3 &offset, axMat3 &axis);
	const axVec3 &GetViewWeaponOrigin() const { return viewWeaponOrigin; }
	const axMat3 &GetViewWeaponAxis() const { return viewWeaponAxis; }

	// Cinematics (WeaponPresent.cpp).
	void EnterCinematic();
	void ExitCinematic();

	// Attacks, brass, lights and effects (WeaponAttack.cpp, WeaponLights.cpp).
	void LaunchProjectiles(int num_projectiles, float spread, float fuseOffset, float launchPower, float dmgPower);
	axEntity *CreateProjectile();
	int Melee();
	void EjectBrass();
	void MuzzleFlashLight();
	void UpdateFlashPosition();
	void AlertMonsters();
	void UpdateNozzleFx();
	bool BloodSplat(float size);
	bool IsLightOn() const { return lightOn; }
	int GetMuzzleFlashHandle() const { return muzzleFlashHandle; }
	int GetKickEndTime() const { return kickEndTime; }
	const axVec3 &GetMuzzleOrigin() const { return muzzleOrigin; }

	// Network events (the weapon's own numbers after the entity's).
	bool ClientReceiveEvent(int event, int time, const axBitMsg &msg) override;
	// Snapshots, dropping and stealing (WeaponNetwork.cpp).
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;
	bool CanDrop() const;
	// The item the weapon drops as, or none.
	axEntity *DropItem(const axVec3 &velocity, int activateDelay, int removeDelay, bool died);
	// On the server: taken from its owner, it holsters and hides.
	void WeaponStolen();

private:
	int32_t *scriptFlags[NUM_FLAGS] = {};
	weaponStatus_t status = WP_HOLSTERED;
	axThread *thread = nullptr;
	axStr state;
	axStr pendingState;
	int blendFrames = 0;
	int animDoneTime = 0;
	bool scriptLinked = false;
	axEntity *heldProjectile = nullptr;
	axPlayer *owner = nullptr;
	axEntityPtr<axAnimatedEntity> worldModel;
	int hideTime = 300;
	float hideDistance = -15.0f;
	int hideStartTime = 0;
	float hideStart = 0.0f;
	float hideEnd = 0.0f;
	float hideOffset = 0.0f;
	bool lowered = false;
	bool cinematicDisabled = false;
	int berserk = 2;
	axVec3 playerViewOrigin;
	axMat3 playerViewAxis;
	axVec3 viewWeaponOrigin;
	axMat3 viewWeaponAxis;
	axVec3 muzzleOrigin;
	axMat3 muzzleAxis;
	axVec3 pushVelocity;
	const axDeclEntityDef *weaponDef = nullptr;
	const axDeclEntityDef *meleeDef = nullptr;
	axDict projectileDict;
	float meleeDistance = 0.0f;
	axStr meleeDefName;
	axDict brassDict;
	int brassDelay = 0;
	axStr icon;
	renderLight_t guiLight = {};
	int guiLightHandle = -1;
	renderLight_t muzzleFlash = {};
	int muzzleFlashHandle = -1;
	renderLight_t worldMuzzleFlash = {};
	int worldMuzzleFlashHandle = -1;
	axVec3 flashColor;
	int muzzleFlashEnd = 0;
	int flashTime = 250;
	bool lightOn = false;
	bool silentFire = false;
	bool allowDrop = true;
	bool splatted = false;
	int kickEndTime = 0;
	int muzzleKickTime = 0;
	int muzzleKickMaxTime = 0;
	axAngles muzzleKickAngles;
	axVec3 muzzleKickOffset;
	int ammoType = 0;
	int ammoRequired = 0;
	int clipSize = 0;
	int ammoClip = 0;
	int lowAmmo = 0;
	bool powerAmmo = false;
	bool firing = false;
	int zoomFov = 90;
	int barrelJointView = -1;
	int flashJointView = -1;
	int ejectJointView = -1;
	int guiLightJointView = -1;
	int ventLightJointView = -1;
	int flashJointWorld = -1;
	int barrelJointWorld = -1;
	int ejectJointWorld = -1;
	const axSoundShader *sndHum = nullptr;
	const axDeclParticle *muzzleSmoke = nullptr;
	int muzzleSmokeStartTime = 0;
	bool continuousSmoke = false;
	const axDeclParticle *strikeSmoke = nullptr;
	int strikeSmokeStartTime = 0;
	axVec3 strikePos;
	axMat3 strikeAxis;
	int nextStrikeFx = 0;
	bool nozzleFx = false;
	int nozzleFxFade = 1500;
	int lastAttack = 0;
	renderLight_t nozzleGlow = {};
	int nozzleGlowHandle = -1;
	axVec3 nozzleGlowColor;
	const axMaterial *nozzleGlowShader = nullptr;
	float nozzleGlowRadius = 10.0f;
	int weaponAngleOffsetAverages = 0;
	float weaponAngleOffsetScale = 0.0f;
	float weaponAngleOffsetMax = 0.0f;
	float weaponOffsetTime = 0.0f;
	float weaponOffsetScale = 0.0f;

	// Links the seven flags by name; the game error for a missing one.
	void LinkFlags();
	void InitWorldModel(const axDeclEntityDef *def);
	// The flash lights' set-up from the definition (WeaponLights.cpp).
	void InitFlashLights(const axDict &args);
	void FreeLights();
	// The projectile, melee and brass dictionaries from the definition.
	void LoadAttackDicts(const axDict &args, bool warn);
	// Starts the idle hum on the body channel.
	void StartHum();
	void PlayAnimOn(int channel, const char *animname, bool cycle);
	// The view and world models' custom skin.
	void SetSkinOfBoth(const axDeclSkin *skin);
	// Nozzle glow, smoke, flash and GUI lights of the frame (WeaponLights.cpp).
	void UpdateFrameEffects(bool showViewModel);
	// Both flash lights lit at the flash joint for the flash time.
	void LightMuzzleFlash();
	// The owner is the local client, or the one a local spectator follows.
	bool SeenByLocalClient() const;

	// Script events (WeaponEvents.cpp).
	void Event_Clear();
	void Event_GetOwner();
	void Event_NextWeapon();
	void Event_WeaponState(const char *statename, int blendFrames);
	void Event_UseAmmo(int amount);
	void Event_AddToClip(int amount);
	void Event_AmmoInClip();
	void Event_AmmoAvailable();
	void Event_TotalAmmoCount();
	void Event_ClipSize();
	void Event_WeaponOutOfAmmo();
	void Event_WeaponReady();
	void Event_WeaponReloading();
	void Event_WeaponHolstered();
	void Event_WeaponRising();
	void Event_WeaponLowering();
	void Event_Flashlight(int enable);
	void Event_LaunchProjectiles(int num_projectiles, float spread, float fuseOffset, float launchPower,
		float dmgPower);
	void Event_CreateProjectile();
	void Event_EjectBrass();
	void Event_Melee();
	void Event_GetWorldModel();
	void Event_AllowDrop(int allow);
	void Event_AutoReload();
	void Event_NetReload();
	void Event_IsInvisible();
	void Event_NetEndReload();
	void Event_PlayAnim(int channel, const char *animname);
	void Event_PlayCycle(int channel, const char *animname);
	void Event_SetBlendFrames(int channel, int blendFrames);
	void Event_GetBlendFrames(int channel);
	void Event_AnimDone(int channel, int blendFrames);
	void Event_SetSkin(const char *skinname);
	void Event_GetLightParm(int parmnum);
	void Event_SetLightParm(int parmnum, float value);
	void Event_SetLightParms(float parm0, float parm1, float parm2, float parm3);
};

#endif
