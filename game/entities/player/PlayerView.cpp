// The player's view: recoil and damage kicks, shakes, fades and flashes,
// blood blobs, and the berserk, double and influence visions.
#include "game/entities/player/PlayerView.h"

#include <cmath>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "framework/services/UserInterface.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"

// Turns hits, recoil, fades and power-ups into end times and amounts, which drawing later compares
// with the clock. ApplyDamageKick, ApplyRecoil and StartFade store that state; Draw then picks one
// way to show the scene: influence, double vision, berserk or plain. Each of them goes through
// DrawScene, which lays blobs, HUD and tints over the world, and the double and berserk visions
// stretch a captured image of its result over the screen. Fades run on the client's real time, the
// other effects on game time. An owner must be set before Draw is called.
axPlayerView::axPlayerView() {
	captureMaterial = declManager->FindMaterial("_scratch");
	lowHealthMaterial = declManager->FindMaterial("textures/decals/tunnel");
	armorFlashMaterial = declManager->FindMaterial("armorViewEffect");
	berserkTintMaterial = declManager->FindMaterial("textures/decals/berserk");
	lagometerMaterial = declManager->FindMaterial("textures/sfx/lagometer", false);
	infraredMaterial = declManager->FindMaterial("textures/decals/irblend");
	bloodMaterial = declManager->FindMaterial("textures/decals/bloodspray");
	novaTintMaterial = declManager->FindMaterial("textures/decals/novavision");
	ResetEffects();
}

// The times go 99999 ms into the past, so neither the double vision nor the kick is running
// whatever the clock says: at game time 5000 they end at -94999. The impulse time is kept in
// seconds and may come out negative, which ApplyDamageKick takes as no earlier hit.
void axPlayerView::ResetEffects() {
	lastImpulseTime = static_cast<float>(gameLocal.time - 99999) * 0.001f;
	doubleVisionEnd = kickEnd = gameLocal.time - 99999;
	for (axScreenBlob &blob : damageBlobs) {
		// DrawScene skips a blob whose end is not after the current time, so this clears the marks
		// at once.
		blob.endTime = gameLocal.time;
	}
	// Zero means no fade at all: DrawFade returns early and StartFade uses the start colour it is
	// given.
	fadeEnd = 0;
	novaTint = false;
}

// Picks the slot for a new mark by the earliest end time. Finished marks therefore go before
// running ones, and with all slots running the one nearest its end is overwritten. On equal times
// the lowest slot wins.
axScreenBlob *axPlayerView::OldestBlob() {
	axScreenBlob *oldest = &damageBlobs[0];
	for (axScreenBlob &blob : damageBlobs) {
		if (blob.endTime < oldest->endTime) {
			oldest = &blob;
		}
	}
	return oldest;
}

void axPlayerView::ApplyRecoil(const axDict &weaponDef) {
	const int recoil = weaponDef.GetInt("recoilTime");
	// Recoil shares kickEnd with damage, so an earlier recoil still running blocks this one too,
	// and rapid fire doesn't stack kicks.
	if (recoil && kickEnd < gameLocal.time) {
		kickAmount = weaponDef.GetAngles("recoilAngles", "5 0 0");
		kickEnd = static_cast<int>(static_cast<float>(gameLocal.time) + g_kickTime.GetFloat() * recoil);
	}
}

void axPlayerView::ApplyDamageKick(const axVec3 &localKickDir, const axDict *damageDef) {
	// A hit at 10000 ms drops the hits up to 10149, blobs and double vision included. Dropped hits
	// don't move lastImpulseTime, so steady damage still gets through once the 150 ms are over.
	if (lastImpulseTime > 0.0f && static_cast<int>(lastImpulseTime * 1000.0f) + 150 > gameLocal.time) {
		return;
	}
	const float dvTime = damageDef->GetFloat("dv_time");
	if (dvTime != 0.0f) {
		// Double vision adds up: a finished one is first brought to the present, a running one is
		// extended from its end. With 600 ms left and 1000 to add, 1600 remain, up to the limit of
		// 5000 ms from now.
		if (doubleVisionEnd < gameLocal.time) {
			doubleVisionEnd = gameLocal.time;
		}
		doubleVisionEnd = axMath::TruncateToInt(static_cast<float>(doubleVisionEnd) + g_dvTime.GetFloat() * dvTime);
		if (doubleVisionEnd > gameLocal.time + 5000) {
			doubleVisionEnd = gameLocal.time + 5000;
		}
	}
	const float kickTime = damageDef->GetFloat("kick_time");
	if (kickTime != 0.0f) {
		// Unlike double vision, a new kick replaces the running one instead of extending it.
		kickEnd = axMath::TruncateToInt(static_cast<float>(gameLocal.time) + g_kickTime.GetFloat() * kickTime);
		// Forward and vertical force tip the pitch; sideways force turns the roll fully and the
		// yaw by half. A direction of (0, 1, 0) gives pitch 0, yaw 0.5 and roll 1.
		kickAmount = axAngles(localKickDir.x + localKickDir.z, localKickDir.y * 0.5f, localKickDir.y);
		const float amplitude = damageDef->GetFloat("kick_amplitude");
		// A missing or zero amplitude leaves the kick unscaled rather than cancelling it.
		if (amplitude != 0.0f) {
			kickAmount *= amplitude;
		}
	}
	const float blobTime = damageDef->GetFloat("blob_time");
	if (blobTime != 0.0f) {
		axScreenBlob *blob = OldestBlob();
		blob->fadeStartTime = gameLocal.time;
		blob->endTime = axMath::TruncateToInt(static_cast<float>(gameLocal.time) + blobTime * g_blobTime.GetFloat());
		blob->material = declManager->FindMaterial(damageDef->GetString("mtr_blob"));
		// The mask gives 0 to 63, so each mark lands between 32 units before and 31 units past its
		// defined place.
		blob->x = damageDef->GetFloat("blob_x") + static_cast<float>((gameLocal.random.RandomInt() & 63) - 32);
		blob->y = damageDef->GetFloat("blob_y") + static_cast<float>((gameLocal.random.RandomInt() & 63) - 32);
		// One scale from 224/256 to 287/256, about 0.88 to 1.12, serves both width and height, so
		// the mark keeps its proportions.
		const float scale = static_cast<float>((gameLocal.random.RandomInt() & 63) + 224) / 256.0f;
		blob->width = damageDef->GetFloat("blob_width") * g_blobSize.GetFloat() * scale;
		blob->height = damageDef->GetFloat("blob_height") * g_blobSize.GetFloat() * scale;
		blob->texS1 = blob->texT1 = 0.0f;
		blob->texS2 = blob->texT2 = 1.0f;
	}
	// Stamped in seconds for each accepted hit, whatever effects it had; the low-health tunnel
	// also passes this time to its material.
	lastImpulseTime = static_cast<float>(gameLocal.time) * 0.001f;
}

// The kick follows the square of the milliseconds left, so a longer kick also starts stronger.
// With an amount of 5 and an amplitude of 0.0001, 200 ms left give 20 degrees and 100 ms give 5.
// Each angle is held within 70 degrees.
axAngles axPlayerView::KickAngles() const {
	axAngles angles(0.0f, 0.0f, 0.0f);
	if (gameLocal.time >= kickEnd) {
		return angles;
	}
	const float t = static_cast<float>(kickEnd - gameLocal.time);
	for (int i = 0; i < 3; i++) {
		const float a = kickAmount[i] * t * t * g_kickAmplitude.GetFloat();
		angles[i] = a < -70.0f ? -70.0f : (a > 70.0f ? 70.0f : a);
	}
	return angles;
}

// Draws new random angles on each call, scaled by the sound world's shake at the owner's eye.
// Without a sound world or owner the angles return to zero.
void axPlayerView::UpdateShake() {
	const float amplitude = gameLocal.gameSoundWorld && owner
		? gameLocal.gameSoundWorld->CurrentShakeAmplitudeForPosition(gameLocal.time, owner->firstPersonOrigin)
		: 0.0f;
	for (int i = 0; i < 3; i++) {
		shakeAngles[i] = gameLocal.random.CRandomFloat() * amplitude;
	}
}

void axPlayerView::StartFade(const axVec4 &from, const axVec4 &color, int durationMs) {
	// A fade that is running, or held at its end colour, hands its present colour to the next one,
	// so the screen doesn't jump.
	fadeStart = fadeEnd ? fadeCurrent : from;
	fadeTarget = color;
	if (durationMs > 0) {
		fadeStep = 1.0f / static_cast<float>(durationMs);
		fadeEnd = gameLocal.realClientTime + durationMs;
	} else {
		fadeCurrent = color;
		fadeStep = 0.0f;
		// An immediate colour still needs a nonzero end, or DrawFade would take it as no fade; at
		// real time 0 it becomes 1.
		fadeEnd = gameLocal.realClientTime ? gameLocal.realClientTime : 1;
	}
}

void axPlayerView::Flash(int durationMs) {
	StartFade(axVec4(0.0f, 0.0f, 0.0f, 1.0f), axVec4(0.0f, 0.0f, 0.0f, 0.0f), durationMs);
	// Set after StartFade, which would otherwise begin from the present colour of a running fade
	// instead of white.
	fadeStart = axVec4(1.0f, 1.0f, 1.0f, 1.0f);
}

// The start is black with the opposite alpha: a fade to an opaque colour begins clear, a fade to a
// clear one begins in full black.
void axPlayerView::Fade(const axVec4 &color, int durationMs) {
	StartFade(axVec4(0.0f, 0.0f, 0.0f, 1.0f - color.w), color, durationMs);
}

void axPlayerView::DrawFullScreen(const axMaterial *material, const axVec4 &color) const {
	PlayerView_DrawPicture(0.0f, 0.0f, SCREEN_WIDTH, SCREEN_HEIGHT, axVec4(0.0f, 0.0f, 1.0f, 1.0f), material, color);
}

void axPlayerView::DrawFade() {
	if (!fadeEnd) {
		return;
	}
	const int msec = fadeEnd - gameLocal.realClientTime;
	if (msec <= 0) {
		fadeCurrent = fadeTarget;
		// A fade that ends clear is finished. One that ends in a visible colour keeps its nonzero
		// end time and is drawn every frame until another fade replaces it.
		if (fadeCurrent.w == 0.0f) {
			fadeEnd = 0;
			return;
		}
	} else {
		// The share of the start colour falls from 1 to 0: with 250 of 1000 ms left, a quarter is
		// start and three quarters target.
		const float t = static_cast<float>(msec) * fadeStep;
		fadeCurrent = fadeStart * t + fadeTarget * (1.0f - t);
	}
	if (fadeCurrent.w != 0.0f) {
		DrawFullScreen(declManager->FindMaterial("_white"), fadeCurrent);
	}
}

void axPlayerView::DrawScene(axUserInterface *hud, const renderView_t *view) {
	if (!view || !gameLocal.gameRenderWorld) {
		return;
	}
	// The listener is placed from the unshaken view and before the PDA's early return, so hearing
	// goes on while the PDA covers the scene.
	if (gameLocal.gameSoundWorld) {
		const char *location = hud ? hud->State().GetString("location") : "Undefined";
		gameLocal.gameSoundWorld->PlaceListener(
			view->viewOrigin, view->viewAxis, owner->entityNumber + 1, gameLocal.time, location);
	}
	if (owner->pdaOpen && owner->pdaGui) {
		// No scene gives the frame the game's time: without it the PDA's
		// video would run by the wall clock, on in a paused or fixed-tic game.
		PlayerView_SetScreenTime(gameLocal.time);
		owner->pdaGui->Redraw(gameLocal.time);
		return;
	}
	// The shake turns a copy, so it never builds up in the player's own view.
	renderView_t shaken = *view;
	shaken.viewAxis = ShakeAxis() * view->viewAxis;
	gameLocal.gameRenderWorld->RenderScene(&shaken);
	if (owner->spectating) {
		return;
	}
	// The test material and the statistics screen show in third person too.
	if (!pm_thirdPerson.GetBool() && !g_skipViewEffects.GetBool()) {
		for (axScreenBlob &blob : damageBlobs) {
			// Besides hiding finished marks, this keeps the divisor below above zero for a mark
			// that has already started.
			if (blob.endTime <= gameLocal.time) {
				continue;
			}
			blob.y += blob.drift;
			float fade = static_cast<float>(blob.endTime - gameLocal.time) /
				static_cast<float>(blob.endTime - blob.fadeStartTime);
			if (fade > 1.0f) {
				fade = 1.0f;
			}
			if (fade != 0.0f) {
				PlayerView_DrawPicture(blob.x, blob.y, blob.width, blob.height,
					axVec4(blob.texS1, blob.texT1, blob.texS2, blob.texT2), blob.material, axVec4(1.0f, 1.0f, 1.0f, fade));
			}
		}
		owner->DrawHud(hud);
		// The armour flash lasts 250 ms: 50 ms after the pulse its alpha is 0.8.
		const float pulse = static_cast<float>(gameLocal.time - owner->lastArmorPulseTime) / 250.0f;
		if (pulse > 0.0f && pulse < 1.0f) {
			DrawFullScreen(armorFlashMaterial, axVec4(1.0f, 1.0f, 1.0f, 1.0f - pulse));
		}
		// A nonzero test value replaces health for the strength only; the choice between the dead
		// and living looks still uses the owner's real health.
		const float health = g_testHealthVision.GetFloat() != 0.0f ? g_testHealthVision.GetFloat()
																   : static_cast<float>(owner->health);
		float alpha = health / 100.0f;
		alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
		if (alpha < 1.0f) {
			// The tunnel's material reads its red and alpha as parameters.
			if (owner->health <= 0) {
				// The dead get the running game time in red and alpha 0; the living get the time
				// of the last hit and their health fraction, such as 0.25 at 25 health.
				DrawFullScreen(lowHealthMaterial, axVec4(static_cast<float>(gameLocal.time) / 1000.0f, 1.0f, 1.0f, 0.0f));
			} else {
				DrawFullScreen(lowHealthMaterial, axVec4(lastImpulseTime, 1.0f, 1.0f, alpha));
			}
		}
		if (const int berserk = BerserkLeft()) {
			// Full tint until the last ten seconds, then fading: 4000 ms left give 0.4.
			DrawFullScreen(berserkTintMaterial, axVec4(1.0f, 1.0f, 1.0f, berserk < 10000 ? berserk / 10000.0f : 1.0f));
		}
		if (novaTint) {
			DrawFullScreen(novaTintMaterial, axVec4(1.0f, 1.0f, 1.0f, 1.0f));
		}
	}
	if (g_testPostProcess.GetString()[0]) {
		const axMaterial *material = declManager->FindMaterial(g_testPostProcess.GetString(), false);
		if (!material) {
			gameLocal.Printf("Material not found.\n");
			// Clearing the name keeps the message from printing again every frame.
			g_testPostProcess.SetString("");
		} else {
			DrawFullScreen(material, axVec4(1.0f, 1.0f, 1.0f, 1.0f));
		}
	}
	if (owner->statsScreenOpen && owner->statsGui) {
		owner->statsGui->Redraw(gameLocal.time);
	}
}

int axPlayerView::BerserkLeft() const {
	if (!owner->PowerUpActive(POWERUP_BERSERK)) {
		return 0;
	}
	const int left = owner->inventory.powerUpEndTime[POWERUP_BERSERK] - gameLocal.time;
	return left > 0 ? left : 0;
}

// The crop has to come before the scene, and the capture ends it. HUD and tints are captured too,
// as DrawScene draws them.
void axPlayerView::DrawCapturedScene(axUserInterface *hud, const renderView_t *view) {
	PlayerView_CropRender(512, 256);
	DrawScene(hud, view);
	PlayerView_CaptureRender("_scratch", true);
}

void axPlayerView::DrawDoubleVision(axUserInterface *hud, const renderView_t *view, int offset) {
	if (!g_doubleVision.GetBool()) {
		DrawScene(hud, view);
		return;
	}
	// The swing grows with the offset up to half the image, so a hit's double vision settles as
	// its time runs out.
	float scale = static_cast<float>(offset) * g_dvAmplitude.GetFloat();
	if (scale > 0.5f) {
		scale = 0.5f;
	}
	const float shift = std::fabs(scale * std::sin(std::sqrt(static_cast<float>(offset)) * g_dvFrequency.GetFloat()));
	DrawCapturedScene(hud, view);
	// Under berserk the copies are red.
	const bool red = gameLocal.time < owner->inventory.powerUpEndTime[POWERUP_BERSERK];
	const float green = red ? 0.0f : 1.0f;
	// With a shift of 0.1 the first copy shows 0.1 to 1 of the image's width and the half-clear
	// second shows 0 to 0.9, both stretched to the full screen.
	PlayerView_DrawPicture(0.0f, 0.0f, 640.0f, 480.0f, axVec4(shift, 1.0f, 1.0f, 0.0f), captureMaterial,
		axVec4(1.0f, green, green, 1.0f));
	PlayerView_DrawPicture(0.0f, 0.0f, 640.0f, 480.0f, axVec4(0.0f, 1.0f, 1.0f - shift, 0.0f), captureMaterial,
		axVec4(1.0f, green, green, 0.5f));
}

void axPlayerView::DrawBerserkVision(axUserInterface *hud, const renderView_t *view) {
	DrawCapturedScene(hud, view);
	PlayerView_DrawPicture(0.0f, 0.0f, 640.0f, 480.0f, axVec4(0.0f, 1.0f, 1.0f, 0.0f), captureMaterial,
		axVec4(1.0f, 1.0f, 1.0f, 1.0f));
}

void axPlayerView::DrawInfluenceVision(axUserInterface *hud, const renderView_t *view) {
	float pct = 1.0f;
	const axEntity *ent = owner->influenceEntity;
	if (ent && owner->influenceRadius != 0.0f) {
		const float distance = (ent->GetPhysics()->GetOrigin() - owner->GetPhysics()->GetOrigin()).Length();
		if (distance < owner->influenceRadius) {
			const float t = distance / owner->influenceRadius;
			// Strength falls with distance inside the radius: 100 units away in a radius of 400
			// gives 0.75.
			pct = 1.0f - (t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
		}
	}
	if (owner->influenceMaterial) {
		DrawScene(hud, view);
		// The overlay is drawn after the scene is copied, so a material sampling that image finds
		// the current frame. No crop was begun, so none is ended.
		PlayerView_CaptureRender("_currentRender", false);
		DrawFullScreen(owner->influenceMaterial, axVec4(1.0f, 1.0f, 1.0f, pct));
	} else if (!ent) {
		DrawScene(hud, view);
	} else {
		// The game time in milliseconds taken as radians.
		const int offset = static_cast<int>(25.0f + std::sin(static_cast<float>(gameLocal.time)));
		// The offset takes the place of the milliseconds left that Draw passes after a hit; half
		// strength turns 25 into 12, and at 0 the copies coincide.
		DrawDoubleVision(hud, view, static_cast<int>(static_cast<float>(offset) * pct));
	}
}

void axPlayerView::Draw(axUserInterface *hud) {
	const renderView_t *view = owner->GetRenderView();
	// Skipping the effects also leaves out the fade and the lagometer.
	if (g_skipViewEffects.GetBool()) {
		DrawScene(hud, view);
		return;
	}
	if (owner->influenceMaterial || owner->influenceEntity) {
		DrawInfluenceVision(hud, view);
	} else if (gameLocal.time < doubleVisionEnd) {
		DrawDoubleVision(hud, view, doubleVisionEnd - gameLocal.time);
	} else if (BerserkLeft()) {
		DrawBerserkVision(hud, view);
	} else {
		DrawScene(hud, view);
	}
	// Drawn after the chosen vision, so the fade covers the HUD and stays out of the captured
	// image.
	DrawFade();
	if (net_clientLagOMeter.GetBool() && lagometerMaterial && gameLocal.isClient) {
		PlayerView_DrawPicture(10.0f, 380.0f, 64.0f, 64.0f, axVec4(0.0f, 0.0f, 1.0f, 1.0f), lagometerMaterial,
			axVec4(1.0f, 1.0f, 1.0f, 1.0f));
	}
}

// Restore must read the same values in the same order, so a change here needs its twin there. The
// lagometer's material isn't written; the constructor finds it.
void axPlayerView::Save(axSaveGame *savefile) const {
	for (const axScreenBlob &blob : damageBlobs) {
		savefile->WriteMaterial(blob.material);
		savefile->WriteFloat(blob.x);
		savefile->WriteFloat(blob.y);
		savefile->WriteFloat(blob.width);
		savefile->WriteFloat(blob.height);
		savefile->WriteFloat(blob.texS1);
		savefile->WriteFloat(blob.texT1);
		savefile->WriteFloat(blob.texS2);
		savefile->WriteFloat(blob.texT2);
		savefile->WriteInt(blob.endTime);
		savefile->WriteInt(blob.fadeStartTime);
		savefile->WriteFloat(blob.drift);
	}
	savefile->WriteInt(doubleVisionEnd);
	savefile->WriteMaterial(captureMaterial);
	savefile->WriteInt(kickEnd);
	savefile->WriteAngles(kickAmount);
	savefile->WriteBool(novaTint);
	savefile->WriteMaterial(lowHealthMaterial);
	savefile->WriteMaterial(armorFlashMaterial);
	savefile->WriteMaterial(berserkTintMaterial);
	savefile->WriteMaterial(infraredMaterial);
	savefile->WriteMaterial(bloodMaterial);
	savefile->WriteMaterial(novaTintMaterial);
	savefile->WriteFloat(lastImpulseTime);
	savefile->WriteVec4(fadeCurrent);
	savefile->WriteVec4(fadeTarget);
	savefile->WriteVec4(fadeStart);
	savefile->WriteFloat(fadeStep);
	savefile->WriteInt(fadeEnd);
	savefile->WriteAngles(shakeAngles);
	savefile->WriteObject(owner);
	savefile->WriteRenderView(savedView);
}

void axPlayerView::Restore(axRestoreGame *savefile) {
	for (axScreenBlob &blob : damageBlobs) {
		savefile->ReadMaterial(blob.material);
		savefile->ReadFloat(blob.x);
		savefile->ReadFloat(blob.y);
		savefile->ReadFloat(blob.width);
		savefile->ReadFloat(blob.height);
		savefile->ReadFloat(blob.texS1);
		savefile->ReadFloat(blob.texT1);
		savefile->ReadFloat(blob.texS2);
		savefile->ReadFloat(blob.texT2);
		savefile->ReadInt(blob.endTime);
		savefile->ReadInt(blob.fadeStartTime);
		savefile->ReadFloat(blob.drift);
	}
	savefile->ReadInt(doubleVisionEnd);
	savefile->ReadMaterial(captureMaterial);
	savefile->ReadInt(kickEnd);
	savefile->ReadAngles(kickAmount);
	savefile->ReadBool(novaTint);
	savefile->ReadMaterial(lowHealthMaterial);
	savefile->ReadMaterial(armorFlashMaterial);
	savefile->ReadMaterial(berserkTintMaterial);
	savefile->ReadMaterial(infraredMaterial);
	savefile->ReadMaterial(bloodMaterial);
	savefile->ReadMaterial(novaTintMaterial);
	savefile->ReadFloat(lastImpulseTime);
	savefile->ReadVec4(fadeCurrent);
	savefile->ReadVec4(fadeTarget);
	savefile->ReadVec4(fadeStart);
	savefile->ReadFloat(fadeStep);
	savefile->ReadInt(fadeEnd);
	savefile->ReadAngles(shakeAngles);
	axClass *obj = nullptr;
	savefile->ReadObject(obj);
	// An absent object or one that is no player leaves the owner null.
	owner = obj && obj->IsType(axPlayer::Type) ? static_cast<axPlayer *>(obj) : nullptr;
	savefile->ReadRenderView(savedView);
}
