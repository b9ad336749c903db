// A pixel rectangle with a depth range, as lights, entities and views use.
#ifndef VORN3_RENDERER_FRONTEND_SCREENRECT_H
#define VORN3_RENDERER_FRONTEND_SCREENRECT_H

#include <cstdint>

// A pixel rectangle with inclusive bounds, y growing upward, and a window
// depth range from 0 to 1.
struct axScreenRect {
	int16_t x1;
	int16_t y1;
	int16_t x2;
	int16_t y2;
	float zmin;
	float zmax;

	// Empty, with the full depth range.
	void Clear() {
		x1 = y1 = 32000;
		x2 = y2 = -32000;
		zmin = 0.0f;
		zmax = 1.0f;
	}
	// Grows to the point, each value truncated toward zero.
	void AddPoint(float x, float y) {
		const int16_t ix = static_cast<int16_t>(x);
		const int16_t iy = static_cast<int16_t>(y);
		x1 = ix < x1 ? ix : x1;
		x2 = ix > x2 ? ix : x2;
		y1 = iy < y1 ? iy : y1;
		y2 = iy > y2 ? iy : y2;
	}
	void Expand() {
		x1--;
		y1--;
		x2++;
		y2++;
	}
	// The depth range stays as it is.
	void Intersect(const axScreenRect &rect) {
		x1 = rect.x1 > x1 ? rect.x1 : x1;
		y1 = rect.y1 > y1 ? rect.y1 : y1;
		x2 = rect.x2 < x2 ? rect.x2 : x2;
		y2 = rect.y2 < y2 ? rect.y2 : y2;
	}
	void Union(const axScreenRect &rect) {
		x1 = rect.x1 < x1 ? rect.x1 : x1;
		y1 = rect.y1 < y1 ? rect.y1 : y1;
		x2 = rect.x2 > x2 ? rect.x2 : x2;
		y2 = rect.y2 > y2 ? rect.y2 : y2;
	}
	bool Equals(const axScreenRect &rect) const {
		return x1 == rect.x1 && x2 == rect.x2 && y1 == rect.y1 && y2 == rect.y2;
	}
	bool IsEmpty() const { return x1 > x2 || y1 > y2; }
};

#endif
