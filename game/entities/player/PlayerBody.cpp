// The player's body: the landing after a fall, air in vacuum, the heart
// rate with its heartbeat, and the movement conditions of the script.
#include "game/entities/player/Player.h"

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "framework/services/UserInterface.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"
#include "framework/services/SoundSystem.h"

namespace {

const int SOUND_FLAG_PRIVATE = 1;
const int SOUND_FLAG_GLOBAL = 8;

} // namespace

// The condition flags are cleared before every early return, so a landing reported by one call is
// gone at the next. The old origin and velocity are those from before the move. With them the
// speed at the moment of impact is computed, because the physics has already stopped the fall by
// the time this runs.
void axPlayer::CheckLanding(const axVec3 &oldOrigin, const axVec3 &oldVelocity) {
	SetCondition(AI_SOFTLANDING, false);
	SetCondition(AI_HARDLANDING, false);
	if (!physicsObject.HasGroundContacts()) {
		return;
	}
	// This vector points against gravity, so a falling player has a negative speed along it. A
	// result of 0 or more means he was level or rising, which is no landing.
	const axVec3 down = -physicsObject.GetGravityNormal();
	if (oldVelocity * down >= 0.0f) {
		return;
	}
	const int waterLevel = physicsObject.GetWaterLevel();
	if (waterLevel == WATERLEVEL_HEAD) {
		return;
	}
	// One contact with a no-damage surface is enough to spare the player. The view dip and the
	// hard-landing condition still follow below, and only the call to Damage is skipped.
	bool noDamage = false;
	for (int i = 0; i < physicsObject.GetNumContacts(); i++) {
		const axMaterial *material = physicsObject.GetContact(i).material;
		if (material && (material->GetSurfaceFlags() & SURF_NODAMAGE)) {
			noDamage = true;
			StartSound("snd_land_hard", SCHANNEL_ANY, 0, false, nullptr);
			break;
		}
	}
	const float acc = -physicsObject.GetGravity().Length();
	// A world without gravity has no fall to measure.
	if (acc == 0.0f) {
		return;
	}
	// The fall solves dist = vel * t + acc / 2 * t * t for t, with acc negative. A negative den
	// means that no time fits the motion, so nothing is reported.
	const float dist = (physicsObject.GetOrigin() - oldOrigin) * down;
	const float vel = oldVelocity * down;
	const float a = acc / 2.0f;
	const float b = vel;
	const float c = -dist;
	const float den = b * b - 4.0f * a * c;
	if (den < 0.0f) {
		return;
	}
	const float t = (-b - axMath::Sqrt(den)) / (2.0f * a);
	// This is the impact speed, squared and scaled. A speed of 600 gives 360000 * 0.0001 = 36, a
	// soft fall, and 700 gives 49, a hard fall in single player but still a soft one in
	// multiplayer, where the limit is 50. In water to the feet the 49 becomes 24.5, which dips the
	// view without damage.
	float delta = vel + t * acc;
	delta = delta * delta * 0.0001f;
	if (waterLevel == WATERLEVEL_WAIST) {
		delta *= 0.25f;
	} else if (waterLevel == WATERLEVEL_FEET) {
		delta *= 0.5f;
	}
	if (delta < 1.0f) {
		return;
	}
	const float fatal = gameLocal.isMultiplayer ? 75.0f : 65.0f;
	const float hard = gameLocal.isMultiplayer ? 50.0f : 45.0f;
	const char *damageName = nullptr;
	if (delta > fatal) {
		landDeflection = -32;
		damageName = "damage_fatalfall";
	} else if (delta > hard) {
		landDeflection = -24;
		damageName = "damage_hardfall";
	} else if (delta > 30.0f) {
		landDeflection = -16;
		damageName = "damage_softfall";
	} else if (delta > 7.0f) {
		landDeflection = -8;
	} else {
		return;
	}
	landDeflectionTime = gameLocal.time;
	SetCondition(damageName ? AI_HARDLANDING : AI_SOFTLANDING, true);
	if (damageName && !noDamage) {
		// The debounce is set before the call because Damage goes on to Pain when the player
		// survives. Damage turns the null inflictor into the world, so in single player
		// ComputeDamage leaves out the skill factors for a fall.
		painDebounceTime = gameLocal.time + painDelay + 1;
		Damage(nullptr, nullptr, axVec3(0.0f, 0.0f, -1.0f), damageName, 1.0f, -1);
	}
}

// Air is counted in calls, not in milliseconds: one unit lost per call in vacuum and two regained
// per call outside it, up to pm_air. The start and stop sounds and HUD events fire only when
// inVacuum changes, so it is updated after both branches have compared it.
void axPlayer::UpdateAir() {
	if (health <= 0) {
		return;
	}
	bool newInVacuum = false;
	if (gameLocal.vacuumAreaNum != -1 && gameLocal.gameRenderWorld) {
		int area = -1;
		// A player in a single area takes it straight from his PVS list. When he straddles
		// several, the area that holds his origin decides. With no area found he counts as being
		// in air.
		if (GetNumPVSAreas() == 1) {
			area = GetPVSAreas()[0];
		} else if (GetNumPVSAreas() > 1) {
			area = gameLocal.gameRenderWorld->PointInArea(GetPhysics()->GetOrigin());
		}
		newInVacuum = area >= 0 && gameLocal.gameRenderWorld->AreasAreConnected(
									   gameLocal.vacuumAreaNum, area, PS_BLOCK_AIR);
	}
	if (newInVacuum && !inVacuum) {
		StartSound("snd_decompress", SCHANNEL_ANY, SOUND_FLAG_GLOBAL, false, nullptr);
		StartSound("snd_noAir", SND_CHANNEL_BODY2, 0, false, nullptr);
		if (hud) {
			hud->HandleNamedEvent("noAir");
		}
	}
	if (newInVacuum) {
		airLeft--;
		// The last unit can be spent without harm: 1 goes to 0, and only the next call goes below
		// 0 and hurts. The count is put back to 0, so recovery starts from there however long he
		// choked. The delay key, in seconds, spaces the blows.
		if (airLeft < 0) {
			airLeft = 0;
			const axDict *noAir = gameLocal.FindEntityDefDict("damage_noair", false);
			const int delay = noAir ? axMath::TruncateToInt(noAir->GetFloat("delay", "3.0") * 1000.0f) : 3000;
			if (gameLocal.time > lastChokeTime + delay) {
				Damage(nullptr, nullptr, axVec3(0.0f, 0.0f, 0.0f), "damage_noair", 1.0f, -1);
				lastChokeTime = gameLocal.time;
			}
		}
	} else {
		if (inVacuum) {
			StartSound("snd_recompress", SCHANNEL_ANY, SOUND_FLAG_GLOBAL, false, nullptr);
			StopSound(SND_CHANNEL_BODY2, false);
			if (hud) {
				hud->HandleNamedEvent("Air");
			}
		}
		airLeft += 2;
		if (airLeft > pm_air.GetInteger()) {
			airLeft = pm_air.GetInteger();
		}
	}
	inVacuum = newInVacuum;
	if (hud && pm_air.GetInteger() > 0) {
		hud->SetStateInt("player_air", static_cast<int>(100LL * airLeft / pm_air.GetInteger()));
	}
}

// The resting rate rises as health falls, from 70 at health 100 to 80 at health 50, and lost
// stamina moves it toward 115. At health 100 with half the stamina left it is 70 + 45 * 0.5, cut
// to 92. A recent wound adds 15, 10 or 5 beats, and a lastDamageTime of 0 counts as never hurt.
int axPlayer::BaseHeartRate() const {
	const int base = static_cast<int>(90.0f - static_cast<float>(health) * 0.19999999f);
	// A world with "no_stamina" has no stamina to lose.
	const float staminaTerm = pm_stamina.GetFloat() != 0.0f ? 1.0f - stamina / pm_stamina.GetFloat() : 0.0f;
	int rate = axMath::TruncateToInt(static_cast<float>(base) + static_cast<float>(115 - base) * staminaTerm);
	if (lastDamageTime) {
		const int since = gameLocal.time - lastDamageTime;
		if (since < 1000) {
			rate += 15;
		} else if (since < 2500) {
			rate += 10;
		} else if (since < 5000) {
			rate += 5;
		}
	}
	return rate;
}

void axPlayer::AdjustHeartRate(int target, float seconds, float delaySeconds, bool force) {
	// A target already being approached is left alone, since starting again would stretch the
	// change on every call. A new target begins from the current heartRate, so the rate doesn't
	// jump.
	if (heartRateTransition.endValue == static_cast<float>(target)) {
		return;
	}
	if (Condition(AI_DEAD) && !force) {
		return;
	}
	heartAdjustTime = gameLocal.time;
	heartRateTransition.Init(static_cast<float>(gameLocal.time) + delaySeconds * 1000.0f, seconds * 1000.0f,
		static_cast<float>(heartRate), static_cast<float>(target));
}

void axPlayer::UpdateHeartRate() {
	const int base = static_cast<int>(90.0f - static_cast<float>(health) * 0.19999999f);
	if (inventory.powerUpBits & (1 << POWERUP_ADRENALINE)) {
		heartRate = 135;
	} else {
		heartRate = static_cast<int>(heartRateTransition.Value(static_cast<float>(gameLocal.time)));
		if (health >= 0 && gameLocal.time > heartAdjustTime + 2500) {
			AdjustHeartRate(BaseHeartRate(), 2.5f, 0.0f, false);
		}
	}
	// A heart that has stopped beats no more.
	if (heartRate <= 0) {
		return;
	}
	// The gap between beats is 60000 ms over the rate, so 120 beats a minute gives one every 500
	// ms.
	if (gameLocal.time - lastBeatTime <= 60000 / heartRate) {
		return;
	}
	bool beat = false;
	float volume = -40.0f;
	if (health > 0 && heartRate > 70) {
		// The volume grows with the distance above the resting rate: at health 100, a rate of 100
		// gives 30 / 60 * 45 - 40 = -17.5. Base is at most 89 while health is positive, so the
		// divisor stays above 0.
		volume = static_cast<float>(heartRate - base) / static_cast<float>(130 - base) * 45.0f - 40.0f;
		beat = true;
	} else if (health <= 0) {
		// After death the beat fades with the falling rate, from 15 at a rate of 70 down to -40 at
		// 30, which counts as silence.
		float f = static_cast<float>(heartRate - 30) / 40.0f;
		f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
		volume = f * 55.0f - 40.0f;
		beat = true;
	}
	if (beat && volume != -40.0f) {
		SetSoundVolume(volume);
		StartSound("snd_heartbeat", SND_CHANNEL_HEART, SOUND_FLAG_PRIVATE, false, nullptr);
		SetSoundVolume(0.0f);
	}
	lastBeatTime = gameLocal.time;
}

void axPlayer::UpdateMoveConditions() {
	// The pushed velocity is taken out so that riding a mover doesn't count as walking.
	const axVec3 velocity = physicsObject.GetLinearVelocity() - physicsObject.GetPushedLinearVelocity();
	const bool onGround = Condition(AI_ONGROUND);
	bool forward = false, backward = false, left = false, right = false;
	if (influenceLevel) {
		// Under an influence the player does not walk.
	} else if (gameLocal.time - lastDamageTime <= 499) {
		// For half a second after a wound the real motion picks the direction instead of the keys,
		// so a knocked-back player steps the way he is thrown. Axis 1 points left, hence the
		// positive side for a left strafe.
		const axMat3 axis = viewAngles.ToMat3();
		const float ahead = velocity * axis[0];
		const float side = velocity * axis[1];
		forward = onGround && ahead > 20.01f;
		backward = onGround && ahead < -20.01f;
		left = onGround && side > 20.01f;
		right = onGround && side < -20.01f;
	} else if (bobSpeed > 5.0f) {
		forward = onGround && userCommand.forwardMove > 0;
		backward = onGround && userCommand.forwardMove < 0;
		left = onGround && userCommand.rightMove < 0;
		right = onGround && userCommand.rightMove > 0;
	}
	SetCondition(AI_FORWARD, forward);
	SetCondition(AI_BACKWARD, backward);
	SetCondition(AI_STRAFE_LEFT, left);
	SetCondition(AI_STRAFE_RIGHT, right);
	SetCondition(AI_RUN, (userCommand.buttons & BUTTON_RUN) &&
							 (pm_stamina.GetFloat() == 0.0f || stamina > pm_staminathreshold.GetFloat()));
	// Killed reads this flag to tell a first death from a blow on a corpse. Damage therefore calls
	// Killed straight after lowering health, before this line can set the flag.
	SetCondition(AI_DEAD, health <= 0);
}
