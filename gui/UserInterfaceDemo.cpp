#include "framework/DemoFile.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"

// The window tree has nothing of its own in a demo: a GUI played back is
// its state and its cursor over an empty desktop.

void axUserInterfaceLocal::WriteToDemoFile(axDemoFile *demo) const {
	demo->WriteDict(state);
	demo->WriteFloat(cursorX);
	demo->WriteFloat(cursorY);
}

void axUserInterfaceLocal::ReadFromDemoFile(axDemoFile *demo) {
	demo->ReadDict(state);
	guiFile = state.GetString("name", "");
	if (desktop) {
		demo->Log("re-using gui\n");
	} else {
		demo->Log("creating new gui\n");
		desktop = new axWindow(this);
		desktop->SetFlag(WINDOW_DESKTOP);
		desktop->SetDC(uiManagerLocal.GetDC());
	}
	demo->ReadFloat(cursorX);
	demo->ReadFloat(cursorY);
	uiManagerLocal.AddDemoGui(this);
}
