// The turret game's save and restore.
#include "gui/GuiSaveStream.h"
#include "gui/arcade/BSEntity.h"
#include "gui/arcade/GameBearShootWindow.h"

namespace {

// The fields between the request flags and the sprite count.
constexpr int BEAR_FIXED_BYTES = 44;

} // namespace

// The record runs in a fixed order: the base window, the request flags, one block of plain fields,
// the sprite count, the sprites and last the roles. ReadFromSaveGame must follow the same order.
void axGameBearShootWindow::WriteToSaveGame(axFile *savefile) {
	axWindow::WriteToSaveGame(savefile);
	GUI_WriteArcadeFlags(flags, NUM_FLAGS, savefile);
	axGuiSaveBlock block;
	// Six floats, four ints and four single bytes make the 44 of BEAR_FIXED_BYTES; a new field
	// changes that constant and the matching Get calls too.
	block.PutFloat(frameStep);
	block.PutFloat(timeLeft);
	block.PutByte(gameEnded);
	block.PutInt(level);
	block.PutInt(hits);
	block.PutByte(scorePending);
	block.PutByte(bearScored);
	block.PutFloat(bearSize);
	block.PutByte(bearShrinking);
	block.PutInt(shrinkStart);
	block.PutFloat(aimAngle);
	block.PutFloat(launchForce);
	block.PutFloat(windStrength);
	block.PutInt(nextWindChange);
	block.Write(savefile);
	GuiSaveInt(savefile, entityList.Num());
	for (int i = 0; i < entityList.Num(); i++) {
		entityList[i]->WriteToSaveGame(savefile);
	}
	// Pointers mean nothing in a file, so each role is stored as its sprite's place in entityList.
	for (BSEntity **role : roles) {
		GuiSaveInt(savefile, GUI_IndexIn(entityList, *role));
	}
}

bool axGameBearShootWindow::ReadFromSaveGame(axFile *savefile) {
	axGuiSaveBlock block;
	int32_t count;
	if (!axWindow::ReadFromSaveGame(savefile) || !GUI_ReadArcadeFlags(flags, NUM_FLAGS, savefile) ||
		!block.Read(savefile, BEAR_FIXED_BYTES) || !GuiRestoreCount(savefile, count, BSEntity::SAVE_BYTES)) {
		return false;
	}
	// The sprites are read aside and take the old ones' place only when the
	// whole record has been read.
	axList<BSEntity *> sprites;
	int32_t indexes[NUM_ROLES];
	bool ok = true;
	for (int i = 0; ok && i < count; i++) {
		BSEntity *sprite = new BSEntity(this);
		sprites.Append(sprite);
		ok = sprite->ReadFromSaveGame(savefile, this);
	}
	for (int i = 0; ok && i < NUM_ROLES; i++) {
		ok = GuiRestoreInt(savefile, indexes[i]);
	}
	if (!ok) {
		// No list of the window holds these sprites yet, so they are freed here.
		GUI_DeleteAll(sprites);
		return false;
	}
	// Also clears the roles, which pointed at the old sprites; entityList then takes over the new
	// ones.
	DeleteSprites();
	entityList = sprites;
	// An index outside the list leaves the role null, which the rules test for.
	for (int i = 0; i < NUM_ROLES; i++) {
		*roles[i] = indexes[i] >= 0 && indexes[i] < entityList.Num() ? entityList[indexes[i]] : nullptr;
	}
	// The Get calls have to match the order of the Put calls.
	frameStep = block.GetFloat();
	timeLeft = block.GetFloat();
	gameEnded = block.GetByte() != 0;
	level = block.GetInt();
	hits = block.GetInt();
	scorePending = block.GetByte() != 0;
	bearScored = block.GetByte() != 0;
	bearSize = block.GetFloat();
	bearShrinking = block.GetByte() != 0;
	shrinkStart = block.GetInt();
	aimAngle = block.GetFloat();
	launchForce = block.GetFloat();
	windStrength = block.GetFloat();
	nextWindChange = block.GetInt();
	return true;
}
