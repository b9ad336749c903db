// The viewport of a virtual-screen rectangle in a crop, and crop sizes.
#include "renderer/frontend/RenderCrop.h"

#include <cmath>

#include "framework/services/RenderSystem.h"

// Scales virtual-screen rectangles into a crop's pixels, turning y from downward to upward, and
// rounds sizes to powers of two. In a 1280 x 960 crop at 0,0, the rectangle 0,0,320,240 becomes x
// 0 to 639, y 480 to 959.
axScreenRect R_ViewportForRect(const renderCrop_t &crop, int x, int y, int width, int height) {
	const float wRatio = static_cast<float>(crop.width) / SCREEN_WIDTH;
	const float hRatio = static_cast<float>(crop.height) / SCREEN_HEIGHT;
	axScreenRect rect;
	rect.x1 = static_cast<int16_t>(crop.x + x * wRatio);
	rect.x2 = static_cast<int16_t>(crop.x + std::floor((x + width) * wRatio + 0.5f) - 1);
	rect.y1 = static_cast<int16_t>(crop.y + crop.height - std::floor((y + height) * hRatio + 0.5f));
	rect.y2 = static_cast<int16_t>(crop.y + crop.height - std::floor(y * hRatio + 0.5f) - 1);
	rect.zmin = 0.0f;
	rect.zmax = 1.0f;
	return rect;
}

int R_PowerOfTwoCropSize(int size) {
	const bool isPowerOfTwo = size > 0 && (size & (size - 1)) == 0;
	if (size > (1 << 19) && !isPowerOfTwo) {
		return 1 << 20;
	}
	// Halving the size avoids overflow in the test. 640 stops at 512; zero or less gives 1.
	int power = 1;
	while (power <= size / 2) {
		power *= 2;
	}
	return power;
}
