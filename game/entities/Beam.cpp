// axBeam: matching a beam pair, passing the far end to the beam model and
// toggling it on activation.
#include "game/entities/Beam.h"

#include <cstring>

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "lib/core/BitMsgDelta.h"
#include "renderer/RenderParms.h"

CLASS_DECLARATION(axEntity, axBeam)
	EVENT(EV_PostSpawn, axBeam::Event_MatchTarget)
	EVENT(EV_Activate, axBeam::Event_Activate)
END_CLASS

namespace {
// Where the beam model reads its far end and its width.
constexpr int SHADERPARM_BEAM_END_X = 8;
// Follows the far end's x, y and z, which take parameters 8, 9 and 10.
constexpr int SHADERPARM_BEAM_WIDTH = 11;

// Copies the bit pattern instead of converting the value: 1.0f gives 0x3F800000. BitsFloat
// reverses it exactly.
int FloatBits(float f) {
	int bits;
	std::memcpy(&bits, &f, sizeof(bits));
	return bits;
}

float BitsFloat(int bits) {
	float f;
	std::memcpy(&f, &bits, sizeof(f));
	return f;
}
}

void axBeam::Spawn() {
	float width;
	if (spawnArgs.GetFloat("width", "0", width)) {
		renderEntity.shaderParms[SHADERPARM_BEAM_WIDTH] = width;
	}
	SetModel("_BEAM");
	Hide();
	// Matching is posted as an event, not done here, because the target beam may not have spawned
	// yet. The beam stays hidden until then.
	PostEventMS(&EV_PostSpawn, 0);
}

void axBeam::Save(axSaveGame *savefile) const {
	target.Save(savefile);
	master.Save(savefile);
}

void axBeam::Restore(axRestoreGame *savefile) {
	target.Restore(savefile);
	master.Restore(savefile);
}

void axBeam::Event_MatchTarget() {
	// A beam without targets is only a far end: it stays hidden and waits for another beam to
	// become its master.
	if (!targets.Num()) {
		return;
	}
	for (const axEntityPtr<axEntity> &candidate : targets) {
		axEntity *ent = candidate.GetEntity();
		if (ent && ent->IsType(axBeam::Type)) {
			axBeam *beam = static_cast<axBeam *>(ent);
			target = beam;
			// Links both ways: this beam draws toward the target, and the target reports its moves
			// back. The first beam among the targets is taken and the rest are ignored.
			beam->SetMaster(this);
			if (!spawnArgs.GetBool("start_off", "0")) {
				Show();
			}
			return;
		}
	}
	gameLocal.Error("Could not find valid beam target for '%s'", GetName());
}

void axBeam::Show() {
	axEntity::Show();
	// The end may have moved while the beam was hidden, so it is read again.
	if (const axBeam *end = target.GetEntity()) {
		SetBeamTarget(end->GetPhysics()->GetOrigin());
	}
}

void axBeam::SetBeamTarget(const axVec3 &origin) {
	float *end = &renderEntity.shaderParms[SHADERPARM_BEAM_END_X];
	// An unmoved end costs no visual update, though the far beam calls this on every think.
	if (end[0] != origin.x || end[1] != origin.y || end[2] != origin.z) {
		end[0] = origin.x;
		end[1] = origin.y;
		end[2] = origin.z;
		UpdateVisuals();
	}
}

void axBeam::Think() {
	// Once the target is gone from its handle there is no end to draw to.
	if (!IsHidden() && !target.GetEntity()) {
		Hide();
	}
	RunPhysics();
	if (axBeam *drawer = master.GetEntity()) {
		// Sent after RunPhysics, so the drawer gets this think's position, not the last one's.
		drawer->SetBeamTarget(GetPhysics()->GetOrigin());
	}
	Present();
}

void axBeam::Event_Activate(axEntity *) {
	if (IsHidden()) {
		Show();
	} else {
		Hide();
	}
}

void axBeam::WriteToSnapshot(axBitMsgDelta &msg) const {
	GetPhysics()->WriteToSnapshot(msg);
	WriteBindToSnapshot(msg);
	WriteColorToSnapshot(msg);
	for (int i = 0; i < 3; i++) {
		// Sent as all 32 raw bits, so the client gets the exact float. ReadFromSnapshot must read
		// the fields in this same order.
		msg.WriteBits(FloatBits(renderEntity.shaderParms[SHADERPARM_BEAM_END_X + i]), 32);
	}
}

void axBeam::ReadFromSnapshot(const axBitMsgDelta &msg) {
	GetPhysics()->ReadFromSnapshot(msg);
	ReadBindFromSnapshot(msg);
	ReadColorFromSnapshot(msg);
	for (int i = 0; i < 3; i++) {
		renderEntity.shaderParms[SHADERPARM_BEAM_END_X + i] = BitsFloat(msg.ReadBits(32));
	}
	if (msg.HasChanged()) {
		UpdateVisuals();
	}
}
