// The space shooter's kinds of entity: asteroids, astronauts, power-ups,
// explosions, points and projectiles.
#include "gui/GuiDrawContext.h"
#include "gui/GuiSaveStream.h"
#include "gui/arcade/GameSSDWindow.h"
#include "gui/arcade/SSDEntity.h"
#include "gui/arcade/SSDPools.h"

namespace {

// Gives each kind of entity its Init, its motion per tick and its save record. Init resets the
// slot and then sets the kind's values; Tick later calls Advance, which moves the entity and, for
// the timed kinds and projectiles, sets expired when it is done. Power-ups also act on the window
// when shot or reached, and explosions can expire the entity they are anchored to. Each save
// method calls its base first, and the matching load reads the fields in the same order and stops
// at the first failure.
const char *const powerupMaterials[POWERUP_EFFECT_COUNT][2] = {
	{"game/SSD/powerupHealthClosed", "game/SSD/powerupHealthOpen"},
	{"game/SSD/powerupSuperBlasterClosed", "game/SSD/powerupSuperBlasterOpen"},
	{"game/SSD/powerupNukeClosed", "game/SSD/powerupNukeOpen"},
	{"game/SSD/powerupRescueClosed", "game/SSD/powerupRescueOpen"},
	{"game/SSD/powerupBonusPointsClosed", "game/SSD/powerupBonusPointsOpen"},
	{"game/SSD/powerupDamageClosed", "game/SSD/powerupDamageOpen"},
};

// Power-ups start at this depth and fly towards depth 0.
constexpr float SPAWN_DEPTH = 3000.0f;

} // namespace

const char *SSD_PowerupMaterial(int effect, bool opened) {
	return effect >= 0 && effect < POWERUP_EFFECT_COUNT ? powerupMaterials[effect][opened ? 1 : 0] : nullptr;
}

// Movers.
void SSDMover::Advance() {
	// Step is in milliseconds and velocity in units per second: at a speed of 200, a 16 ms step
	// moves 3.2 units.
	position += velocity * (static_cast<float>(step) * 0.001f);
	// One turn per second is 360 degrees per 1000 ms, hence 0.36 per millisecond. A spin of 1 over
	// 16 ms adds 5.76 degrees.
	angle += spin * 0.36f * static_cast<float>(step);
	// One correction of 360 per tick is enough only while a tick turns the entity by less than a
	// full turn.
	if (!(angle < 360.0f)) {
		angle -= 360.0f;
	} else if (angle < 0.0f) {
		angle += 360.0f;
	}
}

void SSDMover::WriteToSaveGame(axFile *file) {
	SSDEntity::WriteToSaveGame(file);
	axGuiSaveBlock block;
	block.PutVec3(velocity);
	block.PutFloat(spin);
	block.Write(file);
}

bool SSDMover::ReadFromSaveGame(axFile *file, axGameSSDWindow *w) {
	axGuiSaveBlock block;
	if (!SSDEntity::ReadFromSaveGame(file, w) || !block.Read(file, 16)) {
		return false;
	}
	velocity = block.GetVec3();
	spin = block.GetFloat();
	return true;
}

// Asteroids.
void SSDAsteroid::Init(axGameSSDWindow *w, const axVec3 &at, const axVec2 &extent, float speed, float turns,
	int hits) {
	Reset();
	SetWindow(w);
	kind = SSD_ASTEROID;
	// Negative z points towards the player, so a positive speed brings the asteroid closer.
	SetMotion(axVec3(0, 0, -speed), turns);
	SetMaterial("game/SSD/asteroid");
	SetSize(extent);
	// The longer side sets the radius, and 0.3 of it is the hit radius: an extent of 100 by 80
	// gives 100 and 30.
	SetRadius(extent.x > extent.y ? extent.x : extent.y, 0.3f);
	// Takes one draw from the shared sequence; adding or moving a draw changes every later random
	// result.
	SetAngle(static_cast<float>(ssdRandom.RandomInt(360)));
	SetPosition(at);
	health = hits;
}

void SSDAsteroid::WriteToSaveGame(axFile *file) {
	SSDMover::WriteToSaveGame(file);
	GuiSaveInt(file, health);
}

bool SSDAsteroid::ReadFromSaveGame(axFile *file, axGameSSDWindow *w) {
	return SSDMover::ReadFromSaveGame(file, w) && GuiRestoreInt(file, health);
}

// Astronauts.
void SSDAstronaut::Init(axGameSSDWindow *w, const axVec3 &at, float speed, float turns, int hits) {
	Reset();
	SetWindow(w);
	kind = SSD_ASTRONAUT;
	SetMotion(axVec3(0, 0, -speed), turns);
	SetMaterial("game/SSD/astronaut");
	SetAngle(static_cast<float>(ssdRandom.RandomInt(360)));
	SetSize(axVec2(256, 256));
	// The hit radius becomes 256 * 0.3 = 76.8.
	SetRadius(256, 0.3f);
	SetPosition(at);
	health = hits;
}

void SSDAstronaut::WriteToSaveGame(axFile *file) {
	SSDMover::WriteToSaveGame(file);
	GuiSaveInt(file, health);
}

bool SSDAstronaut::ReadFromSaveGame(axFile *file, axGameSSDWindow *w) {
	return SSDMover::ReadFromSaveGame(file, w) && GuiRestoreInt(file, health);
}

// Power-ups.
void SSDPowerup::Init(axGameSSDWindow *w, float speed, float turns) {
	Reset();
	SetWindow(w);
	SetMotion(axVec3(0, 0, -speed), turns);
	opened = 0;
	// The draws come in a fixed order: x from -320 to 319, y from -240 to 239, then the effect.
	// The angle takes no draw and starts at 0.
	const float x = static_cast<float>(ssdRandom.RandomInt(640) - 320);
	const float y = static_cast<float>(ssdRandom.RandomInt(480) - 240);
	SetPosition(axVec3(x, y, SPAWN_DEPTH));
	SetSize(axVec2(200, 200));
	SetRadius(200, 0.3f);
	kind = SSD_POWERUP;
	// Yields 0 to 6. Since 6 also becomes health, health has two of the seven results and each
	// other effect one.
	effect = ssdRandom.RandomInt(7);
	if (effect == POWERUP_EFFECT_COUNT) {
		// The seventh draw is a second chance of health.
		effect = POWERUP_EFFECT_HEALTH;
	}
	SetMaterial(SSD_PowerupMaterial(effect, false));
}

void SSDPowerup::OnShot(int) {
	if (opened) {
		// The explosion expires the power-up when it ends, 300 ms later. Until then unhittable
		// stops further hits on it.
		window->Explode(this, 2.0f, 300, 0, true, true);
		window->PlayArcadeSound("arcade_explode");
		unhittable = true;
		inert = true;
		return;
	}
	// Here killAnchor is false, so the power-up outlives the flash and flies on, now open.
	window->Explode(this, 2.0f, 300, 0, false, true);
	opened = 1;
	// A loaded effect is not range-checked, so the name can be null, and SetMaterial reads its
	// first character.
	if (const char *name = SSD_PowerupMaterial(effect, true)) {
		SetMaterial(name);
	}
}

void SSDPowerup::OnReachPlayer() {
	if (opened == 1) {
		Apply();
	}
	// Expired is set after Apply because the effect may still use this entity, as the bonus points
	// do for their position.
	expired = true;
}

void SSDPowerup::Apply() {
	switch (effect) {
	case POWERUP_EFFECT_HEALTH: window->HealPlayer(10); break;
	case POWERUP_EFFECT_SUPERBLASTER: window->StartSuperBlaster(); break;
	case POWERUP_EFFECT_NUKE: window->Nuke(); break;
	case POWERUP_EFFECT_RESCUE: window->RescueAll(); break;
	// Gives 100 to 500 points in steps of 100.
	case POWERUP_EFFECT_BONUSPOINTS: window->AddPoints(this, (ssdRandom.RandomInt(5) + 1) * 100); break;
	case POWERUP_EFFECT_DAMAGE:
		window->DamagePlayer(10);
		window->PlayArcadeSound("arcade_explode");
		break;
	default: break;
	}
}

void SSDPowerup::WriteToSaveGame(axFile *file) {
	SSDMover::WriteToSaveGame(file);
	GuiSaveInt(file, opened);
	GuiSaveInt(file, effect);
}

bool SSDPowerup::ReadFromSaveGame(axFile *file, axGameSSDWindow *w) {
	return SSDMover::ReadFromSaveGame(file, w) && GuiRestoreInt(file, opened) && GuiRestoreInt(file, effect);
}

// Explosions.
void SSDExplosion::Init(axGameSSDWindow *w, const axVec3 &at, const axVec2 &grown, int msec, int kindOfLook,
	SSDEntity *anchoredTo, bool kills, bool follows) {
	Reset();
	SetWindow(w);
	// A smaller z is nearer the eye, so the explosion starts 50 units in front of the given point.
	SetPosition(axVec3(at.x, at.y, at.z - 50.0f));
	finalSize = grown;
	// Must be above 0, because Advance divides by it.
	duration = msec;
	startClock = w->gameClock;
	endClock = GUI_WrapAdd(startClock, duration);
	look = kindOfLook;
	anchor = anchoredTo;
	killAnchor = kills;
	followAnchor = follows;
	SetSize(axVec2(0, 0));
	unhittable = true;
	inert = true;
	kind = SSD_EXPLOSION;
	SetMaterial(look == 1 ? "game/SSD/teleport" : "game/SSD/fball");
}

void SSDExplosion::Advance() {
	if (anchor) {
		// Depth follows the anchor even when followAnchor is false; the flag governs only x and y.
		if (followAnchor) {
			position.x = anchor->position.x;
			position.y = anchor->position.y;
		}
		position.z = anchor->position.z - 50.0f;
	}
	// Growth is linear from zero size: with a duration of 300 started at clock 1000, clock 1150
	// gives t = 0.5 and half the final size.
	const float t = static_cast<float>(GUI_WrapSub(clock, startClock)) / static_cast<float>(duration);
	size = finalSize * t;
	// The end itself still counts as alive. In 16 ms steps from 1000 to an end of 1300, the tick
	// at 1296 passes and the one at 1312 expires it.
	if (endClock < clock) {
		expired = true;
		if (killAnchor && anchor) {
			anchor->expired = true;
		}
	}
}

void SSDExplosion::WriteToSaveGame(axFile *file) {
	SSDEntity::WriteToSaveGame(file);
	axGuiSaveBlock block;
	block.PutVec2(finalSize);
	block.PutInt(duration);
	block.PutInt(startClock);
	block.PutInt(endClock);
	block.PutInt(look);
	// An anchor whose slot has been given back is saved as none: it stays
	// where it was until the slot is used again.
	const bool named = anchor && anchor->allocated;
	// A pointer means nothing in a later run, so the anchor is saved as its kind and slot.
	block.PutInt(named ? anchor->kind : SSD_ENTITY);
	block.PutInt(named ? anchor->slot : 0);
	block.PutByte(killAnchor);
	block.PutByte(followAnchor);
	block.Write(file);
}

bool SSDExplosion::ReadFromSaveGame(axFile *file, axGameSSDWindow *w) {
	axGuiSaveBlock block;
	if (!SSDEntity::ReadFromSaveGame(file, w) || !block.Read(file, SAVE_BYTES - SSDEntity::SAVE_BYTES)) {
		return false;
	}
	finalSize = block.GetVec2();
	duration = block.GetInt();
	startClock = block.GetInt();
	endClock = block.GetInt();
	look = block.GetInt();
	const int32_t anchorKind = block.GetInt();
	const int32_t anchorSlot = block.GetInt();
	killAnchor = block.GetByte() != 0;
	followAnchor = block.GetByte() != 0;
	anchor = EntityBySlot(anchorKind, anchorSlot);
	// No anchor is valid only for a kind without a pool. An astronaut in slot 8 fails the load,
	// since that pool ends at slot 7.
	return anchor || !SSD_IsPooledKind(anchorKind);
}

// Points.
void SSDPoints::Init(axGameSSDWindow *w, const SSDEntity *source, int points, int msec, int rising,
	const axVec4 &tint) {
	Reset();
	SetWindow(w);
	kind = SSD_POINTS;
	duration = msec;
	rise = rising;
	// Set before the width is measured, because the glyph widths depend on it.
	textScale = 0.4f;
	startClock = w->gameClock;
	endClock = GUI_WrapAdd(startClock, duration);
	text = axStr::FormatRotating("%d", points);
	float width = 0.0f;
	// Without a draw context the width stays 0, and the text starts at the source instead of being
	// centred on it.
	if (axGuiDrawContext *dc = w->GetDC()) {
		for (int i = 0; i < text.Length(); i++) {
			width += static_cast<float>(dc->GlyphWidth(static_cast<unsigned char>(text[i]), textScale));
		}
	}
	// Where the source is seen, at depth 0; a source at or behind the eye as
	// though it were at depth 0.
	const float f = SSD_FOCAL_LENGTH;
	const float d = f + source->position.z;
	// A source at z = 320 has scale 320 / 640, so its x of 100 becomes 50 at depth 0, the same
	// place on the screen.
	const float scale = d > 0.0f ? f / d : 1.0f;
	position = axVec3(scale * source->position.x - 0.5f - width / 2, 0.5f + scale * source->position.y, 0.0f);
	startPosition = position;
	endPosition = axVec3(position.x, position.y + static_cast<float>(rise), 0.0f);
	// The tint's own alpha is ignored: the number starts opaque and fades to transparent white.
	startColor = axVec4(tint.x, tint.y, tint.z, 1.0f);
	endColor = axVec4(1, 1, 1, 0);
	SetSize(axVec2(0, 0));
	unhittable = true;
	inert = true;
}

void SSDPoints::Advance() {
	// The duration must be above 0 here as well.
	const float t = static_cast<float>(GUI_WrapSub(clock, startClock)) / static_cast<float>(duration);
	position.Lerp(startPosition, endPosition, t);
	textColor.Lerp(startColor, endColor, t);
	if (endClock < clock) {
		expired = true;
	}
}

void SSDPoints::WriteToSaveGame(axFile *file) {
	SSDEntity::WriteToSaveGame(file);
	axGuiSaveBlock block;
	block.PutInt(duration);
	block.PutInt(rise);
	block.PutInt(startClock);
	block.PutInt(endClock);
	block.PutVec3(startPosition);
	block.PutVec3(endPosition);
	block.PutVec4(startColor);
	block.PutVec4(endColor);
	block.Write(file);
}

bool SSDPoints::ReadFromSaveGame(axFile *file, axGameSSDWindow *w) {
	axGuiSaveBlock block;
	if (!SSDEntity::ReadFromSaveGame(file, w) || !block.Read(file, SAVE_BYTES - SSDEntity::SAVE_BYTES)) {
		return false;
	}
	duration = block.GetInt();
	rise = block.GetInt();
	startClock = block.GetInt();
	endClock = block.GetInt();
	startPosition = block.GetVec3();
	endPosition = block.GetVec3();
	startColor = block.GetVec4();
	endColor = block.GetVec4();
	return true;
}

// Projectiles.
void SSDProjectile::Init(axGameSSDWindow *w, const axVec3 &begin, const axVec3 &end, float flySpeed, float extent) {
	Reset();
	SetWindow(w);
	kind = SSD_PROJECTILE;
	SetMaterial("game/SSD/fball");
	SetSize(axVec2(extent, extent));
	SetPosition(begin);
	destination = end;
	direction = end - begin;
	// Unit length makes the speed the distance flown per second, whatever the distance to the
	// destination.
	direction.Normalize();
	speed = axVec3(flySpeed, flySpeed, flySpeed);
	unhittable = true;
}

void SSDProjectile::Advance() {
	position += direction * (speed.z * static_cast<float>(step) * 0.001f);
	// Only depth decides arrival, so the destination must lie deeper than the start; otherwise the
	// shot expires on its first advance.
	if (position.z > destination.z) {
		expired = true;
	}
}

void SSDProjectile::WriteToSaveGame(axFile *file) {
	SSDEntity::WriteToSaveGame(file);
	axGuiSaveBlock block;
	block.PutVec3(direction);
	block.PutVec3(speed);
	// The spare values keep their place in the 44-byte record that the load expects.
	block.PutInt(spare[0]);
	block.PutInt(spare[1]);
	block.PutVec3(destination);
	block.Write(file);
}

bool SSDProjectile::ReadFromSaveGame(axFile *file, axGameSSDWindow *w) {
	axGuiSaveBlock block;
	if (!SSDEntity::ReadFromSaveGame(file, w) || !block.Read(file, SAVE_BYTES - SSDEntity::SAVE_BYTES)) {
		return false;
	}
	direction = block.GetVec3();
	speed = block.GetVec3();
	spare[0] = block.GetInt();
	spare[1] = block.GetInt();
	destination = block.GetVec3();
	return true;
}
