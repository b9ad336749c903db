// Entering and leaving the vehicle in front of the eye. The driver is
// hidden with his weapon while he sits at the vehicle's eyes and shown
// again whichever way he leaves.
#include "game/GameWorld.h"
#include "game/entities/af/AFVehicle.h"
#include "game/entities/player/Player.h"
#include "game/entities/weapon/Weapon.h"
#include "game/physics/Clip.h"
#include "renderer/material/Material.h"

namespace {

// How far in front of the eye a vehicle can be entered.
const float VEHICLE_REACH = 80.0f;

}  // namespace

bool axPlayer::InVehicle() const {
	const axEntity *master = GetBindMaster();
	return master && master->IsType(axAFEntity_Vehicle::Type);
}

void axPlayer::ShowOutsideVehicle() {
	Show();
	if (axWeapon *held = GetWeapon()) {
		held->ShowWorldModel();
	}
}

void axPlayer::UseVehicle() {
	if (InVehicle()) {
		// The vehicle lets him out and shows him again.
		static_cast<axAFEntity_Vehicle *>(GetBindMaster())->Use(this);
		return;
	}
	const axVec3 start = GetEyePosition();
	const axVec3 end = start + viewAngles.ToForward() * VEHICLE_REACH;
	axTraceResult trace;
	gameLocal.clip.Translation(trace, start, end, nullptr, axMat3::identity, CONTENTS_SOLID | CONTENTS_RENDERMODEL,
		this);
	if (trace.fraction >= 1.0f) {
		return;
	}
	axEntity *hit = gameLocal.GetTraceEntity(trace);
	if (!hit || !hit->IsType(axAFEntity_Vehicle::Type)) {
		return;
	}
	axAFEntity_Vehicle *vehicle = static_cast<axAFEntity_Vehicle *>(hit);
	if (vehicle->GetDriver()) {
		return;
	}
	Hide();
	if (axWeapon *held = GetWeapon()) {
		held->HideWeapon();
	}
	vehicle->Use(this);
}
