// The pulse rifle's texture and glow map over the regions its faces map onto.
#ifndef VORN3_TESTS_SUPPORT_PULSERIFLESKIN_H
#define VORN3_TESTS_SUPPORT_PULSERIFLESKIN_H

#include "tests/support/SurfacePainter.h"

// The pulse rifle's texture over the regions its faces map onto: dark
// gunmetal in panels with vents for the body, glowing coils between ribs,
// knurled black polymer for the grip and clip, brushed steel for the barrel
// and rail, and the energy cell's glowing core. Its glow map lights the
// coils and the cell in the dark.
axSurfaceImages PulseRifleSkin();

#endif
