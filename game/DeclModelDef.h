#ifndef VORN3_GAME_DECLMODELDEF_H
#define VORN3_GAME_DECLMODELDEF_H

#include "framework/DeclManager.h"

// A model definition (mesh, skin and animations of an animated model); its
// body is skipped until the animation code reads it.
class axDeclModelDef : public axDecl {};

#endif
