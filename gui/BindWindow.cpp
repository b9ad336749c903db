// The key-binding window: the keys of its command shown, and a click that
// waits for the next key to bind or clear.
#include "gui/BindWindow.h"

#include "framework/Common.h"
#include "framework/KeyInput.h"
#include "gui/GuiDrawContext.h"
#include "gui/UserInterfaceLocal.h"
#include "lib/core/Lib.h"
#include "lib/text/LangDict.h"
#include "platform/Input.h"

namespace {

// The last bind or clear command; valid until the next one.
char bindCommand[256];

// The key names the state holds for the command; none while its "*" key is missing.
const char *KeyNames(axWinStr &bindName) {
	bindName.Update();
	return bindName.StateKey()[0] ? bindName.Text() : "";
}

} // namespace

axBindWindow::axBindWindow(axUserInterfaceLocal *gui) : axWindow(gui) {}

axBindWindow::axBindWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui) : axWindow(dc, gui) {}

axWinVar *axBindWindow::GetWinVarByName(const char *varName, bool fixup, axDrawEntry **owner) {
	if (!axStr::CompareNoCase(varName, "bind")) {
		return &bindName;
	}
	return axWindow::GetWinVarByName(varName, fixup, owner);
}

void axBindWindow::PostParse() {
	axWindow::PostParse();
	// The definition's text names the command, which is the state key that
	// holds the names of its keys.
	const axStr command(bindName.Text());
	bindName.Bind(StateDict(), command.Text());
	bindName.Update();
	flags |= WINDOW_CANFOCUS | WINDOW_HOLDCAPTURE;
}

void axBindWindow::Activate(bool activate, axStr &act) {
	axWindow::Activate(activate, act);
	bindName.Update();
}

const char *axBindWindow::HandleEvent(const sysEvent_t *event, bool *) {
	if (event->type != SE_KEY || !event->value2) {
		return "";
	}
	if (!awaitingKey) {
		if (event->value == K_MOUSE1) {
			awaitingKey = true;
			gui->SetKeyBindTarget(this);
		}
		return "";
	}
	awaitingKey = false;
	if (event->value == K_ESCAPE) {
		axStr::snPrintf(bindCommand, sizeof(bindCommand), "clearbind \"%s\"", bindName.StateKey());
	} else {
		axStr::snPrintf(bindCommand, sizeof(bindCommand), "bind %i \"%s\"", event->value, bindName.StateKey());
	}
	return bindCommand;
}

void axBindWindow::Draw(int, float, float) {
	const axLangDict *lang = axLib::common->GetLanguageDict();
	const char *shown;
	if (awaitingKey) {
		shown = lang->GetString("#str_07000");
	} else {
		const char *keys = KeyNames(bindName);
		shown = keys[0] ? keys : lang->GetString("#str_07001");
	}
	axVec4 color = foreColor.Value();
	if (awaitingKey) {
		color = hoverColor.Value();
	} else if (hovered && !noEvents && Contains(gui->CursorX(), gui->CursorY())) {
		color = hoverColor.Value();
	} else {
		hovered = false;
	}
	dc->DrawTextInRect(shown, textScale, textAlign, color, textRect, false, -1);
}
