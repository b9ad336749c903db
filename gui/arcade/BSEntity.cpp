// The turret game's sprites: fades, motion, drawing and save.
#include "gui/arcade/BSEntity.h"

#include "gui/GuiDrawContext.h"
#include "gui/GuiSaveStream.h"
#include "gui/Window.h"
#include "gui/WindowShared.h"
#include "lib/math/Math.h"

// Animates, draws and saves one sprite of the turret game. Update advances the fades, position and
// rotation by the same step, and Draw shows the result. The record starts with the material name,
// then a block whose fields must be read in exactly the order they were written.
BSEntity::BSEntity(axGameBearShootWindow *window) : owner(window) {}

void BSEntity::SetMaterial(const char *name) {
	materialName = name;
	material = GUI_FindMaterial(name);
}

void BSEntity::Update(float step) {
	// A hidden sprite stands still, and its fades wait until it is shown again.
	if (!visible) {
		return;
	}
	// Alpha gains one per unit of step, so from 0 with steps of 0.25 the fade ends on the fourth.
	// The flag is then cleared, so a later fade must set it again.
	if (fadingIn && color.w < 1.0f) {
		color.w += step;
		if (color.w >= 1.0f) {
			color.w = 1.0f;
			fadingIn = false;
		}
	}
	// Reaching zero only ends the fade: the sprite stays visible by its flag and keeps moving.
	// With both fades on, the two changes cancel until one reaches its limit.
	if (fadingOut && color.w > 0.0f) {
		color.w -= step;
		if (color.w <= 0.0f) {
			color.w = 0.0f;
			fadingOut = false;
		}
	}
	position += velocity * step;
	rotation += spin * step;
}

void BSEntity::Draw(axGuiDrawContext *dc) {
	if (visible) {
		// Rotation is kept and saved in degrees and becomes radians only here.
		dc->DrawMaterialRotated(position.x, position.y, width, height, material, color, 1.0f, 1.0f,
			rotation * axMath::DEG2RAD);
	}
}

void BSEntity::WriteToSaveGame(axFile *file) {
	axWindow::WriteSaveGameString(materialName.Text(), file);
	axGuiSaveBlock block;
	block.PutFloat(width);
	block.PutFloat(height);
	block.PutByte(visible);
	block.PutVec4(color);
	block.PutVec2(position);
	block.PutFloat(rotation);
	block.PutFloat(spin);
	block.PutVec2(velocity);
	block.PutByte(fadingIn);
	block.PutByte(fadingOut);
	block.Write(file);
}

bool BSEntity::ReadFromSaveGame(axFile *file, axGameBearShootWindow *window) {
	owner = window;
	axStr name;
	axGuiSaveBlock block;
	// On failure only the owner has changed, since the name and block go into locals first.
	if (!axWindow::ReadSaveGameString(name, file) || !block.Read(file, SAVE_BYTES - 4)) {
		return false;
	}
	SetMaterial(name.Text());
	width = block.GetFloat();
	height = block.GetFloat();
	visible = block.GetByte() != 0;
	color = block.GetVec4();
	position = block.GetVec2();
	rotation = block.GetFloat();
	spin = block.GetFloat();
	velocity = block.GetVec2();
	fadingIn = block.GetByte() != 0;
	fadingOut = block.GetByte() != 0;
	return true;
}
