// Makes the GUI's shipped data: the "fonts/english" glyph files with their
// images, drawn from stb_easy_font's segments, the drawing context's
// assets (white, cursors, scroll-bar pieces), the scroll bars of the edit
// and list windows, the effects' images beside them (the scorch decal, the
// beam and the particles' puff), and the arcade games' sprites,
// brick-breaker levels and tones. Usage: gui_data <out folder>.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <stb/stb_easy_font.h>

#include "tests/support/GlyphFileWriter.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/WaveFileWriter.h"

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

// The frame the load menu shows without a selection and the maps' lists
// for a level without a shot, 256 x 128 as the levels' shots are.
std::string BlankLevelShot() {
	const int width = 256, height = 128;
	axTestPicture picture = Blank(width, height);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			const bool frame = x < 4 || y < 4 || x >= width - 4 || y >= height - 4;
			const uint8_t v = frame ? 120 : 40;
			Plot(picture, x, y, v, v, v, 255);
		}
	}
	return MakeTGA(picture, 2, 32, true);
}

// The arcade sprites: flat colours a capture can tell apart, filling the
// picture, a disc or a cross through its centre.
enum arcadeShape_t { SHAPE_FULL, SHAPE_DISC, SHAPE_CROSS };

struct arcadeSprite_t {
	const char *path;
	uint8_t r, g, b;
	arcadeShape_t shape;
};

const arcadeSprite_t arcadeSprites[] = {
	{"bearshoot/turret", 96, 96, 160, SHAPE_FULL},
	{"bearshoot/turret_base", 64, 64, 96, SHAPE_FULL},
	{"bearshoot/bear", 200, 120, 40, SHAPE_DISC},
	{"bearshoot/helicopter", 40, 160, 40, SHAPE_FULL},
	{"bearshoot/helicopter_broken", 100, 60, 60, SHAPE_FULL},
	{"bearshoot/goal", 220, 220, 40, SHAPE_FULL},
	{"bearshoot/goal_dead", 120, 120, 20, SHAPE_FULL},
	{"bearshoot/wind", 120, 200, 240, SHAPE_FULL},
	{"bearshoot/gun_blast", 255, 80, 0, SHAPE_DISC},
	{"bustout/ball", 250, 250, 250, SHAPE_DISC},
	{"bustout/paddle", 255, 0, 255, SHAPE_FULL},
	{"bustout/doublepaddle", 200, 0, 200, SHAPE_FULL},
	{"bustout/powerup_bigpaddle", 0, 255, 255, SHAPE_FULL},
	{"bustout/powerup_multiball", 255, 255, 0, SHAPE_FULL},
	// White, so that each brick shows its cell's colour.
	{"bustout/brick", 255, 255, 255, SHAPE_FULL},
	{"ssd/asteroid", 150, 100, 60, SHAPE_DISC},
	{"ssd/astronaut", 60, 200, 255, SHAPE_FULL},
	{"ssd/fball", 255, 160, 0, SHAPE_DISC},
	{"ssd/teleport", 160, 255, 160, SHAPE_DISC},
	{"ssd/crosshair_standard", 0, 255, 0, SHAPE_CROSS},
	{"ssd/crosshair_super", 255, 0, 0, SHAPE_CROSS},
	{"ssd/powerupHealthClosed", 255, 100, 100, SHAPE_FULL},
	{"ssd/powerupHealthOpen", 255, 160, 160, SHAPE_DISC},
	{"ssd/powerupSuperBlasterClosed", 100, 100, 255, SHAPE_FULL},
	{"ssd/powerupSuperBlasterOpen", 160, 160, 255, SHAPE_DISC},
	{"ssd/powerupNukeClosed", 255, 255, 100, SHAPE_FULL},
	{"ssd/powerupNukeOpen", 255, 255, 160, SHAPE_DISC},
	{"ssd/powerupRescueClosed", 100, 255, 100, SHAPE_FULL},
	{"ssd/powerupRescueOpen", 160, 255, 100, SHAPE_DISC},
	{"ssd/powerupBonusPointsClosed", 255, 100, 255, SHAPE_FULL},
	{"ssd/powerupBonusPointsOpen", 255, 160, 255, SHAPE_DISC},
	{"ssd/powerupDamageClosed", 128, 128, 128, SHAPE_FULL},
	{"ssd/powerupDamageOpen", 180, 180, 180, SHAPE_DISC},
};

std::string ArcadeSprite(const arcadeSprite_t &sprite) {
	constexpr int size = 32;
	axTestPicture picture = Blank(size, size);
	for (int y = 0; y < size; y++) {
		for (int x = 0; x < size; x++) {
			const int dx = 2 * x + 1 - size;
			const int dy = 2 * y + 1 - size;
			const bool inside = sprite.shape == SHAPE_FULL ||
				(sprite.shape == SHAPE_DISC && dx * dx + dy * dy <= size * size) ||
				(sprite.shape == SHAPE_CROSS && (abs(dx) < 6 || abs(dy) < 6));
			if (inside) {
				Plot(picture, x, y, sprite.r, sprite.g, sprite.b, 255);
			}
		}
	}
	return MakeTGA(picture, 2, 32, true);
}

// A brick-breaker level: 9 x 12 cells, each its brick's colour, its alpha
// 255 for a plain brick, 1 to 127 for one dropping a big paddle and 128 to
// 254 for one dropping more balls; 0 leaves the cell empty.
std::string ArcadeLevel(int level) {
	axTestPicture picture = Blank(9, 12);
	static const uint8_t rowColours[6][3] = {
		{230, 40, 40}, {230, 140, 30}, {220, 220, 40}, {40, 200, 60}, {40, 120, 230}, {150, 60, 220}};
	for (int row = 2; row < 8 + level; row++) {
		for (int column = 0; column < 9; column++) {
			if (level == 2 && (row + column) % 2 == 1) {
				continue;
			}
			if (level == 3 && (column == 4 || row == 5)) {
				continue;
			}
			const uint8_t *c = rowColours[(row - 2) % 6];
			uint8_t alpha = 255;
			if (row == 2 && (column == 0 || column == 8)) {
				alpha = 64;
			} else if (row == 3 && (column == 1 || column == 7)) {
				alpha = 192;
			}
			Plot(picture, column, row, c[0], c[1], c[2], alpha);
		}
	}
	return MakeTGA(picture, 2, 32, true);
}

// The arcade games' sounds: a short tone each, told apart by pitch.
struct arcadeTone_t {
	const char *name;
	float hz;
	float seconds;
};

const arcadeTone_t arcadeTones[] = {
	{"beargroan", 110, 0.4f}, {"captainshoot", 660, 0.15f}, {"balloonpop", 880, 0.1f},
	{"levelcomplete1", 523, 0.5f}, {"ballbounce", 440, 0.05f}, {"brickhit", 587, 0.05f},
	{"missedball", 196, 0.3f}, {"sadsound", 147, 0.6f}, {"extraball", 784, 0.3f}, {"powerup", 988, 0.2f},
	{"blaster", 1319, 0.08f}, {"capture", 698, 0.25f}, {"explode", 82, 0.3f},
};

void MakeArcadeData(const std::string &out) {
	for (const arcadeSprite_t &sprite : arcadeSprites) {
		Write(out + "/guis/assets/" + sprite.path + ".tga", ArcadeSprite(sprite));
	}
	for (int level = 1; level <= 3; level++) {
		Write(out + "/guis/assets/bustout/level" + std::to_string(level) + ".tga", ArcadeLevel(level));
	}
	for (const arcadeTone_t &tone : arcadeTones) {
		Write(out + "/sound/arcade/" + tone.name + ".wav",
			MakeWaveFile(MakeTone(static_cast<int>(44100 * tone.seconds), tone.hz, 8000.0f)));
	}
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
	// The blast's scorch: a ragged disc, its rim notched every 30 degrees.
	Write(out + "/textures/decals/scorch.tga", Shape(64, [](int x, int y) {
		const int dx = x - 32, dy = y - 32;
		const double rim = 26.0 + 4.0 * std::cos(12.0 * std::atan2(dy, dx));
		return dx * dx + dy * dy < rim * rim;
	}));
	Write(out + "/textures/sfx/vorn_beam.tga", Shape(8, [](int, int) { return true; }));
	Write(out + "/textures/particles/vorn_puff.tga", Shape(32, disc));
	Write(out + "/guis/assets/blankLevelShot.tga", BlankLevelShot());
	// What the menus show for a level without a shot of its own.
	Write(out + "/guis/assets/splash/pdtempa.tga", BlankLevelShot());
	MakeArcadeData(out);
	return 0;
}
