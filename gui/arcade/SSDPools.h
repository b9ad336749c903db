// The fixed pools the space shooter's entities live in.
#ifndef VORN3_GUI_ARCADE_SSDPOOLS_H
#define VORN3_GUI_ARCADE_SSDPOOLS_H

#include "gui/arcade/SSDEntity.h"

// The fixed slots every entity of a kind lives in, shared by all
// space-shooter windows for the whole program; an entity's slot is its
// index.
template <class T, int KIND, int SIZE> class SSDPool {
public:
	static constexpr int kind = KIND;
	static constexpr int size = SIZE;

	SSDPool() {
		for (int i = 0; i < SIZE; i++) {
			entries[i].kind = KIND;
			entries[i].slot = i;
		}
	}
	SSDPool(const SSDPool &) = delete;
	SSDPool &operator=(const SSDPool &) = delete;

	// The lowest free slot, set up with the kind's Init; null when every slot
	// is in use (nothing is drawn from the random sequence then).
	template <class... Args> T *Allocate(Args... args) {
		for (T &entry : entries) {
			if (!entry.allocated) {
				entry.Init(args...);
				entry.allocated = true;
				return &entry;
			}
		}
		return nullptr;
	}
	// Null for a slot outside the pool.
	T *BySlot(int slot) { return slot >= 0 && slot < SIZE ? &entries[slot] : nullptr; }

	T entries[SIZE];
};

extern SSDPool<SSDAsteroid, SSD_ASTEROID, 64> ssdAsteroids;
extern SSDPool<SSDAstronaut, SSD_ASTRONAUT, 8> ssdAstronauts;
extern SSDPool<SSDExplosion, SSD_EXPLOSION, 64> ssdExplosions;
extern SSDPool<SSDPoints, SSD_POINTS, 16> ssdPoints;
extern SSDPool<SSDProjectile, SSD_PROJECTILE, 64> ssdProjectiles;
extern SSDPool<SSDPowerup, SSD_POWERUP, 64> ssdPowerups;

// The kinds that have a pool: 1 to 6.
inline bool SSD_IsPooledKind(int kind) { return kind >= SSD_ASTEROID && kind <= SSD_POWERUP; }
// The pool entry of a kind's slot; null for another kind or a slot outside
// its pool.
SSDEntity *EntityBySlot(int kind, int slot);
// The closed or opened material of a power-up effect; null for an effect
// that has none.
const char *SSD_PowerupMaterial(int effect, bool opened);

#endif
