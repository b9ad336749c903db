#ifndef VORN3_TESTS_SUPPORT_PULSERIFLE_H
#define VORN3_TESTS_SUPPORT_PULSERIFLE_H

#include <string>
#include <vector>

#include "tests/support/Md5AnimWriter.h"
#include "tests/support/Md5MeshWriter.h"

// The pulse rifle described once: a bar on the joint "barrel" under the root,
// with the muzzle "flash" and the ejection port "eject". The build's weapon
// generator writes it; the tests load the same.
// The view model holds the barrel at the view's lower right; the world
// model holds it at the root.
axMd5Desc PulseRifle(bool inView);

struct axPulseRifleAnim {
	std::string name;
	axMd5AnimDesc desc;
};
// idle, fire, raise, lower and reload: each moves only the root.
std::vector<axPulseRifleAnim> PulseRifleAnims(const axMd5Desc &rifle);

#endif
