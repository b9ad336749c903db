// The window kinds' fixture: the marked font whose glyphs read back.
#include "tests/gui/KindTest.h"

#include <cstdio>
#include <cstring>

#include "renderer/material/Material.h"
#include "tests/support/GlyphFileWriter.h"

namespace {

// Gives a test font one image per character, so that recorded quads can be turned back into text.
// SetUp writes the same 256 glyphs for three font sizes, and DrawnText and DrawnColor pick out the
// quads whose material name starts with this prefix.
const char *const markedPrefix = "fonts/english/marked/c";

} // namespace

void KindTest::SetUp() {
	GuiTest::SetUp();
	const int sizes[3] = {12, 24, 48};
	for (int size : sizes) {
		axGlyphFileWriter writer;
		for (int c = 0; c < 256; c++) {
			glyphMetrics_t glyph;
			glyph.advance = 10;
			glyph.height = 12;
			glyph.top = 10;
			glyph.imageWidth = 10;
			glyph.imageHeight = 12;
			glyph.s2 = 1.0f;
			glyph.t2 = 1.0f;
			char image[16];
			// Character 65 gets "c065.tga", the number that DrawnText reads back.
			snprintf(image, sizeof(image), "c%03d.tga", c);
			glyph.image = image;
			writer.Set(c, glyph);
		}
		files.AddFile("fonts/english/marked/fontImage_" + std::to_string(size) + ".dat", writer.Bytes());
	}
}

std::string KindTest::DrawnText() const {
	std::string text;
	const size_t prefix = strlen(markedPrefix);
	for (const recordedQuad_t &q : recorder.quads) {
		const char *name = q.material ? q.material->GetName() : "";
		if (!strncmp(name, markedPrefix, prefix)) {
			// The prefix ends in "c", so the digits come next: "c065" gives 65, an "A".
			text += static_cast<char>(atoi(name + prefix));
		}
	}
	return text;
}

axVec4 KindTest::DrawnColor() const {
	const size_t prefix = strlen(markedPrefix);
	for (const recordedQuad_t &q : recorder.quads) {
		if (q.material && !strncmp(q.material->GetName(), markedPrefix, prefix)) {
			return q.color;
		}
	}
	// Clear black means that no marked glyph was drawn.
	return axVec4(0, 0, 0, 0);
}

std::string KindTest::Redraw(axUserInterfaceLocal *gui, int time) {
	recorder.Clear();
	gui->Redraw(time);
	return DrawnText();
}
