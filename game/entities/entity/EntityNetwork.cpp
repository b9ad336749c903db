// An entity's network state: the bind, colour and GUI fields of its
// snapshot records, and the one-off events the server sends its clients.
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/Physics_AF.h"
#include "framework/services/UserInterface.h"
#include "lib/core/BitMsgDelta.h"
#include "lib/core/Color.h"
#include "network/NetworkSystem.h"
#include "sound/SoundShader.h"
#include "framework/services/SoundSystem.h"

namespace {

// Layout of the 24-bit bind field: the master's number in the low bits, the orientation flag in
// bit 12, the kind in bits 13 and 14, the index in bits 15 to 23. The master number may take at
// most 12 bits, or it would run into the flag.
const int BIND_MASTER_BITS = GENTITYNUM_BITS;
// All ones serves both as the mask of the master's number and as the value for no bind, so the
// entity with that number cannot be sent as a master.
const int BIND_NONE = (1 << BIND_MASTER_BITS) - 1;
const int BIND_KIND_SHIFT = 13;
const int BIND_INDEX_SHIFT = 15;
const int BIND_INDEX_MAX = 511;
enum { BIND_ORIGIN = 0, BIND_JOINT = 1, BIND_BODY = 2 };

// The number of joints or bodies the master has for a bind of that kind.
int BindTargetCount(axEntity *master, int kind) {
	if (kind == BIND_JOINT) {
		const axAnimator *animator = master->GetAnimator();
		return animator ? animator->NumJoints() : 0;
	}
	axPhysics *phys = master->GetPhysics();
	// A master without articulated figure physics counts as having no bodies, so every body index
	// sent for it is refused.
	return phys && phys->IsType(axPhysics_AF::Type) ? static_cast<axPhysics_AF *>(phys)->GetNumBodies() : 0;
}

} // namespace

// Packs the bind into the one field that ReadBindFromSnapshot unpacks. Entity 5 as an orientated
// master with joint 3 gives 5 + (1 << 12) + (1 << 13) + (3 << 15) = 110597. An unbound entity
// still writes 24 bits, since the reader takes that many in either case.
void axEntity::WriteBindToSnapshot(axBitMsgDelta &msg) const {
	if (!bindMaster) {
		msg.WriteBits(BIND_NONE, 24);
		return;
	}
	int bits = bindMaster->entityNumber & BIND_NONE;
	bits |= (flags.bindOrientated ? 1 : 0) << 12;
	// A joint wins over a body when both are set, the same order as in GetMasterPosition. With
	// neither, the kind stays BIND_ORIGIN.
	if (bindJoint != -1) {
		bits |= BIND_JOINT << BIND_KIND_SHIFT;
		bits |= (bindJoint & BIND_INDEX_MAX) << BIND_INDEX_SHIFT;
	} else if (bindBody != -1) {
		bits |= BIND_BODY << BIND_KIND_SHIFT;
		bits |= (bindBody & BIND_INDEX_MAX) << BIND_INDEX_SHIFT;
	}
	msg.WriteBits(bits, 24);
}

void axEntity::ReadBindFromSnapshot(const axBitMsgDelta &msg) {
	const int bits = msg.ReadBits(24);
	const int masterNum = bits & BIND_NONE;
	// A peer's slot that holds nothing, this entity or one bound to it reads
	// as unbound: a bind there would make a loop.
	axEntity *master = masterNum == BIND_NONE ? nullptr : gameLocal.entities[masterNum];
	if (master && (master == this || master->IsBoundTo(this))) {
		master = nullptr;
	}
	if (!master) {
		// Unbind runs only when there is a bind to undo; an entity already free is left alone.
		if (bindMaster) {
			Unbind();
		}
		return;
	}
	const bool orientated = (bits >> 12) & 1;
	const int kind = (bits >> BIND_KIND_SHIFT) & 3;
	const int index = (bits >> BIND_INDEX_SHIFT) & BIND_INDEX_MAX;
	// A joint or body the master lacks binds to its origin.
	if ((kind == BIND_JOINT || kind == BIND_BODY) && index < BindTargetCount(master, kind)) {
		if (kind == BIND_JOINT) {
			BindToJointHandle(master, index, orientated);
		} else {
			BindToBody(master, index, orientated);
		}
		return;
	}
	// Kind 0, the unused kind 3 and an index out of range all end here.
	Bind(master, orientated);
}

void axEntity::WriteColorToSnapshot(axBitMsgDelta &msg) const {
	const axVec4 color(renderEntity.shaderParms[SHADERPARM_RED], renderEntity.shaderParms[SHADERPARM_GREEN],
		renderEntity.shaderParms[SHADERPARM_BLUE], renderEntity.shaderParms[SHADERPARM_ALPHA]);
	msg.WriteBits(static_cast<int>(PackColor(color)), 32);
}

// The components come back in the order WriteColorToSnapshot put them in: red, green, blue, alpha.
// Changing one side alone would swap channels.
void axEntity::ReadColorFromSnapshot(const axBitMsgDelta &msg) {
	axVec4 color;
	UnpackColor(static_cast<uint32_t>(msg.ReadBits(32)), color);
	renderEntity.shaderParms[SHADERPARM_RED] = color[0];
	renderEntity.shaderParms[SHADERPARM_GREEN] = color[1];
	renderEntity.shaderParms[SHADERPARM_BLUE] = color[2];
	renderEntity.shaderParms[SHADERPARM_ALPHA] = color[3];
}

// Only the first GUI is sent. Without one a zero goes out in its place, so the record keeps its
// length and the fields after it stay aligned.
void axEntity::WriteGUIToSnapshot(axBitMsgDelta &msg) const {
	const axUserInterface *gui = renderEntity.gui[0];
	msg.WriteBits(gui ? gui->GetStateInt("networkState", "0") : 0, 8);
}

void axEntity::ReadGUIFromSnapshot(const axBitMsgDelta &msg) {
	// The bits are taken before the GUI is looked at, because the writer sends them even for an
	// entity without one.
	const int state = msg.ReadBits(8);
	axUserInterface *gui = renderEntity.gui[0];
	// Comparing with the last state applied makes the named event run once per change and not on
	// every snapshot. The state is set first so that the event's handler can read it.
	if (gui && state != guiNetworkState) {
		guiNetworkState = state;
		gui->SetStateInt("networkState", state);
		gui->HandleNamedEvent("networkState");
	}
}

void axEntity::ServerSendEvent(int eventId, const axBitMsg *msg, bool saveEvent, int excludeClient) const {
	if (!gameLocal.isServer || !gameLocal.isNewFrame) {
		return;
	}
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg outMsg;
	outMsg.Init(buffer, sizeof(buffer));
	// An event that cannot be written is neither sent nor saved.
	if (!gameLocal.WriteNetEvent(outMsg, this, eventId, msg)) {
		return;
	}
	// -1 stands for no excluded client. The exclusion applies to this sending only; SaveNetEvent
	// below is not told of it.
	if (excludeClient != -1) {
		networkSystem->ServerSendReliableMessageExcluding(excludeClient, outMsg);
	} else {
		networkSystem->ServerSendReliableMessage(-1, outMsg);
	}
	if (saveEvent) {
		gameLocal.SaveNetEvent(this, eventId, msg);
	}
}

void axEntity::ClientSendEvent(int eventId, const axBitMsg *msg) const {
	if (!gameLocal.isClient || !gameLocal.isNewFrame) {
		return;
	}
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg outMsg;
	outMsg.Init(buffer, sizeof(buffer));
	if (gameLocal.WriteNetEvent(outMsg, this, eventId, msg)) {
		networkSystem->ClientSendReliableMessage(outMsg);
	}
}

// Returns true for an event known here, even when it is dropped as too old or its sound has no
// local match, and false for an unknown id.
bool axEntity::ClientReceiveEvent(int event, int time, const axBitMsg &msg) {
	switch (event) {
	case EVENT_STARTSOUNDSHADER: {
		// A start at 5000 handled at 6000 still plays; at 6001 its age is 1001 ms and it is
		// dropped.
		const int age = gameLocal.realClientTime - time;
		if (age > 1000) {
			gameLocal.DPrintf("ent 0x%x: start sound shader too old (%d ms)\n", entityNumber, age);
			return true;
		}
		// The index in the message is the sender's and may differ from the local one. A negative
		// result means there is no local sound to play.
		const int index = gameLocal.ClientRemapDecl(DECL_SOUND, msg.ReadLong());
		if (index >= 0) {
			const axSoundShader *shader =
				static_cast<const axSoundShader *>(declManager->DeclByIndex(DECL_SOUND, index, false));
			const int channel = msg.ReadByte();
			StartSoundShader(shader, channel, 0, false, nullptr);
		}
		return true;
	}
	case EVENT_STOPSOUNDSHADER: {
		const int channel = msg.ReadByte();
		StopSound(channel, false);
		return true;
	}
	default:
		return false;
	}
}
