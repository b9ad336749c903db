// axItem and its kinds: being picked up, giving to the player, respawn
// delays, dropping to the floor and client prediction.
#include "game/entities/moveable/Item.h"

#include <cstring>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/entity/EntityFx.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"
#include "lib/core/BitMsgDelta.h"
#include "renderer/material/Material.h"

// Takes an item from spawning through pickup to respawn or removal. Touches and activations both
// lead to Pickup, which first asks the virtual GiveToPlayer and leaves the item as it was when the
// answer is false. A taken item is hidden with its contents at 0, and posted events may bring it
// back or remove it. The server announces pickup, respawn and respawn effect as entity events,
// which ClientReceiveEvent plays out on clients, while snapshots carry just the hidden state.
const axEventDef EV_DropToFloor("<dropToFloor>", nullptr);
const axEventDef EV_RespawnItem("respawn", nullptr);
const axEventDef EV_RespawnFx("<respawnFx>", nullptr);

CLASS_DECLARATION(axEntity, axItem)
	EVENT(EV_DropToFloor, axItem::Event_DropToFloor)
	EVENT(EV_Touch, axItem::Event_Touch)
	EVENT(EV_Activate, axItem::Event_Trigger)
	EVENT(EV_RespawnItem, axItem::Event_Respawn)
	EVENT(EV_RespawnFx, axItem::Event_RespawnFx)
END_CLASS

CLASS_DECLARATION(axItem, axItemPowerup)
END_CLASS

namespace {

constexpr int CHANNEL_ITEM = 7;
// A multiplayer item without a delay of its own comes back after this.
constexpr float MULTIPLAYER_RESPAWN_SECONDS = 20.0f;
constexpr int REMOVE_AFTER_PICKUP_MSEC = 5000;

}

axItem::axItem() {
	flags.networkSync = true;
}

void axItem::Spawn() {
	if (spawnArgs.GetString("inv_name")[0]) {
		gameLocal.itemTotal++;
	}
	if (spawnArgs.GetBool("dropToFloor")) {
		PostEventMS(&EV_DropToFloor, 0);
	}
	float triggerSize;
	// The key is a half extent: a triggersize of 16 makes a box 32 units wide on each axis. The
	// clip model is linked again after the load so that the clip world knows its new bounds.
	if (spawnArgs.GetFloat("triggersize", "0", triggerSize) && GetPhysics()->GetClipModel()) {
		axTraceModel trm;
		trm.SetupBox(axBounds(axVec3(-triggerSize, -triggerSize, -triggerSize),
			axVec3(triggerSize, triggerSize, triggerSize)));
		axClipModel *clip = GetPhysics()->GetClipModel();
		clip->LoadModel(trm);
		clip->Link(gameLocal.clip);
	}
	if (spawnArgs.GetBool("start_off")) {
		GetPhysics()->SetContents(0);
		Hide();
	} else {
		GetPhysics()->SetContents(CONTENTS_TRIGGER);
	}
	const char *ownerName = spawnArgs.GetString("owner");
	if (ownerName[0]) {
		axEntity *ent = gameLocal.FindEntity(ownerName);
		if (!ent) {
			gameLocal.Error("Item couldn't find owner '%s'", ownerName);
		}
		// An owned item takes the ordinary touch path, so the owner must be a player and canPickUp
		// must hold. The touch is posted, not called, because canPickUp is only settled further
		// down.
		PostEventMS(&EV_Touch, 0, ent, static_cast<axTraceResult *>(nullptr));
	}
	if (spawnArgs.GetBool("spin") || gameLocal.isMultiplayer) {
		spin = true;
		BecomeActive(THINK_RUN);
	}
	pulse = false;
	orgOrigin = GetPhysics()->GetOrigin();
	canPickUp = !(spawnArgs.GetBool("triggerFirst") || spawnArgs.GetBool("no_touch"));
	inViewTime = -1000;
	lastCycle = -1;
	itemShellHandle = declManager->FindMaterial("itemHighlightShell");
}

void axItem::Think() {
	if ((thinkFlags & THINK_RUN) && spin) {
		// 4096 ms make one turn: 1024 ms into it the yaw is -90 degrees. The mask wraps at a full
		// circle, so no jump shows.
		const axAngles ang(0.0f, static_cast<float>(gameLocal.time & 4095) * -0.087890625f, 0.0f);
		SetAxis(ang.ToMat3());
		// The entity number shifts the bobbing rate so that items drift out of step: number 100
		// gives 0.006 where number 0 gives 0.005. The height is worked out afresh from orgOrigin,
		// 0 to 8 units above it, so no error builds up.
		const float scale = 0.005f + static_cast<float>(entityNumber) * 0.00001f;
		axVec3 org = orgOrigin;
		org.z += 4.0f + axMath::Cos(static_cast<float>(gameLocal.time + 2000) * scale) * 4.0f;
		SetOrigin(org);
	}
	Present();
}

void axItem::ClientPredictionThink() {
	if (gameLocal.isNewFrame) {
		Think();
	}
}

bool axItem::GiveToPlayer(axPlayer *player) {
	if (!player) {
		return false;
	}
	if (spawnArgs.GetBool("inv_carry")) {
		return player->GiveInventoryItem(&spawnArgs);
	}
	return player->GiveItem(this);
}

void axItem::GetAttributes(axDict &attributes) const {
	for (int i = 0; i < spawnArgs.GetNumKeyVals(); i++) {
		const axKeyValue *kv = spawnArgs.GetKeyVal(i);
		const char *key = kv->GetKey().Text();
		if (std::strncmp(key, "inv_", 4) == 0) {
			attributes.Set(key + 4, kv->GetValue().Text());
		}
	}
}

bool axItem::Pickup(axPlayer *player) {
	// Nothing may change before the item is accepted. The use of player below also relies on
	// GiveToPlayer returning false for null, which an override must keep to.
	if (!GiveToPlayer(player)) {
		return false;
	}
	player->inventory.itemsPickedUp++;
	if (gameLocal.isServer) {
		ServerSendEvent(EVENT_PICKUP, nullptr, false, -1);
	}
	StartSound("snd_acquire", CHANNEL_ITEM, 0, false, nullptr);
	ActivateTargets(player);
	GetPhysics()->SetContents(0);
	Hide();

	float respawn = spawnArgs.GetFloat("respawn");
	const bool dropped = spawnArgs.GetBool("dropped");
	const bool noRespawn = spawnArgs.GetBool("no_respawn");
	if (gameLocal.isMultiplayer && respawn == 0.0f) {
		respawn = MULTIPLAYER_RESPAWN_SECONDS;
	}
	// With a respawn of 20 the effect is due at 19.5 seconds and the item at 20. Dropped items
	// never take this branch, even in multiplayer; they are removed below unless a key there keeps
	// them hidden.
	if (respawn != 0.0f && !dropped && !noRespawn) {
		if (spawnArgs.GetString("fxRespawn")[0]) {
			PostEventSec(&EV_RespawnFx, respawn - 0.5f);
		}
		PostEventSec(&EV_RespawnItem, respawn);
	} else if (!spawnArgs.GetBool("inv_objective") && !noRespawn && !spawnArgs.GetBool("inv_carry")) {
		PostEventMS(&EV_Remove, REMOVE_AFTER_PICKUP_MSEC);
	}
	BecomeInactive(THINK_RUN);
	return true;
}

void axItem::Event_DropToFloor() {
	if (GetBindMaster() && GetBindMaster() != this) {
		return;
	}
	axTraceModel trm;
	trm.SetupBox(renderEntity.bounds);
	axClipModel box(trm);
	axTraceResult trace;
	const axVec3 start = renderEntity.origin;
	// The sweep uses the render bounds, not the trigger box, and reaches 64 units down. With no
	// floor in reach the item still moves the whole way, say from height 100 to 36.
	gameLocal.clip.Translation(trace, start, start - axVec3(0.0f, 0.0f, 64.0f), &box, axMat3::identity,
		CONTENTS_SOLID | CONTENTS_CORPSE, this);
	SetOrigin(trace.endpos);
}

void axItem::Event_Touch(axEntity *other, axTraceResult *) {
	if (other && other->IsType(axPlayer::Type) && canPickUp) {
		Pickup(static_cast<axPlayer *>(other));
	}
}

void axItem::Event_Trigger(axEntity *activator) {
	// With triggerFirst the first activation only arms the item; a later touch or activation takes
	// it. A no_touch item without that key is never armed, yet a player's activation still picks
	// it up.
	if (!canPickUp && spawnArgs.GetBool("triggerFirst")) {
		canPickUp = true;
		return;
	}
	if (activator && activator->IsType(axPlayer::Type)) {
		Pickup(static_cast<axPlayer *>(activator));
	}
}

// Clients run this too, on EVENT_RESPAWN, so only the server sends. canPickUp is left alone: an
// item armed by a trigger stays armed. The cancel at the end drops a timer still pending when the
// respawn came early.
void axItem::Event_Respawn() {
	if (gameLocal.isServer) {
		ServerSendEvent(EVENT_RESPAWN, nullptr, false, -1);
	}
	BecomeActive(THINK_RUN);
	Show();
	inViewTime = -1000;
	lastCycle = -1;
	GetPhysics()->SetContents(CONTENTS_TRIGGER);
	SetOrigin(orgOrigin);
	StartSound("snd_respawn", CHANNEL_ITEM, 0, false, nullptr);
	CancelEvents(&EV_RespawnItem);
}

void axItem::Event_RespawnFx() {
	if (gameLocal.isServer) {
		ServerSendEvent(EVENT_RESPAWNFX, nullptr, false, -1);
	}
	const char *fx = spawnArgs.GetString("fxRespawn");
	if (fx[0]) {
		axEntityFx::StartFx(fx, nullptr, nullptr, this, true);
	}
}

bool axItem::ClientReceiveEvent(int event, int time, const axBitMsg &msg) {
	switch (event) {
	case EVENT_PICKUP:
		StartSound("snd_acquire", CHANNEL_ITEM, 0, false, nullptr);
		Hide();
		return true;
	case EVENT_RESPAWN:
		Event_Respawn();
		return true;
	case EVENT_RESPAWNFX:
		Event_RespawnFx();
		return true;
	default:
		return axEntity::ClientReceiveEvent(event, time, msg);
	}
}

void axItem::WriteToSnapshot(axBitMsgDelta &msg) const {
	msg.WriteBits(IsHidden() ? 1 : 0, 1);
}

void axItem::ReadFromSnapshot(const axBitMsgDelta &msg) {
	if (msg.ReadBits(1)) {
		Hide();
	} else {
		Show();
	}
}

void axItem::Save(axSaveGame *savefile) const {
	savefile->WriteVec3(orgOrigin);
	savefile->WriteBool(spin);
	savefile->WriteBool(pulse);
	savefile->WriteBool(canPickUp);
	savefile->WriteMaterial(itemShellHandle);
	savefile->WriteBool(inView);
	savefile->WriteInt(inViewTime);
	savefile->WriteInt(lastCycle);
	savefile->WriteInt(lastRenderViewTime);
}

void axItem::Restore(axRestoreGame *savefile) {
	savefile->ReadVec3(orgOrigin);
	savefile->ReadBool(spin);
	savefile->ReadBool(pulse);
	savefile->ReadBool(canPickUp);
	savefile->ReadMaterial(itemShellHandle);
	savefile->ReadBool(inView);
	savefile->ReadInt(inViewTime);
	savefile->ReadInt(lastCycle);
	savefile->ReadInt(lastRenderViewTime);
}

void axItemPowerup::Spawn() {
	time = spawnArgs.GetInt("time", "30");
	type = spawnArgs.GetInt("type", "0");
}

bool axItemPowerup::GiveToPlayer(axPlayer *player) {
	if (!player || player->spectating) {
		return false;
	}
	// The caps go by the key's text: a type written "05" is number 5 without a cap.
	const char *typeText = spawnArgs.GetString("type");
	if (!axStr::CompareNoCase(typeText, "4") && player->health >= player->spawnArgs.GetInt("maxbonushealth")) {
		return false;
	}
	if ((!axStr::CompareNoCase(typeText, "5") || !axStr::CompareNoCase(typeText, "6")) &&
		player->inventory.armor >= player->spawnArgs.GetInt("maxbonusarmor")) {
		return false;
	}
	// Widened before multiplying: 30 seconds become 30000 ms, but 2147484 seconds would overflow a
	// 32-bit int.
	return player->GivePowerUp(type, ClampToInt(static_cast<int64_t>(time) * 1000));
}

void axItemPowerup::Save(axSaveGame *savefile) const {
	savefile->WriteInt(time);
	savefile->WriteInt(type);
}

void axItemPowerup::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(time);
	savefile->ReadInt(type);
}
