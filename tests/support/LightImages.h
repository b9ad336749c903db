// A square light image, white at its centre and falling to black at the rim, as a TGA file.
#ifndef VORN3_TESTS_SUPPORT_LIGHTIMAGES_H
#define VORN3_TESTS_SUPPORT_LIGHTIMAGES_H

#include <string>

// A square light image of the edge's size, white at its centre and falling
// linearly to black at the rim of the inscribed circle, as a 24-bit TGA:
// the shipped default lights' image and the light tests' own.
std::string RadialLightTGA(int size);

#endif
