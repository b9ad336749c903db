// Turns a Hershey font file (".jhf") into the debug text's stroke table:
// the glyphs of characters 32 to 127 in file order, x from each glyph's
// left edge, y = 9 - the file's y (the baseline at 0, up positive), and
// each advance the glyph's right edge less its left. A pen lift is x -1.
// Usage: stroke_font_convert <font.jhf> <out.cpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int FIRST_CHAR = 32;
constexpr int NUM_CHARS = 96;

struct glyph_t {
	int width;
	std::vector<int> points;
};

[[noreturn]] void Fail(const char *what, int line) {
	fprintf(stderr, "stroke_font_convert: %s at glyph %d\n", what, line);
	exit(1);
}

// Reads one glyph: a 5-column number, a 3-column pair count, then that
// many coordinate pairs (the first the left and right edges), which may
// run over several lines.
bool ReadGlyph(FILE *f, glyph_t &glyph, int index) {
	char header[9] = {};
	int c;
	while ((c = fgetc(f)) == '\n' || c == '\r') {
	}
	if (c == EOF) {
		return false;
	}
	header[0] = static_cast<char>(c);
	if (fread(header + 1, 1, 7, f) != 7) {
		Fail("short header", index);
	}
	const int pairs = atoi(std::string(header + 5, 3).c_str());
	if (pairs < 1) {
		Fail("no edges", index);
	}
	std::vector<int> coords;
	while (static_cast<int>(coords.size()) < pairs * 2) {
		c = fgetc(f);
		if (c == EOF) {
			Fail("short glyph", index);
		}
		if (c == '\n' || c == '\r') {
			continue;
		}
		coords.push_back(c - 'R');
	}
	const int left = coords[0];
	glyph.width = coords[1] - left;
	glyph.points.clear();
	for (size_t i = 2; i < coords.size(); i += 2) {
		// " R" lifts the pen.
		if (coords[i] == ' ' - 'R' && coords[i + 1] == 0) {
			glyph.points.push_back(-1);
			glyph.points.push_back(-1);
			continue;
		}
		const int x = coords[i] - left;
		if (x < 0) {
			Fail("point left of the glyph's edge", index);
		}
		glyph.points.push_back(x);
		glyph.points.push_back(9 - coords[i + 1]);
	}
	return true;
}

}  // namespace

int main(int argc, char **argv) {
	if (argc != 3) {
		fprintf(stderr, "usage: stroke_font_convert <font.jhf> <out.cpp>\n");
		return 1;
	}
	FILE *in = fopen(argv[1], "rb");
	if (!in) {
		fprintf(stderr, "stroke_font_convert: cannot read %s\n", argv[1]);
		return 1;
	}
	std::vector<glyph_t> glyphs;
	glyph_t glyph;
	while (static_cast<int>(glyphs.size()) < NUM_CHARS && ReadGlyph(in, glyph, static_cast<int>(glyphs.size()))) {
		glyphs.push_back(glyph);
	}
	fclose(in);
	if (static_cast<int>(glyphs.size()) != NUM_CHARS) {
		fprintf(stderr, "stroke_font_convert: %s has %zu glyphs, not %d\n", argv[1], glyphs.size(), NUM_CHARS);
		return 1;
	}
	FILE *out = fopen(argv[2], "wb");
	if (!out) {
		fprintf(stderr, "stroke_font_convert: cannot write %s\n", argv[2]);
		return 1;
	}
	fprintf(out, "// Made by stroke_font_convert from %s; do not edit.\n", argv[1]);
	fprintf(out, "#include \"renderer/backend/debug/StrokeFont.h\"\n\n");
	fprintf(out, "const signed char strokeFontPoints[] = {\n");
	int first = 0;
	std::vector<int> firsts;
	for (const glyph_t &g : glyphs) {
		firsts.push_back(first);
		fprintf(out, "\t");
		for (int v : g.points) {
			fprintf(out, "%d, ", v);
		}
		fprintf(out, "\n");
		first += static_cast<int>(g.points.size()) / 2;
	}
	fprintf(out, "\t0\n};\n\nconst strokeGlyph_t strokeFontGlyphs[STROKE_FONT_CHARS] = {\n");
	for (size_t i = 0; i < glyphs.size(); i++) {
		fprintf(out, "\t{%d, %d, %d}, // %d\n", static_cast<int>(glyphs[i].points.size()) / 2, glyphs[i].width,
			firsts[i], FIRST_CHAR + static_cast<int>(i));
	}
	fprintf(out, "};\n");
	return fclose(out) == 0 ? 0 : 1;
}
