// The images of the player's screen effects, as TGA files whose alpha covers the scene.
#ifndef VORN3_TESTS_SUPPORT_VIEWIMAGES_H
#define VORN3_TESTS_SUPPORT_VIEWIMAGES_H

#include <string>

// The images of the player's screen effects, as 32-bit TGA files whose
// alpha says how much of the effect covers the scene.

// A red splash: opaque at its centre, fading to nothing at its rim.
std::string HurtBlobTGA(int size);
// A dark red vignette: clear in the middle, dense towards the corners.
std::string TunnelTGA(int size);
// A pale blue glow along the screen's rim.
std::string ArmorFlashTGA(int size);

#endif
