// What the triangle-surface storage and builders share.
#ifndef VORN3_RENDERER_TRISURF_TRISURFLOCAL_H
#define VORN3_RENDERER_TRISURF_TRISURFLOCAL_H

#include "framework/CVarSystem.h"

// Between the storage and the builders of the triangle-surface library.
extern axCVar r_useSilRemap;
// The silhouette-edge hash, taken with the edge table and kept with it.
void R_AllocSilEdgeHash();
void R_FreeSilEdgeHash();

#endif
