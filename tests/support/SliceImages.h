#ifndef VORN3_TESTS_SUPPORT_SLICEIMAGES_H
#define VORN3_TESTS_SUPPORT_SLICEIMAGES_H

#include <string>

// The images of the slice's surfaces and lights, as 24-bit TGA files; each
// light image is black along its rim, so that a clamped projection ends
// there.

// One grey of the level (0 to 255) all over: a surface's diffuse map.
std::string GreyTGA(int size, int level);
// The normal straight out of the surface, (128, 128, 255), all over.
std::string FlatNormalTGA(int size);
// A round projection: white at the centre, 1 - r^3 out to the rim.
std::string RoundLightTGA(int size);
// A square projection: white, fading to black over its outer eighth.
std::string SquareLightTGA(int size);
// A falloff along its width: black at both ends, white over the middle half.
std::string LightFalloffTGA(int width);

#endif
