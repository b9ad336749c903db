// The space shooter's pools and the lookup of an entity by its slot.
#include "gui/arcade/SSDPools.h"

// Holds the storage for each pooled kind and turns a kind and slot back into an entity, which is
// how a loaded explosion finds its anchor.
SSDPool<SSDAsteroid, SSD_ASTEROID, 64> ssdAsteroids;
SSDPool<SSDAstronaut, SSD_ASTRONAUT, 8> ssdAstronauts;
SSDPool<SSDExplosion, SSD_EXPLOSION, 64> ssdExplosions;
SSDPool<SSDPoints, SSD_POINTS, 16> ssdPoints;
SSDPool<SSDProjectile, SSD_PROJECTILE, 64> ssdProjectiles;
SSDPool<SSDPowerup, SSD_POWERUP, 64> ssdPowerups;

// The entry is returned whether or not it is allocated, so the caller must check that if it
// matters.
SSDEntity *EntityBySlot(int kind, int slot) {
	switch (kind) {
	case SSD_ASTEROID: return ssdAsteroids.BySlot(slot);
	case SSD_ASTRONAUT: return ssdAstronauts.BySlot(slot);
	case SSD_EXPLOSION: return ssdExplosions.BySlot(slot);
	case SSD_POINTS: return ssdPoints.BySlot(slot);
	case SSD_PROJECTILE: return ssdProjectiles.BySlot(slot);
	case SSD_POWERUP: return ssdPowerups.BySlot(slot);
	default: return nullptr;
	}
}
