#include <cstring>

#include "framework/DeclManager.h"
#include "gui/GuiSaveStream.h"
#include "gui/SimpleWindow.h"
#include "gui/Window.h"
#include "renderer/Material.h"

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
	GuiSaveInt(savefile, static_cast<int32_t>(flags));
	GuiSaveRect(savefile, drawRect);
	GuiSaveRect(savefile, clientRect);
	GuiSaveRect(savefile, textRect);
	GuiSaveVec2(savefile, drawOrigin);
	GuiSaveInt(savefile, fontNum);
	GuiSaveFloat(savefile, matScalex);
	GuiSaveFloat(savefile, matScaley);
	GuiSaveFloat(savefile, borderSize);
	GuiSaveInt(savefile, textAlign);
	GuiSaveFloat(savefile, textAlignx);
	GuiSaveFloat(savefile, textAligny);
	GuiSaveInt(savefile, textShadow);
	const axWinVar *vars[] = { &text, &visible, &rect, &backColor, &matColor, &foreColor, &borderColor, &textScale,
		&rotate, &shear, &backGroundName };
	for (const axWinVar *var : vars) {
		var->WriteToSaveGame(savefile);
	}
	const char *materialName = backgroundMaterial ? backgroundMaterial->GetName() : "";
	GuiSaveText(savefile, materialName, static_cast<int32_t>(std::strlen(materialName)));
}

bool axSimpleWindow::ReadFromSaveGame(axFile *savefile) {
	int32_t f, font, align, shadow;
	if (!GuiRestoreInt(savefile, f) || !GuiRestoreRect(savefile, drawRect) || !GuiRestoreRect(savefile, clientRect) ||
		!GuiRestoreRect(savefile, textRect) || !GuiRestoreVec2(savefile, drawOrigin) || !GuiRestoreInt(savefile, font) ||
		!GuiRestoreFloat(savefile, matScalex) || !GuiRestoreFloat(savefile, matScaley) ||
		!GuiRestoreFloat(savefile, borderSize) || !GuiRestoreInt(savefile, align) ||
		!GuiRestoreFloat(savefile, textAlignx) || !GuiRestoreFloat(savefile, textAligny) ||
		!GuiRestoreInt(savefile, shadow)) {
		return false;
	}
	flags = static_cast<uint32_t>(f);
	fontNum = font;
	textAlign = align;
	textShadow = shadow;
	axWinVar *vars[] = { &text, &visible, &rect, &backColor, &matColor, &foreColor, &borderColor, &textScale, &rotate,
		&shear, &backGroundName };
	for (axWinVar *var : vars) {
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
