#ifndef VORN3_GUI_WINDOWKINDS_H
#define VORN3_GUI_WINDOWKINDS_H

#include "gui/BindWindow.h"
#include "gui/ChoiceWindow.h"
#include "gui/FieldWindow.h"
#include "gui/MarkerWindow.h"
#include "gui/RenderWindow.h"
#include "gui/SliderWindow.h"
#include "gui/Window.h"

// The window kinds a definition may name. Their own keywords, drawing and
// event handling come with the kinds' own work; until then they parse,
// draw and route events as plain windows.
#define AX_GUI_WINDOW_KIND(kind)                                                                              \
	class kind : public axWindow {                                                                            \
	public:                                                                                                   \
		kind(axGuiDrawContext *dc, axUserInterfaceLocal *gui) : axWindow(dc, gui) {}                         \
	};

AX_GUI_WINDOW_KIND(axEditWindow)
AX_GUI_WINDOW_KIND(axListWindow)
AX_GUI_WINDOW_KIND(axGameSSDWindow)
AX_GUI_WINDOW_KIND(axGameBearShootWindow)
AX_GUI_WINDOW_KIND(axGameBustOutWindow)

#undef AX_GUI_WINDOW_KIND

#endif
