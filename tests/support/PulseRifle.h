#ifndef VORN3_TESTS_SUPPORT_PULSERIFLE_H
#define VORN3_TESTS_SUPPORT_PULSERIFLE_H

#include <string>
#include <vector>

#include "tests/support/Md5AnimWriter.h"
#include "tests/support/Md5MeshWriter.h"
#include "tests/support/MeshFileWriters.h"

// The pulse rifle described once: a bar on the joint "barrel" under the root,
// with the muzzle "flash" and the ejection port "eject". The build's weapon
// generator writes it; the tests load the same.
// The view model holds the barrel at the view's lower right; the world
// model holds it at the root.
axMd5Desc PulseRifle(bool inView);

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
