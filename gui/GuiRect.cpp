// A GUI rectangle as text.
#include "gui/GuiRect.h"

#include <cstdio>

const char *axRectangle::ToString() const {
	// Eight texts may be alive at once; a value too long for its buffer is cut.
	static char buffers[8][48];
	static int next = 0;
	char *text = buffers[next];
	next = (next + 1) & 7;
	std::snprintf(text, sizeof(buffers[0]), "%.2f %.2f %.2f %.2f", x, y, w, h);
	return text;
}
