#ifndef VORN3_RENDERER_MATERIAL_H
#define VORN3_RENDERER_MATERIAL_H

#include "framework/DeclManager.h"

// A material declaration: how a surface is drawn and what it is made of.
class axMaterial : public axDecl {};

#endif
