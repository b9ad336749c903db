// Writing glyph files of generated measures for the font tests.
#include "tests/support/GlyphFileWriter.h"

#include <cstdint>
#include <cstring>

namespace {

// Builds a glyph file in memory as one zero-filled string: 256 records of 80 bytes, then the glyph
// scale. Setting measures only stores them; Bytes lays them out at fixed offsets, low byte first
// whatever the host's byte order. UniformGlyphFile takes the same path with one set of measures
// for all glyphs.
void PutInt(std::string &out, size_t at, int32_t value) {
	const uint32_t v = static_cast<uint32_t>(value);
	for (int i = 0; i < 4; i++) {
		out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
	}
}

void PutFloat(std::string &out, size_t at, float value) {
	// The bits are copied, not the value converted: 1.0f is stored as 0x3f800000.
	int32_t bits;
	memcpy(&bits, &value, 4);
	PutInt(out, at, bits);
}

} // namespace

axGlyphFileWriter::axGlyphFileWriter() = default;

void axGlyphFileWriter::SetAll(const glyphMetrics_t &metrics) {
	for (glyphMetrics_t &glyph : glyphs) {
		glyph = metrics;
	}
}

std::string axGlyphFileWriter::Bytes() const {
	std::string out(20548, '\0');
	for (int i = 0; i < 256; i++) {
		const size_t at = static_cast<size_t>(i) * 80;
		const glyphMetrics_t &g = glyphs[i];
		PutInt(out, at + 0, g.height);
		PutInt(out, at + 4, g.top);
		PutInt(out, at + 8, g.height - g.top);
		PutInt(out, at + 12, g.imageWidth);
		PutInt(out, at + 16, g.advance);
		PutInt(out, at + 20, g.imageWidth);
		PutInt(out, at + 24, g.imageHeight);
		PutFloat(out, at + 28, g.s1);
		PutFloat(out, at + 32, g.t1);
		PutFloat(out, at + 36, g.s2);
		PutFloat(out, at + 40, g.t2);
		const std::string name = "fonts/" + g.image;
		// At most 31 bytes go into the 32-byte name field, so the zero fill leaves a terminator
		// even after a cut name.
		memcpy(&out[at + 48], name.data(), name.size() < 32 ? name.size() : 31);
	}
	// The 64 bytes after the scale stay zero.
	PutFloat(out, 20480, glyphScale);
	return out;
}

std::string UniformGlyphFile(int size, float glyphScale) {
	axGlyphFileWriter writer;
	glyphMetrics_t glyph;
	glyph.advance = 8 << size;
	glyph.height = 12 << size;
	glyph.top = 10 << size;
	glyph.imageWidth = 8 << size;
	glyph.imageHeight = 12 << size;
	glyph.s2 = 1.0f;
	glyph.t2 = 1.0f;
	glyph.image = "glyphs.tga";
	writer.SetAll(glyph);
	writer.SetGlyphScale(glyphScale);
	return writer.Bytes();
}
