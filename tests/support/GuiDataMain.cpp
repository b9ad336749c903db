// Makes the GUI's shipped data: the "fonts/english" glyph files with their
// images, drawn from stb_easy_font's segments, and the drawing context's
// assets (white, cursors, scroll-bar pieces) and the scroll bars of the
// edit and list windows; and the effects' images beside them: the scorch
// decal, the beam and the particles' puff. Usage: gui_data <out folder>.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <stb/stb_easy_font.h>

#include "tests/support/GlyphFileWriter.h"
#include "tests/support/ImageFileWriter.h"

namespace {

// One glyph cell of the 12-point size; the larger sizes double it.
constexpr int CELL_W = 8;
constexpr int CELL_H = 12;
constexpr int BASELINE = 9;

void MakeDirs(const std::string &path) {
	for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
		mkdir(path.substr(0, at).c_str(), 0777);
	}
}

void Write(const std::string &path, const std::string &bytes) {
	MakeDirs(path);
	FILE *f = fopen(path.c_str(), "wb");
	if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fclose(f) != 0) {
		fprintf(stderr, "gui_data: cannot write %s\n", path.c_str());
		exit(1);
	}
}

axTestPicture Blank(int width, int height) {
	axTestPicture picture;
	picture.width = width;
	picture.height = height;
	picture.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
	return picture;
}

void Plot(axTestPicture &p, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
	if (x < 0 || y < 0 || x >= p.width || y >= p.height) {
		return;
	}
	uint8_t *px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
	px[0] = r, px[1] = g, px[2] = b, px[3] = a;
}

// The atlas of one size: 16 x 16 cells, white with the coverage in alpha.
void MakeFontSize(const std::string &out, int pointSize, int scale) {
	const int cellW = CELL_W * scale;
	const int cellH = CELL_H * scale;
	axTestPicture atlas = Blank(16 * cellW, 16 * cellH);
	axGlyphFileWriter writer;
	const std::string image = "fontImage_0_" + std::to_string(pointSize) + ".tga";
	for (int c = 0; c < 256; c++) {
		const int cx = (c & 15) * cellW;
		const int cy = (c >> 4) * cellH;
		char text[2] = {static_cast<char>(c), 0};
		const bool drawable = c >= 32 && c < 127;
		if (drawable) {
			static float vertices[4096];
			const int quads = stb_easy_font_print(0, 0, text, nullptr, vertices, sizeof(vertices));
			for (int q = 0; q < quads; q++) {
				const float *v = &vertices[q * 16];
				const int x0 = static_cast<int>(v[0]);
				const int y0 = static_cast<int>(v[1]);
				const int x1 = static_cast<int>(v[8]);
				const int y1 = static_cast<int>(v[9]);
				for (int y = y0 * scale; y < y1 * scale; y++) {
					for (int x = x0 * scale; x < x1 * scale; x++) {
						Plot(atlas, cx + x + scale, cy + y + scale, 255, 255, 255, 255);
					}
				}
			}
		}
		glyphMetrics_t glyph;
		glyph.height = cellH;
		glyph.top = BASELINE * scale;
		glyph.advance = (drawable ? stb_easy_font_width(text) : 6) * scale;
		glyph.imageWidth = cellW;
		glyph.imageHeight = cellH;
		glyph.s1 = static_cast<float>(cx) / atlas.width;
		glyph.t1 = static_cast<float>(cy) / atlas.height;
		glyph.s2 = static_cast<float>(cx + cellW) / atlas.width;
		glyph.t2 = static_cast<float>(cy + cellH) / atlas.height;
		glyph.image = image;
		writer.Set(c, glyph);
	}
	// Every size measures the same in the virtual screen.
	writer.SetGlyphScale(4.0f / scale);
	Write(out + "/fonts/english/fontImage_" + std::to_string(pointSize) + ".dat", writer.Bytes());
	Write(out + "/fonts/english/" + image, MakeTGA(atlas, 10, 32, true));
}

// A shape given by a test per pixel, white where it holds.
template <class Inside> std::string Shape(int size, Inside inside, uint8_t grey = 255) {
	axTestPicture picture = Blank(size, size);
	for (int y = 0; y < size; y++) {
		for (int x = 0; x < size; x++) {
			if (inside(x, y)) {
				Plot(picture, x, y, grey, grey, grey, 255);
			}
		}
	}
	return MakeTGA(picture, 2, 32, true);
}

} // namespace

int main(int argc, char **argv) {
	if (argc != 2) {
		fprintf(stderr, "usage: gui_data <out folder>\n");
		return 1;
	}
	const std::string out = argv[1];
	MakeFontSize(out, 12, 1);
	MakeFontSize(out, 24, 2);
	MakeFontSize(out, 48, 4);

	Write(out + "/guis/assets/white.tga", Shape(8, [](int, int) { return true; }));
	Write(out + "/ui/assets/guicursor_arrow.tga", Shape(32, [](int x, int y) { return x <= y / 2 + 1 && y < 24; }));
	Write(out + "/ui/assets/guicursor_hand.tga",
		Shape(32, [](int x, int y) { return (x >= 8 && x < 14 && y < 16) || (x >= 8 && x < 24 && y >= 12 && y < 28); }));
	// The drawing context's scroll-bar pieces sit under "ui", the edit and
	// list windows' scroll bars under "guis": the same images.
	const std::string track = Shape(16, [](int, int) { return true; }, 96);
	const std::string thumb = Shape(16, [](int x, int y) { return x > 1 && x < 14 && y > 1 && y < 14; }, 192);
	for (const char *folder : {"/ui/assets/", "/guis/assets/"}) {
		Write(out + folder + "scrollbarh.tga", track);
		Write(out + folder + "scrollbarv.tga", track);
		Write(out + folder + "scrollbar_thumb.tga", thumb);
	}
	Write(out + "/ui/assets/scrollbar_right.tga", Shape(16, [](int x, int y) { return x > 3 && x - 3 < 8 - abs(y - 8); }));
	Write(out + "/ui/assets/scrollbar_left.tga", Shape(16, [](int x, int y) { return x < 12 && 12 - x < 8 - abs(y - 8); }));
	Write(out + "/ui/assets/scrollbar_up.tga", Shape(16, [](int x, int y) { return y < 12 && 12 - y < 8 - abs(x - 8); }));
	Write(out + "/ui/assets/scrollbar_down.tga", Shape(16, [](int x, int y) { return y > 3 && y - 3 < 8 - abs(x - 8); }));
	// The effects: a white disc on black that the scorch darkens by, a
	// plain white the beam tints, and a white disc on clear for the puff.
	const auto disc = [](int x, int y) { return (x - 16) * (x - 16) + (y - 16) * (y - 16) < 196; };
	Write(out + "/textures/decals/vorn_scorch.tga", Shape(32, disc));
	Write(out + "/textures/sfx/vorn_beam.tga", Shape(8, [](int, int) { return true; }));
	Write(out + "/textures/particles/vorn_puff.tga", Shape(32, disc));
	return 0;
}
