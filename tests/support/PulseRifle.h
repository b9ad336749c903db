// The pulse rifle described once: its parts, joints and animations, for the build and tests.
#ifndef VORN3_TESTS_SUPPORT_PULSERIFLE_H
#define VORN3_TESTS_SUPPORT_PULSERIFLE_H

#include <string>
#include <vector>

#include "tests/support/Md5AnimWriter.h"
#include "tests/support/Md5MeshWriter.h"
#include "tests/support/MeshFileWriters.h"

// The pulse rifle described once: a receiver with its grip and clip, a rail
// and sights on top, an energy cell on its left, a shroud of coils and the
// barrel ending in the muzzle, all on the joint "barrel" under the root,
// with the muzzle "flash" and the ejection port "eject". The build's weapon
// generator writes it; the tests load the same.
// The view model holds the barrel at the view's lower right; the world
// model holds it at the root.
axMd5Desc PulseRifle(bool inView);

// The parts of the rifle's texture: each box face maps onto its part's
// region at one density, shrunk only where it would not fit.
enum rifleRegion_t { RIFLE_BODY, RIFLE_COILS, RIFLE_GRIP, RIFLE_STEEL, RIFLE_CELL, RIFLE_REGIONS };
struct axRifleRegion {
	// Texture coordinates of the region's corners.
	float s0, t0, s1, t1;
};
axRifleRegion PulseRifleRegion(rifleRegion_t region);
// The units of the rifle the width of a region (s1 - s0 of 0.5) spans.
const float RIFLE_REGION_UNITS = 12.0f;

// The world model as a static mesh: the rifle lying on the floor as an item
// is a plain entity, with no animator to pose a skeletal mesh.
meshDescription_t PulseRifleLying();

struct axPulseRifleAnim {
	std::string name;
	axMd5AnimDesc desc;
};
// idle, fire, raise, lower and reload: each moves only the root.
std::vector<axPulseRifleAnim> PulseRifleAnims(const axMd5Desc &rifle);

#endif
