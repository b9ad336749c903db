// The scroll bar laid along an edit or list window.
#include "gui/WindowScrollBar.h"

#include "gui/SliderWindow.h"
#include "gui/Window.h"
#include "gui/WindowShared.h"
#include "renderer/material/Material.h"

// Lays a slider along the inner right or bottom edge of a window, as thick as its bar image, then
// links the two windows. The rectangle comes from the client size, so clientRect must be up to
// date before the call. A client area 200 wide and 100 high with a bar image 16 wide gives the
// vertical bar (184, 0, 16, 100) and returns 16.
float GUI_SetupScrollBar(axWindow *owner, axSliderWindow *scroller, bool horizontal) {
	const axMaterial *bar = GUI_FindMaterial(horizontal ? "guis/assets/scrollbarh.tga" : "guis/assets/scrollbarv.tga");
	const axRectangle &client = owner->clientRect;
	float size;
	axRectangle barRect;
	if (horizontal) {
		size = static_cast<float>(bar->GetImageHeight());
		barRect = axRectangle(0, client.h - size, client.w, size);
	} else {
		size = static_cast<float>(bar->GetImageWidth());
		barRect = axRectangle(client.w - size, 0, size, client.h);
	}
	scroller->SetupScrollbar(horizontal ? "_scrollerWinH" : "_scrollerWinV", barRect, owner->foreColor.Value(),
		owner->matColor.Value(), bar->GetName(), "guis/assets/scrollbar_thumb.tga", !horizontal, true);
	// A definition read again keeps the bar it has.
	if (owner->children.FindIndex(scroller) < 0) {
		owner->AttachChild(scroller, nullptr);
	}
	scroller->SetBuddy(owner);
	return size;
}
