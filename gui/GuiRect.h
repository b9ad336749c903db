// A rectangle of the GUI's virtual screen.
#ifndef VORN3_GUI_GUIRECT_H
#define VORN3_GUI_GUIRECT_H

// A rectangle of the GUI's virtual screen: x, y, width, height.
class axRectangle {
public:
	float x = 0.0f;
	float y = 0.0f;
	float w = 0.0f;
	float h = 0.0f;

	axRectangle() = default;
	axRectangle(float x, float y, float w, float h) : x(x), y(y), w(w), h(h) {}

	float Right() const { return x + w; }
	float Bottom() const { return y + h; }
	void Offset(float dx, float dy) {
		x += dx;
		y += dy;
	}
	// Both edges count as inside; a rectangle without width and height holds nothing.
	bool Contains(float px, float py) const {
		if (w == 0.0f && h == 0.0f) {
			return false;
		}
		return px >= x && px <= x + w && py >= y && py <= y + h;
	}
	bool operator==(const axRectangle &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
	const float *ToFloatPtr() const { return &x; }
	float *ToFloatPtr() { return &x; }
	// "%.2f %.2f %.2f %.2f" in one of eight rotating buffers.
	const char *ToString() const;
};

#endif
