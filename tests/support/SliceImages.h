// The images of the slice's lights as TGA files, each black along its rim.
#ifndef VORN3_TESTS_SUPPORT_SLICEIMAGES_H
#define VORN3_TESTS_SUPPORT_SLICEIMAGES_H

#include <string>

// The images of the slice's lights, as 24-bit TGA files; each is black
// along its rim, so that a clamped projection ends there.
// A round projection: white at the centre, 1 - r^3 out to the rim.
std::string RoundLightTGA(int size);
// A square projection: white, fading to black over its outer eighth.
std::string SquareLightTGA(int size);
// A falloff along its width: black at both ends, white over the middle half.
std::string LightFalloffTGA(int width);

#endif
