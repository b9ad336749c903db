// The weapon's script events: what its script calls on it.

#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclSkin.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/weapon/Weapon.h"
#include "game/script/Script_Thread.h"
#include "lib/core/BitMsg.h"

// Ties the names a weapon script can call to handlers on the weapon, and carries reloads and skin
// changes from the server to the clients. A script asks for a new state by name; the handler
// records it and stops the script thread, so the weapon can enter the state. Status handlers
// record where the weapon stands and clear the raise or lower request they answer. Animation
// handlers share one blend length and one end time, which the script polls to learn when to go on.
// Results go back through axThread's return calls, not through C++ return values.
const axEventDef EV_Weapon_Clear("<clear>");
// The second argument lists the parameter types, one letter each, and the third gives the return
// type: d is an integer, f a float, s a string and e an entity. They must agree with the handler:
// "sd" for weaponState goes with Event_WeaponState(const char *, int).
const axEventDef EV_Weapon_GetOwner("getOwner", nullptr, 'e');
const axEventDef EV_Weapon_Next("nextWeapon");
const axEventDef EV_Weapon_State("weaponState", "sd");
const axEventDef EV_Weapon_UseAmmo("useAmmo", "d");
const axEventDef EV_Weapon_AddToClip("addToClip", "d");
const axEventDef EV_Weapon_AmmoInClip("ammoInClip", nullptr, 'f');
const axEventDef EV_Weapon_AmmoAvailable("ammoAvailable", nullptr, 'f');
const axEventDef EV_Weapon_TotalAmmoCount("totalAmmoCount", nullptr, 'f');
const axEventDef EV_Weapon_ClipSize("clipSize", nullptr, 'f');
const axEventDef EV_Weapon_WeaponOutOfAmmo("weaponOutOfAmmo");
const axEventDef EV_Weapon_WeaponReady("weaponReady");
const axEventDef EV_Weapon_WeaponReloading("weaponReloading");
const axEventDef EV_Weapon_WeaponHolstered("weaponHolstered");
const axEventDef EV_Weapon_WeaponRising("weaponRising");
const axEventDef EV_Weapon_WeaponLowering("weaponLowering");
const axEventDef EV_Weapon_Flashlight("flashlight", "d");
const axEventDef EV_Weapon_LaunchProjectiles("launchProjectiles", "dffff");
const axEventDef EV_Weapon_CreateProjectile("createProjectile", nullptr, 'e');
const axEventDef EV_Weapon_EjectBrass("ejectBrass");
const axEventDef EV_Weapon_Melee("melee", nullptr, 'd');
const axEventDef EV_Weapon_GetWorldModel("getWorldModel", nullptr, 'e');
const axEventDef EV_Weapon_AllowDrop("allowDrop", "d");
const axEventDef EV_Weapon_AutoReload("autoReload", nullptr, 'f');
const axEventDef EV_Weapon_NetReload("netReload");
const axEventDef EV_Weapon_IsInvisible("isInvisible", nullptr, 'f');
const axEventDef EV_Weapon_NetEndReload("netEndReload");

// Registered by the actors, entities and lights under the same names and
// formats: the one event each, with the weapon's own handlers.
static const axEventDef EV_Weapon_PlayAnim("playAnim", "ds", 'd');
static const axEventDef EV_Weapon_PlayCycle("playCycle", "ds", 'd');
static const axEventDef EV_Weapon_SetBlendFrames("setBlendFrames", "dd");
static const axEventDef EV_Weapon_GetBlendFrames("getBlendFrames", "d", 'd');
static const axEventDef EV_Weapon_AnimDone("animDone", "dd", 'd');
static const axEventDef EV_Weapon_SetSkin("setSkin", "s");
static const axEventDef EV_Weapon_GetLightParm("getLightParm", "d", 'f');
static const axEventDef EV_Weapon_SetLightParm("setLightParm", "df");
static const axEventDef EV_Weapon_SetLightParms("setLightParms", "ffff");

// Each row joins an event to its handler. A new script call needs a definition above and a row
// here, with a handler whose parameters fit the format.
CLASS_DECLARATION(axAnimatedEntity, axWeapon)
	EVENT(EV_Weapon_Clear, axWeapon::Event_Clear)
	EVENT(EV_Weapon_GetOwner, axWeapon::Event_GetOwner)
	EVENT(EV_Weapon_Next, axWeapon::Event_NextWeapon)
	EVENT(EV_Weapon_State, axWeapon::Event_WeaponState)
	EVENT(EV_Weapon_UseAmmo, axWeapon::Event_UseAmmo)
	EVENT(EV_Weapon_AddToClip, axWeapon::Event_AddToClip)
	EVENT(EV_Weapon_AmmoInClip, axWeapon::Event_AmmoInClip)
	EVENT(EV_Weapon_AmmoAvailable, axWeapon::Event_AmmoAvailable)
	EVENT(EV_Weapon_TotalAmmoCount, axWeapon::Event_TotalAmmoCount)
	EVENT(EV_Weapon_ClipSize, axWeapon::Event_ClipSize)
	EVENT(EV_Weapon_WeaponOutOfAmmo, axWeapon::Event_WeaponOutOfAmmo)
	EVENT(EV_Weapon_WeaponReady, axWeapon::Event_WeaponReady)
	EVENT(EV_Weapon_WeaponReloading, axWeapon::Event_WeaponReloading)
	EVENT(EV_Weapon_WeaponHolstered, axWeapon::Event_WeaponHolstered)
	EVENT(EV_Weapon_WeaponRising, axWeapon::Event_WeaponRising)
	EVENT(EV_Weapon_WeaponLowering, axWeapon::Event_WeaponLowering)
	EVENT(EV_Weapon_Flashlight, axWeapon::Event_Flashlight)
	EVENT(EV_Weapon_LaunchProjectiles, axWeapon::Event_LaunchProjectiles)
	EVENT(EV_Weapon_CreateProjectile, axWeapon::Event_CreateProjectile)
	EVENT(EV_Weapon_EjectBrass, axWeapon::Event_EjectBrass)
	EVENT(EV_Weapon_Melee, axWeapon::Event_Melee)
	EVENT(EV_Weapon_GetWorldModel, axWeapon::Event_GetWorldModel)
	EVENT(EV_Weapon_AllowDrop, axWeapon::Event_AllowDrop)
	EVENT(EV_Weapon_AutoReload, axWeapon::Event_AutoReload)
	EVENT(EV_Weapon_NetReload, axWeapon::Event_NetReload)
	EVENT(EV_Weapon_IsInvisible, axWeapon::Event_IsInvisible)
	EVENT(EV_Weapon_NetEndReload, axWeapon::Event_NetEndReload)
	EVENT(EV_Weapon_PlayAnim, axWeapon::Event_PlayAnim)
	EVENT(EV_Weapon_PlayCycle, axWeapon::Event_PlayCycle)
	EVENT(EV_Weapon_SetBlendFrames, axWeapon::Event_SetBlendFrames)
	EVENT(EV_Weapon_GetBlendFrames, axWeapon::Event_GetBlendFrames)
	EVENT(EV_Weapon_AnimDone, axWeapon::Event_AnimDone)
	EVENT(EV_Weapon_SetSkin, axWeapon::Event_SetSkin)
	EVENT(EV_Weapon_GetLightParm, axWeapon::Event_GetLightParm)
	EVENT(EV_Weapon_SetLightParm, axWeapon::Event_SetLightParm)
	EVENT(EV_Weapon_SetLightParms, axWeapon::Event_SetLightParms)
END_CLASS

namespace {

const int MAX_LIGHT_PARMS = 12;

// Lets 0 to 11 pass. The accessors index the light's parms straight after this call, so they count
// on Error not returning.
void CheckLightParm(int parmnum) {
	if (parmnum < 0 || parmnum >= MAX_LIGHT_PARMS) {
		gameLocal.Error("shader parm index (%d) out of range", parmnum);
	}
}

}  // namespace

void axWeapon::Event_Clear() {
	Clear();
}

void axWeapon::Event_GetOwner() {
	axThread::ReturnEntity(owner);
}

// Does nothing on a client, where the choice of weapon is not made, or while the player's weapon
// is disabled.
void axWeapon::Event_NextWeapon() {
	if (owner && !gameLocal.isClient && owner->weaponEnabled) {
		owner->SelectBestWeapon();
	}
}

// Asks for a state change without making it. The name is checked against the script object first,
// so a misspelt state stops here with an error and not later, when it would be entered.
void axWeapon::Event_WeaponState(const char *statename, int blend) {
	if (!scriptObject.GetFunction(statename)) {
		gameLocal.Error("Can't find function '%s' in object '%s'", statename, scriptObject.GetTypeName());
	}
	pendingState = statename;
	// Compared without regard to case, so "fire" counts as well. Any other state turns firing off.
	firing = axStr::CompareNoCase(statename, "Fire") == 0;
	// Kept for the first animation the new state plays; PlayAnimOn uses it up.
	blendFrames = blend;
	// Back to the weapon, which enters the state before the script goes on.
	if (thread) {
		thread->DoneProcessing();
	}
}

// Clears the raise request, as the ready and lowering events do; the holstered and rising events
// clear the lower request. Reloading touches neither. A request left set would still be seen by
// the script after it had been met.
void axWeapon::Event_WeaponOutOfAmmo() {
	status = WP_OUTOFAMMO;
	SetFlag(FLAG_RAISEWEAPON, false);
}

void axWeapon::Event_WeaponReady() {
	status = WP_READY;
	SetFlag(FLAG_RAISEWEAPON, false);
	// The hum is taken up again each time the weapon becomes ready, if its definition named one.
	if (sndHum) {
		StartHum();
	}
}

void axWeapon::Event_WeaponReloading() {
	status = WP_RELOAD;
}

void axWeapon::Event_WeaponHolstered() {
	status = WP_HOLSTERED;
	SetFlag(FLAG_LOWERWEAPON, false);
}

void axWeapon::Event_WeaponRising() {
	status = WP_RISING;
	SetFlag(FLAG_LOWERWEAPON, false);
	if (owner) {
		owner->OnWeaponRising();
	}
}

void axWeapon::Event_WeaponLowering() {
	status = WP_LOWERING;
	SetFlag(FLAG_RAISEWEAPON, false);
	if (owner) {
		owner->OnWeaponLowering();
	}
}

void axWeapon::Event_LaunchProjectiles(int num_projectiles, float spread, float fuseOffset, float launchPower,
	float dmgPower) {
	LaunchProjectiles(num_projectiles, spread, fuseOffset, launchPower, dmgPower);
}

void axWeapon::Event_CreateProjectile() {
	axThread::ReturnEntity(CreateProjectile());
}

void axWeapon::Event_EjectBrass() {
	EjectBrass();
}

void axWeapon::Event_Melee() {
	axThread::ReturnInt(Melee());
}

void axWeapon::Event_GetWorldModel() {
	axThread::ReturnEntity(GetWorldModel());
}

void axWeapon::Event_AllowDrop(int allow) {
	allowDrop = allow != 0;
}

// Sent by the server alone; ClientReceiveEvent turns it into script flags on the other machines.
void axWeapon::Event_NetReload() {
	if (gameLocal.isServer) {
		ServerSendEvent(EVENT_RELOAD, nullptr, false, -1);
	}
}

void axWeapon::Event_NetEndReload() {
	if (gameLocal.isServer) {
		ServerSendEvent(EVENT_ENDRELOAD, nullptr, false, -1);
	}
}

// Returns true when the event was dealt with, even if it was then ignored as too old. Event
// numbers the weapon doesn't handle go to the base entity or come back false.
bool axWeapon::ClientReceiveEvent(int event, int time, const axBitMsg &msg) {
	switch (event) {
	case EVENT_RELOAD:
		// A late reload is dropped so the animation doesn't play long after the fact: one sent at
		// 10000 is accepted up to 10999 and ignored from 11000. The flag must also be linked.
		if (gameLocal.time - time <= 999 && scriptFlags[FLAG_NETRELOAD]) {
			SetFlag(FLAG_NETRELOAD, true);
			// An end mark left by an earlier reload would cut this one short.
			SetFlag(FLAG_NETENDRELOAD, false);
		}
		return true;
	case EVENT_ENDRELOAD:
		SetFlag(FLAG_NETENDRELOAD, true);
		return true;
	// Reads the one long that Event_SetSkin writes; the two must change together.
	case EVENT_CHANGESKIN: {
		// An index this machine lacks gives no skin.
		const int index = gameLocal.ClientRemapDecl(DECL_SKIN, msg.ReadLong());
		const axDeclSkin *skin =
			index == -1 ? nullptr : static_cast<const axDeclSkin *>(declManager->DeclByIndex(DECL_SKIN, index));
		SetSkinOfBoth(skin);
		return true;
	}
	default:
		// Past the entity's own numbers the animated entity's damage effect
		// is not the weapon's.
		if (event >= axEntity::EVENT_MAXEVENTS) {
			return false;
		}
		return axEntity::ClientReceiveEvent(event, time, msg);
	}
}

void axWeapon::Event_IsInvisible() {
	axThread::ReturnFloat(owner && owner->PowerUpActive(1) ? 1.0f : 0.0f);
}

// Plays an animation on the view model and, if it has one of that name, on the world model. The
// script's result is 0 in either case; it learns of the end through Event_AnimDone, which reads
// the animDoneTime set here.
void axWeapon::PlayAnimOn(int channel, const char *animname, bool cycle) {
	// Blend lengths count frames at 24 a second, in whole milliseconds: 4 frames give 4000 / 24 =
	// 166.
	const int blendMs = blendFrames * 1000 / 24;
	const int anim = animator.GetAnimByName(animname);
	if (!anim) {
		gameLocal.Warning("missing '%s' animation on '%s' (%s)", animname, GetName(), GetEntityDefName());
		animator.Clear(channel, gameLocal.time, blendMs);
		// With zero here Event_AnimDone reports the animation as finished at once, so a script
		// waiting for it isn't stuck.
		animDoneTime = 0;
	} else {
		// While the owner is under an influence the animation runs but the weapon is not brought
		// into view.
		if (!owner || !owner->GetInfluenceLevel()) {
			Show();
		}
		if (cycle) {
			animator.CycleAnim(channel, anim, gameLocal.time, blendMs);
		} else {
			animator.PlayAnim(channel, anim, gameLocal.time, blendMs);
		}
		// The view model alone sets the timing, so a missing or longer world animation doesn't
		// hold up the script.
		animDoneTime = animator.CurrentAnim(channel)->GetEndTime();
		if (axAnimatedEntity *model = GetWorldModel()) {
			const int worldAnim = model->GetAnimator()->GetAnimByName(animname);
			if (worldAnim) {
				if (cycle) {
					model->GetAnimator()->CycleAnim(channel, worldAnim, gameLocal.time, blendMs);
				} else {
					model->GetAnimator()->PlayAnim(channel, worldAnim, gameLocal.time, blendMs);
				}
			}
		}
	}
	// A blend serves one animation. The next starts without one unless the script sets it again.
	blendFrames = 0;
	axThread::ReturnInt(0);
}

void axWeapon::Event_PlayAnim(int channel, const char *animname) {
	PlayAnimOn(channel, animname, false);
}

void axWeapon::Event_PlayCycle(int channel, const char *animname) {
	PlayAnimOn(channel, animname, true);
}

// The channel is ignored: one blend length serves them all.
void axWeapon::Event_SetBlendFrames(int, int blend) {
	blendFrames = blend;
}

void axWeapon::Event_GetBlendFrames(int) {
	axThread::ReturnInt(blendFrames);
}

// True already when the remaining time fits within the blend, so the next animation can overlap
// the tail of this one. With an end time of 5000 and a blend of 4 frames (166 ms), it reports done
// from 4834.
void axWeapon::Event_AnimDone(int, int blend) {
	axThread::ReturnInt(animDoneTime - blend * 1000 / 24 <= gameLocal.time ? 1 : 0);
}

// Keeps the view and world models in the same skin. Null removes the override.
void axWeapon::SetSkinOfBoth(const axDeclSkin *skin) {
	renderEntity.overrideSkin = skin;
	UpdateVisuals();
	if (axAnimatedEntity *model = GetWorldModel()) {
		model->renderEntity.overrideSkin = skin;
		model->UpdateVisuals();
	}
}

// An empty name takes the skin off. The change is made locally first, and the server then passes
// it on to clients.
void axWeapon::Event_SetSkin(const char *skinname) {
	const axDeclSkin *skin = skinname && skinname[0] ? declManager->FindSkin(skinname) : nullptr;
	SetSkinOfBoth(skin);
	if (gameLocal.isServer) {
		// Room for exactly the one 32-bit index written below.
		uint8_t buffer[4];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		// The skin's index is remapped into the numbering sent over the network, which the client
		// maps back to its own; -1 stands for no skin.
		msg.WriteLong(skin ? gameLocal.ServerRemapDecl(-1, DECL_SKIN, skin->Index()) : -1);
		ServerSendEvent(EVENT_CHANGESKIN, &msg, false, -1);
	}
}

// Reading the view flash is enough, since the setters below write the same value to both lights.
void axWeapon::Event_GetLightParm(int parmnum) {
	CheckLightParm(parmnum);
	axThread::ReturnFloat(muzzleFlash.shaderParms[parmnum]);
}

// Changes the stored lights, which reach the renderer when UpdateFrameEffects next updates them.
// Time offset and diversity don't last: LightMuzzleFlash writes them anew with each flash.
void axWeapon::Event_SetLightParm(int parmnum, float value) {
	CheckLightParm(parmnum);
	muzzleFlash.shaderParms[parmnum] = value;
	worldMuzzleFlash.shaderParms[parmnum] = value;
	UpdateVisuals();
}

void axWeapon::Event_SetLightParms(float parm0, float parm1, float parm2, float parm3) {
	const float parms[4] = {parm0, parm1, parm2, parm3};
	for (int i = 0; i < 4; i++) {
		muzzleFlash.shaderParms[i] = parms[i];
		worldMuzzleFlash.shaderParms[i] = parms[i];
	}
	UpdateVisuals();
}
