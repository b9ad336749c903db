// The weapon's frame: the view model placed in its owner's view, lowered and
// raised, kicked by shots; the joints every effect starts from; cinematics.

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "framework/services/SoundSystem.h"

// Places the view model in its owner's view and moves it between raised and lowered. PresentWeapon
// takes the owner's pose, shifts it by the hide offset, then by the shot kick, and only then
// passes it to physics, script, animation and rendering, so those steps work from the final pose.
// LowerWeapon and RaiseWeapon merely set hideStart, hideEnd and hideStartTime, which PresentWeapon
// turns into an offset. The cinematic calls run a script state at once and then use the same
// lowering and raising.
void axWeapon::PresentWeapon(bool showViewModel) {
	playerViewOrigin = owner->firstPersonOrigin;
	playerViewAxis = owner->firstPersonAxis;
	owner->ComputeWeaponViewPose(viewWeaponOrigin, viewWeaponAxis);

	const int elapsed = gameLocal.time - hideStartTime;
	if (elapsed < hideTime) {
		float f = static_cast<float>(elapsed) / static_cast<float>(hideTime);
		// The two curves mirror each other, which lets TransitionStart turn a move round without a
		// jump. With a hideTime of 300 and a positive hideDistance D, a raise broken off at 100
		// stands at D - D/9, or 8/9 D. The lowering then begins as if 200 of its 300 had passed
		// and gives 1 - 1/9, the same 8/9 D.
		if (hideEnd <= hideStart) {
			f = f * f;
		} else {
			f = 1.0f - (1.0f - f) * (1.0f - f);
		}
		hideOffset = hideStart + (hideEnd - hideStart) * f;
	} else {
		hideOffset = hideEnd;
		// The model is hidden only when the lowering has run its full time, and only for a
		// cinematic; a weapon lowered for another reason is not hidden here.
		if (lowered && cinematicDisabled) {
			Hide();
		}
	}
	viewWeaponOrigin += hideOffset * viewWeaponAxis[2];

	const int kickLeft = kickEndTime - gameLocal.time;
	if (kickLeft > 0 && muzzleKickMaxTime > 0) {
		// With a muzzleKickMaxTime of 200, 300 left gives the full kick and 50 left gives a
		// quarter of it, so the kick fades evenly to nothing.
		const float f = static_cast<float>(kickLeft < muzzleKickMaxTime ? kickLeft : muzzleKickMaxTime) /
			static_cast<float>(muzzleKickMaxTime);
		viewWeaponOrigin -= (muzzleKickOffset * f) * viewWeaponAxis;
		viewWeaponAxis = (muzzleKickAngles * f).ToMat3() * viewWeaponAxis;
	}

	GetPhysics()->SetOrigin(viewWeaponOrigin);
	GetPhysics()->SetAxis(viewWeaponAxis);
	UpdateVisuals();

	if (scriptLinked && gameLocal.isNewFrame) {
		UpdateScript();
	}
	UpdateGUI();

	UpdateAnimation();
	renderEntity.viewModelDepthHack = true;
	renderEntity.allowSurfaceInView = owner->entityNumber + 1;
	if (!showViewModel) {
		FreeModelDef();
	} else {
		Present();
	}

	if (axAnimatedEntity *model = GetWorldModel()) {
		if (!gameLocal.isMultiplayer && !g_showPlayerShadow.GetBool() && !pm_thirdPerson.GetBool()) {
			model->renderEntity.suppressShadowInView = owner->entityNumber + 1;
			model->renderEntity.suppressShadowForLight = owner->entityNumber + 100;
		} else {
			model->renderEntity.suppressShadowInView = 0;
		}
	}

	UpdateFrameEffects(showViewModel);

	if (status != WP_READY && sndHum) {
		StopSound(SND_CHANNEL_BODY, false);
	}
	UpdateSound();
}

void axWeapon::GetWeaponAngleOffsets(int *average, float *scale, float *max) const {
	*average = weaponAngleOffsetAverages;
	*scale = weaponAngleOffsetScale;
	*max = weaponAngleOffsetMax;
}

void axWeapon::GetWeaponTimeOffsets(float *time, float *scale) const {
	*time = weaponOffsetTime;
	*scale = weaponOffsetScale;
}

namespace {

// A transition started while another runs begins where the old one stood,
// so the model turns round at the height it had reached.
int TransitionStart(int hideStartTime, int hideTime) {
	const int elapsed = gameLocal.time - hideStartTime;
	return elapsed < hideTime ? gameLocal.time - (hideTime - elapsed) : gameLocal.time;
}

}  // namespace

void axWeapon::LowerWeapon() {
	if (lowered) {
		return;
	}
	hideStart = 0.0f;
	hideEnd = hideDistance;
	hideStartTime = TransitionStart(hideStartTime, hideTime);
	lowered = true;
}

void axWeapon::RaiseWeapon() {
	Show();
	if (!lowered) {
		return;
	}
	hideStart = hideDistance;
	hideEnd = 0.0f;
	hideStartTime = TransitionStart(hideStartTime, hideTime);
	lowered = false;
}

void axWeapon::HideWeapon() {
	Hide();
	HideWorldModel();
	muzzleFlashEnd = 0;
}

void axWeapon::ShowWeapon() {
	Show();
	ShowWorldModel();
}

void axWeapon::HideWorldModel() {
	if (axAnimatedEntity *model = GetWorldModel()) {
		model->Hide();
	}
}

void axWeapon::ShowWorldModel() {
	if (axAnimatedEntity *model = GetWorldModel()) {
		model->Show();
	}
}

bool axWeapon::GetGlobalJointTransform(bool viewModel, int jointHandle, axVec3 &offset, axMat3 &axis) {
	if (viewModel) {
		if (animator.GetJointTransform(jointHandle, gameLocal.time, offset, axis)) {
			offset = viewWeaponOrigin + offset * viewWeaponAxis;
			axis = axis * viewWeaponAxis;
			return true;
		}
	} else if (axAnimatedEntity *model = GetWorldModel()) {
		if (model->GetAnimator()->GetJointTransform(jointHandle, gameLocal.time, offset, axis)) {
			offset = model->GetPhysics()->GetOrigin() + offset * model->GetPhysics()->GetAxis();
			axis = axis * model->GetPhysics()->GetAxis();
			return true;
		}
	}
	// If the joint has no transform or the world model is gone, the caller gets the view weapon's
	// pose, even when the world model was asked for. Only the return value tells the two cases
	// apart.
	offset = viewWeaponOrigin;
	axis = viewWeaponAxis;
	return false;
}

void axWeapon::EnterCinematic() {
	StopSound(SCHANNEL_ANY, false);
	if (scriptLinked) {
		SetState("EnterCinematic", 0);
		thread->Execute();
		for (int i = 0; i < NUM_FLAGS; i++) {
			SetFlag(i, false);
		}
	}
	// Set even when the weapon is already lowered and LowerWeapon returns at once, so that
	// PresentWeapon still hides it.
	cinematicDisabled = true;
	LowerWeapon();
}

void axWeapon::ExitCinematic() {
	cinematicDisabled = false;
	if (scriptLinked) {
		SetState("ExitCinematic", 0);
		thread->Execute();
	}
	RaiseWeapon();
}
