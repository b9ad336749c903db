// The scroll bar of an edit or list window.
#ifndef VORN3_GUI_WINDOWSCROLLBAR_H
#define VORN3_GUI_WINDOWSCROLLBAR_H

class axSliderWindow;
class axWindow;

// Lays the scroll bar of an edit or list window along the inside of its
// right edge (bottom, horizontal), attaches it as the last child unless it is
// one already, and makes the window its buddy. Answers the bar image's width
// (height).
float GUI_SetupScrollBar(axWindow *owner, axSliderWindow *scroller, bool horizontal);

#endif
