// What editing tools ask of a window: the window at a point, defaults
// applied, and its settings rebuilt from a dictionary.
#include "gui/Window.h"
#include "lib/core/Dict.h"
#include "lib/text/Parser.h"

axWindow *axWindow::WindowAtPoint(float x, float y, axWindow *below) {
	if (this == below || !Contains(x, y)) {
		return nullptr;
	}
	// Children drawn above `below` are passed over.
	int start = children.Num() - 1;
	for (int i = children.Num() - 1; i >= 0; i--) {
		if (children[i] == below) {
			start = i - 1;
			break;
		}
	}
	// With `below` at index 2 the search starts at index 1; when it is no child of this window, at
	// the last child. It is handed down as well, so the same rule holds at the level where it is
	// found.
	for (int i = start; i >= 0; i--) {
		if (axWindow *found = children[i]->WindowAtPoint(x, y, below)) {
			return found;
		}
	}
	return this;
}

void axWindow::ApplyDefaults() {
	forceAspectWidth = 640.0f;
	forceAspectHeight = 480.0f;
	matScalex = 1.0f;
	matScaley = 1.0f;
	borderSize = 0.0f;
	noTime.Assign(false);
	visible.Assign(true);
	textAlign = 0;
	textAlignx = 0.0f;
	textAligny = 0.0f;
	noEvents.Assign(false);
	rotate.Assign(0.0f);
	textScale.Assign(0.35f);
	shear = axVec2(0.0f, 0.0f);
	backColor.Assign(axVec4(0, 0, 0, 0));
	foreColor.Assign(axVec4(1, 1, 1, 1));
	hoverColor.Assign(axVec4(1, 1, 1, 1));
	matColor.Assign(axVec4(1, 1, 1, 1));
	borderColor.Assign(axVec4(0, 0, 0, 0));
	text.Set("");
	backGroundName.Set("");
	backgroundMaterial = nullptr;
}

bool axWindow::ReparseFromDict(const axDict *dict) {
	// Defaults come first so that a setting absent from the dictionary does not keep its old
	// value. Old registers and ops go before the entries are parsed, as parsing adds new ones.
	ApplyDefaults();
	regList.Reset();
	ClearOps();
	for (int i = 0; i < dict->GetNumKeyVals(); i++) {
		const axKeyValue *kv = dict->GetKeyVal(i);
		if (!kv->GetKey().CompareNoCase("name")) {
			name = kv->GetValue();
			// The name indexes above may still hold the old name. They are built again at the next
			// search.
			if (parent) {
				parent->ForgetNames();
			}
			continue;
		}
		axParser src(kv->GetValue().Text(), kv->GetValue().Length(), "reparse",
			LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_LONG_LITERALS | LEXER_BACKSLASH_JOIN);
		if (!ParseInternalVar(kv->GetKey().Text(), &src)) {
			ParseVariableEntry(kv->GetKey().Text(), &src);
		}
	}
	// Forced, so the new expressions are evaluated before SetupFromState and PostParse run.
	RefreshRegisters(-1, true);
	SetupFromState();
	PostParse();
	return true;
}
