#ifndef VORN3_GAME_DECLMODELDEF_H
#define VORN3_GAME_DECLMODELDEF_H

#include "framework/DeclManager.h"

class axDeclSkin;
class axRenderModel;

// A model definition (mesh, skin and animations of an animated model); its
// body is skipped until the animation code reads it, so no definition yet
// names a mesh or a skin.
class axDeclModelDef : public axDecl {
public:
	axRenderModel *ModelHandle() const { return nullptr; }
	const axDeclSkin *GetDefaultSkin() const { return nullptr; }
};

#endif
