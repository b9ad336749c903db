// The turret game's sprites.
#ifndef VORN3_GUI_ARCADE_BSENTITY_H
#define VORN3_GUI_ARCADE_BSENTITY_H

#include "lib/core/Str.h"
#include "lib/math/Vector.h"

class axFile;
class axGameBearShootWindow;
class axGuiDrawContext;
class axMaterial;

// A sprite of the turret game: a textured rectangle on the 640 x 480 screen
// (top-left corner at position, y downwards) that moves, spins and fades.
// The window owns it and decides everything else.
class BSEntity {
public:
	// Bytes of the save record besides the material name's characters.
	static constexpr int SAVE_BYTES = 55;

	explicit BSEntity(axGameBearShootWindow *owner);
	virtual ~BSEntity() = default;
	BSEntity(const BSEntity &) = delete;
	BSEntity &operator=(const BSEntity &) = delete;

	virtual void WriteToSaveGame(axFile *file);
	// False when the file ends first.
	virtual bool ReadFromSaveGame(axFile *file, axGameBearShootWindow *owner);
	// One step of step seconds: the fades, then the motion.
	virtual void Update(float step);
	virtual void Draw(axGuiDrawContext *dc);

	// Looks the material up (a default one when missing) and sorts it as
	// the GUIs' drawing.
	void SetMaterial(const char *name);
	void SetSize(float w, float h) {
		width = w;
		height = h;
	}
	void SetVisible(bool v) { visible = v; }

	const axMaterial *material = nullptr;
	axStr materialName;
	float width = 8.0f;
	float height = 8.0f;
	bool visible = true;
	axVec4 color = axVec4(1, 1, 1, 1);
	axVec2 position = axVec2(0, 0);
	// Degrees about the centre, and degrees per second.
	float rotation = 0.0f;
	float spin = 0.0f;
	axVec2 velocity = axVec2(0, 0);
	bool fadingIn = false;
	bool fadingOut = false;
	axGameBearShootWindow *owner;
};

#endif
