// The vorn's hide and eyes: banded scales inside a darker seam, and amber eyes round a slit.
#ifndef VORN3_TESTS_SUPPORT_VORNSKIN_H
#define VORN3_TESTS_SUPPORT_VORNSKIN_H

#include "tests/support/SurfacePainter.h"

// The vorn's hide and eyes. Every face of the figure's boxes spans its
// texture once, so each map is one face: dark olive scales banded in
// orange, wet where they are whole, inside a darker seam along the face's
// edges; the eyes amber round a slit.
axSurfaceImages VornSkin();
axSurfaceImages VornEyes();

#endif
