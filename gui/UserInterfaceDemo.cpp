// A GUI's record in a demo.
#include "framework/DemoFile.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"

// A GUI in a demo: its state, what its desktop writes of its own, and its
// cursor.

void axUserInterfaceLocal::WriteToDemoFile(axDemoFile *demo) const {
	demo->WriteDict(state);
	if (desktop) {
		desktop->WriteToDemoFile(demo);
	}
	demo->WriteFloat(cursorX);
	demo->WriteFloat(cursorY);
}

void axUserInterfaceLocal::ReadFromDemoFile(axDemoFile *demo) {
	demo->ReadDict(state);
	guiFile = state.GetString("name", "");
	if (desktop) {
		demo->Log("re-using gui\n");
		desktop->ReadFromDemoFile(demo, false);
	} else {
		demo->Log("creating new gui\n");
		desktop = new axWindow(this);
		desktop->SetFlag(WINDOW_DESKTOP);
		desktop->SetDC(uiManagerLocal.GetDC());
		desktop->ReadFromDemoFile(demo, true);
	}
	demo->ReadFloat(cursorX);
	demo->ReadFloat(cursorY);
	uiManagerLocal.AddDemoGui(this);
}
