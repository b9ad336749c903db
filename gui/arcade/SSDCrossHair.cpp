// The space shooter's sight: its materials, drawing and save.
#include "gui/arcade/SSDCrossHair.h"

#include "gui/GuiDrawContext.h"
#include "gui/GuiSaveStream.h"
#include "gui/WindowShared.h"

// Draws one of two sight materials centred on the cursor and saves which one is current, along
// with its size. Setup fills in the material pointers, so it must come before Draw; loading calls
// it first because the pointers are not saved.
void SSDCrossHair::Setup() {
	materials[0] = GUI_FindMaterial("game/SSD/crosshair_standard");
	materials[1] = GUI_FindMaterial("game/SSD/crosshair_super");
	current = 0;
	width = 64.0f;
	height = 64.0f;
}

void SSDCrossHair::Draw(axGuiDrawContext *dc, const axVec2 &cursor) {
	dc->DrawMaterial(cursor.x - width / 2, cursor.y - height / 2, width, height, materials[current],
		axVec4(1, 1, 1, 1), 1.0f, 1.0f);
}

void SSDCrossHair::WriteToSaveGame(axFile *file) {
	axGuiSaveBlock block;
	block.PutInt(current);
	block.PutFloat(width);
	block.PutFloat(height);
	block.Write(file);
}

bool SSDCrossHair::ReadFromSaveGame(axFile *file) {
	Setup();
	axGuiSaveBlock block;
	if (!block.Read(file, 12)) {
		return false;
	}
	const int32_t index = block.GetInt();
	// Draw indexes materials with current directly, so an index outside 0 to 1 is refused before
	// it is stored.
	if (index < 0 || index >= NUM_MATERIALS) {
		return false;
	}
	current = index;
	width = block.GetFloat();
	height = block.GetFloat();
	return true;
}
