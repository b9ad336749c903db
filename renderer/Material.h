#ifndef VORN3_RENDERER_MATERIAL_H
#define VORN3_RENDERER_MATERIAL_H

#include "framework/DeclManager.h"

class axUserInterface;

// A material declaration. Until the material parser exists its body is
// skipped, so a material has no stages and draws nothing.
class axMaterial : public axDecl {
public:
	int GetNumStages() const { return numStages; }
	// The entity GUI surface number (1 to 3), 0 for none.
	int GetEntityGui() const { return entityGui; }
	axUserInterface *GlobalGui() const { return gui; }

private:
	int numStages = 0;
	int entityGui = 0;
	axUserInterface *gui = nullptr;
};

#endif
