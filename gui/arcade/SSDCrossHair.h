// The space shooter's sight.
#ifndef VORN3_GUI_ARCADE_SSDCROSSHAIR_H
#define VORN3_GUI_ARCADE_SSDCROSSHAIR_H

#include <cstdint>

#include "lib/math/Vector.h"

class axFile;
class axGuiDrawContext;
class axMaterial;

// The space shooter's sight, drawn centred on the GUI cursor.
class SSDCrossHair {
public:
	static constexpr int NUM_MATERIALS = 2;

	virtual ~SSDCrossHair() = default;
	virtual void WriteToSaveGame(axFile *file);
	// Set up again first; false when the file ends first or the material
	// index is not one of the two.
	virtual bool ReadFromSaveGame(axFile *file);

	void Setup();
	void Draw(axGuiDrawContext *dc, const axVec2 &cursor);

	// The standard and the super blaster's sight.
	const axMaterial *materials[NUM_MATERIALS] = {};
	int32_t current = 0;
	float width = 64.0f;
	float height = 64.0f;
};

#endif
