// Drawing the frames of the smooth and the busy clip for the video encoder.
#include "tests/support/VideoFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/support/GameTree.h"

namespace {

// Cubic ease from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, since their
// gap is the divisor; x = 0.575 between 0.55 and 0.6 gives t = 0.5 and returns 0.5.
double SmoothStep(double edge0, double edge1, double x) {
	const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
	return t * t * (3.0 - 2.0 * t);
}

// Clamping comes before the rounding half, so 255 becomes 255.5 and truncates to 255 instead of
// overflowing the byte.
uint8_t Byte(double value) {
	return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0) + 0.5);
}

void SmoothPixel(int width, int height, int frame, int x, int y, uint8_t *out) {
	const double u = static_cast<double>(x) / width;
	const double v = static_cast<double>(y) / height;
	double r = 40.0 + 180.0 * u;
	double g = 50.0 + 150.0 * v;
	double b = 200.0 - 120.0 * u * v;
	// Bars scrolling right, a soft sine across each.
	const double bars = 0.5 + 0.5 * std::sin((x - frame * 3.0) * 2.0 * M_PI / (width / 4.0));
	// Confines the bars to a band of v from 0.55 to 0.85, at full strength between 0.6 and 0.8,
	// where they cover at most 35% of the gradient.
	const double barMix = 0.35 * bars * SmoothStep(0.55, 0.6, v) * (1.0 - SmoothStep(0.8, 0.85, v));
	r = r * (1.0 - barMix) + 250.0 * barMix;
	g = g * (1.0 - barMix) + 230.0 * barMix;
	b = b * (1.0 - barMix) + 60.0 * barMix;
	// A disc on a diagonal path, its edge blended over a few pixels.
	const double cx = width * (0.25 + 0.02 * frame);
	// The path does not wrap: by frame 38 the centre has passed the right edge.
	const double cy = height * (0.3 + 0.01 * frame);
	const double radius = std::min(width, height) * 0.15;
	const double d = std::hypot(x - cx, y - cy);
	// Full cover up to 3 pixels inside the radius, one half on it, none from 3 pixels outside.
	const double disc = 1.0 - SmoothStep(radius - 3.0, radius + 3.0, d);
	r = r * (1.0 - disc) + 230.0 * disc;
	g = g * (1.0 - disc) + 70.0 * disc;
	b = b * (1.0 - disc) + 60.0 * disc;
	out[0] = Byte(r);
	out[1] = Byte(g);
	out[2] = Byte(b);
	out[3] = 255;
}

void BusyPixel(int height, int frame, int x, int y, uint8_t *out) {
	static const uint8_t colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255},
		{255, 0, 255}};
	// Saturated patches of 32 pixels, moving down and right.
	const int px = (x + frame * 2) / 32;
	const int py = (y + frame) / 32;
	// A step in px moves the index by 5 and a step in py by 3, modulo 6, so patches sharing a side
	// differ in colour. Patch (1, 1) gives 8 % 6 = 2, blue.
	const uint8_t *c = colours[(px * 5 + py * 3) % 6];
	uint8_t r = c[0], g = c[1], b = c[2];
	// Thin strokes: white diagonals, black horizontal dashes and dark
	// vertical lines over the upper three quarters, one pixel wide.
	if ((x + y + frame) % 37 == 0) {
		// The first match wins, so diagonals stay unbroken where strokes cross.
		r = g = b = 255;
	} else if ((y + frame) % 47 == 0 && x % 40 < 30) {
		r = g = b = 0;
	} else if ((x + frame) % 53 == 0 && y < height * 3 / 4) {
		r = g = b = 20;
	}
	out[0] = r;
	out[1] = g;
	out[2] = b;
	out[3] = 255;
}

} // namespace

axTestPicture MakeVideoFrame(videoClip_t clip, int width, int height, int frame) {
	axTestPicture picture;
	picture.width = width;
	picture.height = height;
	// Widening the first factor keeps the whole product out of int arithmetic.
	picture.rgba.resize(static_cast<size_t>(width) * height * 4);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			uint8_t *p = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
			if (clip == VIDEO_SMOOTH) {
				SmoothPixel(width, height, frame, x, y, p);
			} else {
				BusyPixel(height, frame, x, y, p);
			}
		}
	}
	return picture;
}

bool WriteVideoFrames(const std::string &directory, const std::string &prefix, videoClip_t clip, int width,
	int height, int count) {
	for (int k = 0; k < count; k++) {
		char number[16];
		std::snprintf(number, sizeof(number), "%04d", k);
		const std::string path = directory + "/" + prefix + "_" + number + ".tga";
		// Frames are drawn and written one by one, so a failure leaves the earlier files in place.
		if (!WriteTreeFile(path, MakeTGA(MakeVideoFrame(clip, width, height, k), 2, 24, true))) {
			return false;
		}
	}
	return true;
}

double RgbPsnr(const unsigned char *rgb, const unsigned char *rgba, int width, int height) {
	double sum = 0.0;
	const size_t pixels = static_cast<size_t>(width) * height;
	for (size_t i = 0; i < pixels; i++) {
		for (int c = 0; c < 3; c++) {
			const double d = static_cast<double>(rgb[i * 3 + c]) - rgba[i * 4 + c];
			sum += d * d;
		}
	}
	// Also the result for zero pixels; returning here keeps both divisions below from having a
	// zero divisor.
	if (sum == 0.0) {
		return 99.0;
	}
	const double mse = sum / (static_cast<double>(pixels) * 3.0);
	// A difference of 1 in every channel gives an mse of 1, about 48.1 dB.
	return 10.0 * std::log10(255.0 * 255.0 / mse);
}
