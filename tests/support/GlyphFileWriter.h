// Glyph files for the font tests, every glyph of a size given the same measures.
#ifndef VORN3_TESTS_SUPPORT_GLYPHFILEWRITER_H
#define VORN3_TESTS_SUPPORT_GLYPHFILEWRITER_H

#include <string>

// The measures of one glyph of a generated font size.
struct glyphMetrics_t {
	int height = 0;
	int top = 0;
	int advance = 0;
	int imageWidth = 0;
	int imageHeight = 0;
	float s1 = 0.0f, t1 = 0.0f, s2 = 0.0f, t2 = 0.0f;
	// The image name after its six-byte folder prefix.
	std::string image;
};

// A 20548-byte glyph file whose every glyph has the given measures.
class axGlyphFileWriter {
public:
	axGlyphFileWriter();
	void SetAll(const glyphMetrics_t &metrics);
	void Set(int c, const glyphMetrics_t &metrics) { glyphs[c & 255] = metrics; }
	void SetGlyphScale(float scale) { glyphScale = scale; }
	std::string Bytes() const;

private:
	glyphMetrics_t glyphs[256];
	float glyphScale = 1.0f;
};

// The test font's glyph file of one size: every glyph 8, 16 or 32 wide and
// 12, 24 or 48 high (size 0, 1 or 2), rising 10, 20 or 40, over the whole
// of "glyphs.tga".
std::string UniformGlyphFile(int size, float glyphScale);

#endif
