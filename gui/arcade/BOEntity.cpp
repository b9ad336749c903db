// The brick-breaker's sprites: motion, fade, drawing and save.
#include "gui/arcade/BOEntity.h"

#include "gui/GuiDrawContext.h"
#include "gui/GuiSaveStream.h"
#include "gui/Window.h"
#include "gui/WindowShared.h"

// Moves, fades, draws and saves one sprite of the brick-breaker. A finished fade only raises the
// removed flag, leaving deletion to the owner. The material is saved by name and looked up again
// on load, because a pointer would mean nothing in a later run.
BOEntity::BOEntity(axGameBustOutWindow *window) : owner(window) {}

void BOEntity::SetMaterial(const char *name) {
	materialName = name;
	material = GUI_FindMaterial(name);
}

void BOEntity::Update(float step, int) {
	// Hiding a sprite freezes its motion and its fade as well.
	if (!visible) {
		return;
	}
	position += velocity * step;
	if (fadingOut) {
		color.w -= 2.5f * step;
		// The negated test also ends the fade when alpha is not a number. From alpha 1, steps of
		// 0.1 take off 0.25 each, so the fourth one ends it.
		if (!(color.w > 0.0f)) {
			color.w = 0.0f;
			removed = true;
		}
	}
}

void BOEntity::Draw(axGuiDrawContext *dc) {
	if (visible) {
		dc->DrawMaterialRotated(position.x, position.y, width, height, material, color, 1.0f, 1.0f, 0.0f);
	}
}

void BOEntity::WriteToSaveGame(axFile *file) {
	GuiSaveByte(file, visible);
	axWindow::WriteSaveGameString(materialName.Text(), file);
	axGuiSaveBlock block;
	block.PutFloat(width);
	block.PutFloat(height);
	block.PutVec4(color);
	block.PutVec2(position);
	block.PutVec2(velocity);
	block.PutInt(powerup);
	block.PutByte(removed);
	block.PutByte(fadingOut);
	block.Write(file);
}

bool BOEntity::ReadFromSaveGame(axFile *file, axGameBustOutWindow *window) {
	owner = window;
	axStr name;
	axGuiSaveBlock block;
	if (!GuiRestoreBool(file, visible) || !axWindow::ReadSaveGameString(name, file) ||
		!block.Read(file, SAVE_BYTES - 5)) {
		return false;
	}
	SetMaterial(name.Text());
	width = block.GetFloat();
	height = block.GetFloat();
	color = block.GetVec4();
	position = block.GetVec2();
	velocity = block.GetVec2();
	powerup = block.GetInt();
	removed = block.GetByte() != 0;
	fadingOut = block.GetByte() != 0;
	return true;
}
