// The space shooter's playfield, random sequence and entities.
#ifndef VORN3_GUI_ARCADE_SSDENTITY_H
#define VORN3_GUI_ARCADE_SSDENTITY_H

#include <cstdint>

#include "lib/core/Str.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/Vector.h"

class axFile;
class axGameSSDWindow;
class axGuiDrawContext;
class axMaterial;

// The space shooter's playfield: x right, y up, z the depth into the
// screen, projected with one focal length onto the 640 x 480 screen.
extern const float SSD_FOCAL_LENGTH;

// (screen x, screen y, projected depth f + z).
axVec3 ProjectToScreen(const axVec3 &point);
// Both corners projected so; the screen's y runs down, so the first corner
// need not stay the smaller.
axBounds ProjectBoundsToScreen(const axBounds &bounds);
// A screen point taken to depth z: (x - 320, 240 - y, z).
axVec3 ScreenToPlayfield(const axVec3 &point);

// The one random sequence every space-shooter routine draws from, in the
// order each routine gives: seed * 69069 + 1, yielding its low 15 bits.
// The program never reseeds it.
class SSDRandom {
public:
	int Draw();
	// A draw modulo n; 0 without a draw for n 0.
	int RandomInt(int n);
	// A draw over 32768.
	float RandomFloat();
	// Back to the seed the program starts with; for tests only.
	void ResetSeed() { seed = 0; }

private:
	uint32_t seed = 0;
};

extern SSDRandom ssdRandom;

enum SSDKind : int32_t {
	SSD_ENTITY = 0,
	SSD_ASTEROID = 1,
	SSD_ASTRONAUT = 2,
	SSD_EXPLOSION = 3,
	SSD_POINTS = 4,
	SSD_PROJECTILE = 5,
	SSD_POWERUP = 6,
};

enum SSDPowerupEffect : int32_t {
	POWERUP_EFFECT_HEALTH,
	POWERUP_EFFECT_SUPERBLASTER,
	POWERUP_EFFECT_NUKE,
	POWERUP_EFFECT_RESCUE,
	POWERUP_EFFECT_BONUSPOINTS,
	POWERUP_EFFECT_DAMAGE,
	POWERUP_EFFECT_COUNT
};

// Something of the space shooter's world, living in a slot of its kind's
// pool (SSDPools.h) while a window lists it.
class SSDEntity {
public:
	// Bytes of the save record besides its two texts' characters.
	static constexpr int SAVE_BYTES = 96;

	SSDEntity() = default;
	virtual ~SSDEntity() = default;

	virtual void WriteToSaveGame(axFile *file);
	// False when the file ends first.
	virtual bool ReadFromSaveGame(axFile *file, axGameSSDWindow *window);
	// One tick's motion over step milliseconds.
	virtual void Advance() {}
	virtual void OnShot(int) {}
	virtual void OnReachPlayer() {}

	// Back to an empty slot's values; the slot and the step stay.
	void Reset();
	void SetWindow(axGameSSDWindow *w) { window = w; }
	void SetPosition(const axVec3 &p) { position = p; }
	void SetSize(const axVec2 &s) { size = s; }
	void SetAngle(float a) { angle = a; }
	void SetRadius(float r, float hitFactor) {
		radius = r;
		hitRadius = r * hitFactor;
	}
	// Looks the material up (a default one when missing) and sorts it as the
	// GUIs' drawing; an empty name is no material.
	void SetMaterial(const char *name);
	// Takes the window's clock and, from the second tick on, advances.
	void Tick();
	// Nothing at or behind the eye (a projected depth not above 0) is
	// drawn or hit.
	void Draw(axGuiDrawContext *dc);
	bool HitTest(const axVec2 &screenPoint) const;
	// The slot returns to its pool.
	void Release() { allocated = false; }

	int32_t kind = SSD_ENTITY;
	int32_t slot = 0;
	axStr materialName;
	const axMaterial *material = nullptr;
	axVec3 position = axVec3(0, 0, 0);
	axVec2 size = axVec2(0, 0);
	float radius = 0.0f;
	float hitRadius = 0.0f;
	float angle = 0.0f;
	axVec4 color = axVec4(1, 1, 1, 1);
	axStr text;
	float textScale = 1.0f;
	axVec4 textColor = axVec4(1, 1, 1, 1);
	axGameSSDWindow *window = nullptr;
	int32_t clock = 0;
	int32_t lastClock = 0;
	int32_t step = 0;
	bool expired = false;
	bool unhittable = false;
	bool inert = false;
	bool allocated = false;
};

// An entity flying at a constant velocity and spin.
class SSDMover : public SSDEntity {
public:
	static constexpr int SAVE_BYTES = SSDEntity::SAVE_BYTES + 16;

	void WriteToSaveGame(axFile *file) override;
	bool ReadFromSaveGame(axFile *file, axGameSSDWindow *window) override;
	void Advance() override;
	void SetMotion(const axVec3 &v, float s) {
		velocity = v;
		spin = s;
	}

	// Playfield units per second, and turns per second.
	axVec3 velocity = axVec3(0, 0, 0);
	float spin = 0.0f;
};

class SSDAsteroid : public SSDMover {
public:
	static constexpr int SAVE_BYTES = SSDMover::SAVE_BYTES + 4;

	void WriteToSaveGame(axFile *file) override;
	bool ReadFromSaveGame(axFile *file, axGameSSDWindow *window) override;
	void Init(axGameSSDWindow *window, const axVec3 &position, const axVec2 &size, float speed, float spin,
		int health);

	int32_t health = 0;
};

class SSDAstronaut : public SSDMover {
public:
	static constexpr int SAVE_BYTES = SSDMover::SAVE_BYTES + 4;

	void WriteToSaveGame(axFile *file) override;
	bool ReadFromSaveGame(axFile *file, axGameSSDWindow *window) override;
	void Init(axGameSSDWindow *window, const axVec3 &position, float speed, float spin, int health);

	int32_t health = 0;
};

class SSDPowerup : public SSDMover {
public:
	static constexpr int SAVE_BYTES = SSDMover::SAVE_BYTES + 8;

	void WriteToSaveGame(axFile *file) override;
	bool ReadFromSaveGame(axFile *file, axGameSSDWindow *window) override;
	// Shot closed it opens; shot open it is blown up, its effect lost.
	void OnShot(int key) override;
	// Applies its effect when open; gone either way.
	void OnReachPlayer() override;
	void Init(axGameSSDWindow *window, float speed, float spin);
	void Apply();

	int32_t opened = 0;
	int32_t effect = POWERUP_EFFECT_HEALTH;
};

// A fireball or teleport flash that grows over its duration, kept in front
// of the entity it is anchored to.
class SSDExplosion : public SSDEntity {
public:
	static constexpr int SAVE_BYTES = SSDEntity::SAVE_BYTES + 34;

	void WriteToSaveGame(axFile *file) override;
	// An anchor of a kind with a pool must name one of its slots.
	bool ReadFromSaveGame(axFile *file, axGameSSDWindow *window) override;
	void Advance() override;
	void Init(axGameSSDWindow *window, const axVec3 &position, const axVec2 &finalSize, int duration, int look,
		SSDEntity *anchor, bool killAnchor, bool followAnchor);

	axVec2 finalSize = axVec2(0, 0);
	int32_t duration = 0;
	int32_t startClock = 0;
	int32_t endClock = 0;
	// 0 fireball, 1 teleport.
	int32_t look = 0;
	SSDEntity *anchor = nullptr;
	bool killAnchor = false;
	bool followAnchor = false;
};

// A score number that rises and fades where its source was seen.
class SSDPoints : public SSDEntity {
public:
	static constexpr int SAVE_BYTES = SSDEntity::SAVE_BYTES + 72;

	void WriteToSaveGame(axFile *file) override;
	bool ReadFromSaveGame(axFile *file, axGameSSDWindow *window) override;
	void Advance() override;
	void Init(axGameSSDWindow *window, const SSDEntity *source, int points, int duration, int rise,
		const axVec4 &color);

	int32_t duration = 0;
	int32_t rise = 0;
	int32_t startClock = 0;
	int32_t endClock = 0;
	axVec3 startPosition = axVec3(0, 0, 0);
	axVec3 endPosition = axVec3(0, 0, 0);
	axVec4 startColor = axVec4(0, 0, 0, 0);
	axVec4 endColor = axVec4(0, 0, 0, 0);
};

// The shot that shows a fire: it flies to its destination's depth.
class SSDProjectile : public SSDEntity {
public:
	static constexpr int SAVE_BYTES = SSDEntity::SAVE_BYTES + 44;

	void WriteToSaveGame(axFile *file) override;
	bool ReadFromSaveGame(axFile *file, axGameSSDWindow *window) override;
	void Advance() override;
	void Init(axGameSSDWindow *window, const axVec3 &begin, const axVec3 &end, float speed, float size);

	axVec3 direction = axVec3(0, 0, 0);
	axVec3 speed = axVec3(0, 0, 0);
	// Saved, never set or read.
	int32_t spare[2] = {0, 0};
	axVec3 destination = axVec3(0, 0, 0);
};

#endif
