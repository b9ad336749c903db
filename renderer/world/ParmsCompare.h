// Whether two render entity records hold the same values.
#ifndef VORN3_RENDERER_WORLD_PARMSCOMPARE_H
#define VORN3_RENDERER_WORLD_PARMSCOMPARE_H

#include "renderer/RenderParms.h"

// Whether two records hold the same values, field by field: the padding of
// a record is never compared, so two clear-filled copies of equal values
// compare equal on every host.
bool R_RenderEntityParmsEqual(const renderEntity_t &a, const renderEntity_t &b);

#endif
