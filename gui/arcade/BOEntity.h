// The brick-breaker's sprites and the power-ups bricks drop.
#ifndef VORN3_GUI_ARCADE_BOENTITY_H
#define VORN3_GUI_ARCADE_BOENTITY_H

#include "lib/core/Str.h"
#include "lib/math/Vector.h"

class axFile;
class axGameBustOutWindow;
class axGuiDrawContext;
class axMaterial;

// Power-up kinds that bricks drop and falling power-ups grant.
enum BOPowerUp : int {
	POWERUP_NONE = 0,
	POWERUP_BIGPADDLE = 1,
	POWERUP_MULTIBALL = 2,
};

// A sprite of the brick-breaker: ball, paddle, brick or falling power-up,
// a textured rectangle on the 640 x 480 screen (top-left corner at
// position, y downwards). The window owns it and deletes it at the end of
// the step that flags it removed.
class BOEntity {
public:
	// Bytes of the save record besides the material name's characters.
	static constexpr int SAVE_BYTES = 51;

	explicit BOEntity(axGameBustOutWindow *owner);
	virtual ~BOEntity() = default;
	BOEntity(const BOEntity &) = delete;
	BOEntity &operator=(const BOEntity &) = delete;

	virtual void WriteToSaveGame(axFile *file);
	// False when the file ends first.
	virtual bool ReadFromSaveGame(axFile *file, axGameBustOutWindow *owner);
	// One step of step seconds: the motion, then the fade (0.4 s from
	// alpha 1), which flags the sprite removed at its end.
	virtual void Update(float step, int guiTime);
	virtual void Draw(axGuiDrawContext *dc);

	// Looks the material up (a default one when missing) and sorts it as
	// the GUIs' drawing.
	void SetMaterial(const char *name);
	void SetSize(float w, float h) {
		width = w;
		height = h;
	}
	void SetColor(float r, float g, float b, float a) { color = axVec4(r, g, b, a); }
	void SetVisible(bool v) { visible = v; }

	bool visible = true;
	axStr materialName;
	const axMaterial *material = nullptr;
	float width = 8.0f;
	float height = 8.0f;
	axVec4 color = axVec4(1, 1, 1, 1);
	axVec2 position = axVec2(0, 0);
	axVec2 velocity = axVec2(0, 0);
	int powerup = POWERUP_NONE;
	bool removed = false;
	bool fadingOut = false;
	axGameBustOutWindow *owner;
};

#endif
