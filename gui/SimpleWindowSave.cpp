// The simple window in the save game.
#include <cstring>

#include "framework/decl/DeclManager.h"
#include "gui/GuiSaveStream.h"
#include "gui/SimpleWindow.h"
#include "gui/Window.h"
#include "renderer/material/Material.h"

namespace {

// The record's fields before its variables.
constexpr int SIMPLE_FIXED_BYTES = 92;

} // namespace

// Keeps a draw-only window across a save game as three consecutive parts: a fixed block of plain
// fields, the window's variables in turn, and the name of its background material. The stream
// carries no field tags, so the writer and the reader have to go through the same members in the
// same order. A separate lookup turns a transition code into the variable it animates, or null for
// a code without one.
axWinVar *axSimpleWindow::VariableOfCode(int code) {
	switch (code) {
	case TRANSITION_TARGET_RECT: return &rect;
	case TRANSITION_TARGET_BACKCOLOR: return &backColor;
	case TRANSITION_TARGET_MATCOLOR: return &matColor;
	case TRANSITION_TARGET_FORECOLOR: return &foreColor;
	case TRANSITION_TARGET_BORDERCOLOR: return &borderColor;
	case TRANSITION_TARGET_TEXTSCALE: return &textScale;
	case TRANSITION_TARGET_ROTATE: return &rotate;
	default: return nullptr;
	}
}

void axSimpleWindow::WriteToSaveGame(axFile *savefile) {
	axGuiSaveBlock block;
	block.PutInt(static_cast<int32_t>(flags));
	block.PutRect(drawRect);
	block.PutRect(clientRect);
	block.PutRect(textRect);
	block.PutVec2(drawOrigin);
	block.PutInt(fontNum);
	block.PutFloat(matScalex);
	block.PutFloat(matScaley);
	block.PutFloat(borderSize);
	block.PutInt(textAlign);
	block.PutFloat(textAlignx);
	block.PutFloat(textAligny);
	block.PutInt(textShadow);
	block.Write(savefile);
	const axWinVar *vars[] = { &text, &visible, &rect, &backColor, &matColor, &foreColor, &borderColor, &textScale,
		&rotate, &shear, &backGroundName };
	for (const axWinVar *var : vars) {
		var->WriteToSaveGame(savefile);
	}
	// A null material is stored as an empty name, which the reader turns back into null.
	const char *materialName = backgroundMaterial ? backgroundMaterial->GetName() : "";
	GuiSaveText(savefile, materialName, static_cast<int32_t>(std::strlen(materialName)));
}

bool axSimpleWindow::ReadFromSaveGame(axFile *savefile) {
	axGuiSaveBlock block;
	// The size is that of the fields put by WriteToSaveGame: 4 bytes of flags, 48 for three
	// rectangles, 8 for drawOrigin and 32 for eight single numbers, together 92. A new plain field
	// has to change the constant, the writer and the reader at once.
	if (!block.Read(savefile, SIMPLE_FIXED_BYTES)) {
		return false;
	}
	flags = static_cast<uint32_t>(block.GetInt());
	drawRect = block.GetRect();
	clientRect = block.GetRect();
	textRect = block.GetRect();
	drawOrigin = block.GetVec2();
	fontNum = block.GetInt();
	matScalex = block.GetFloat();
	matScaley = block.GetFloat();
	borderSize = block.GetFloat();
	textAlign = block.GetInt();
	textAlignx = block.GetFloat();
	textAligny = block.GetFloat();
	textShadow = block.GetInt();
	axWinVar *vars[] = { &text, &visible, &rect, &backColor, &matColor, &foreColor, &borderColor, &textScale, &rotate,
		&shear, &backGroundName };
	for (axWinVar *var : vars) {
		// A failure here leaves the window half restored, with the plain fields already
		// overwritten.
		if (!var->ReadFromSaveGame(savefile)) {
			return false;
		}
	}
	int32_t nameLength;
	axStr materialName;
	if (!GuiRestoreInt(savefile, nameLength) || !GuiRestoreChars(savefile, materialName, nameLength)) {
		return false;
	}
	backgroundMaterial = nullptr;
	if (materialName.Length()) {
		backgroundMaterial = declManager->FindMaterial(materialName.Text(), true);
		if (backgroundMaterial) {
			backgroundMaterial->SetSort(SS_GUI);
		}
	}
	return true;
}
