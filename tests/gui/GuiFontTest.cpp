// GUI fonts: registering their three sizes and finding them by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "gui/GuiDrawContext.h"
#include "renderer/Font.h"
#include "tests/gui/GuiTest.h"

namespace {

// Gives the bytes of a glyph file in which glyph 255 is larger than the rest, 30 by 20 against 5
// by 7, so that a maximum which counted it would show. SetAll comes first because it would
// overwrite glyph 255.
std::string GlyphFile(const char *image, float glyphScale = 1.0f) {
	axGlyphFileWriter writer;
	writer.SetGlyphScale(glyphScale);
	glyphMetrics_t glyph;
	glyph.advance = 5;
	glyph.height = 7;
	glyph.image = image;
	writer.SetAll(glyph);
	glyph.height = 20;
	glyph.advance = 30;
	writer.Set(255, glyph);
	return writer.Bytes();
}

} // namespace

TEST_F(GuiTest, RegisterFontNeedsEveryFileAtItsExactSize) {
	files.AddFile("fonts/a/fontImage_12.dat", GlyphFile("abc_0_12.tga"));
	files.AddFile("fonts/a/fontImage_24.dat", GlyphFile("abc_0_24.tga"));
	// This file is one byte short of 20548, while those for 12 and 24 are whole. The refused font
	// therefore keeps its small and medium sizes, but its large size, overall maximum and name
	// stay empty.
	files.AddFile("fonts/a/fontImage_48.dat", GlyphFile("abc_0_48.tga").substr(0, 20547));
	std::unique_ptr<axGuiFont> font(new axGuiFont());
	TestCommon().printed.clear();
	EXPECT_FALSE(R_RegisterFont("fonts/a", *font));
	// A file cut short is said with its size, once.
	EXPECT_EQ(TestCommon().printed, "RegisterFont: 'fonts/a/fontImage_48.dat' is 20547 bytes, not the 20548 of a glyph file\n");
	EXPECT_STREQ(font->small.name, "fonts/a/fontImage_12.dat");
	ASSERT_NE(font->medium.glyphs['x'].material, nullptr);
	// The material's name is the font's folder followed by the image name without its extension.
	EXPECT_STREQ(font->medium.glyphs['x'].material->GetName(), "fonts/a/abc_0_24");
	EXPECT_EQ(font->medium.glyphs[255].material, nullptr);
	// Glyph 255 takes no part in the maximums.
	EXPECT_EQ(font->maxHeightMedium, 7);
	EXPECT_EQ(font->maxWidthMedium, 5);
	EXPECT_EQ(font->large.glyphs['x'].advance, 0);
	EXPECT_EQ(font->maxHeight, 0);
	EXPECT_EQ(font->name[0], '\0');

	files.AddFile("fonts/a/fontImage_48.dat", GlyphFile("abc_0_48.tga") + "x");
	EXPECT_FALSE(R_RegisterFont("fonts/a", *font));
	// The 48 file is still a byte too long, yet only the 24 file is reported: registering stops at
	// the first bad size.
	files.AddFile("fonts/a/fontImage_24.dat", "");
	TestCommon().printed.clear();
	EXPECT_FALSE(R_RegisterFont("fonts/a", *font));
	EXPECT_EQ(TestCommon().printed, "RegisterFont: 'fonts/a/fontImage_24.dat' is 0 bytes, not the 20548 of a glyph file\n");
	// A missing one is left to the font's own refusal.
	files.files.erase("fonts/a/fontImage_24.dat");
	TestCommon().printed.clear();
	EXPECT_FALSE(R_RegisterFont("fonts/a", *font));
	EXPECT_EQ(TestCommon().printed, "");
	EXPECT_NE(Warnings().find("RegisterFont: couldn't find font: 'fonts/a/fontImage_24.dat'"), std::string::npos);
	files.AddFile("fonts/a/fontImage_24.dat", GlyphFile("abc_0_24.tga"));
	files.AddFile("fonts/a/fontImage_48.dat", GlyphFile("abc_0_48.tga"));
	// The same font object, refused four times above, is accepted once its three files are whole.
	EXPECT_TRUE(R_RegisterFont("fonts/a", *font));
}

TEST_F(GuiTest, AGlyphScaleThatIsNotAPositiveNumberRefusesTheFont) {
	files.AddFile("fonts/a/fontImage_12.dat", GlyphFile("abc_0_12.tga"));
	files.AddFile("fonts/a/fontImage_48.dat", GlyphFile("abc_0_48.tga"));
	std::unique_ptr<axGuiFont> font(new axGuiFont());
	// NaN is neither above nor below zero, since ordered comparisons with it are false, so a check
	// for "zero or less" would let it through. Infinity is positive but refused as well.
	for (float scale : {0.0f, -0.5f, std::nanf(""), HUGE_VALF}) {
		files.AddFile("fonts/a/fontImage_24.dat", GlyphFile("abc_0_24.tga", scale));
		TestCommon().printed.clear();
		EXPECT_FALSE(R_RegisterFont("fonts/a", *font)) << scale;
		EXPECT_NE(TestCommon().printed.find("RegisterFont: bad glyph scale in 'fonts/a/fontImage_24.dat'"),
			std::string::npos)
			<< scale;
	}
	files.AddFile("fonts/a/fontImage_24.dat", GlyphFile("abc_0_24.tga", 0.25f));
	EXPECT_TRUE(R_RegisterFont("fonts/a", *font));
	EXPECT_FLOAT_EQ(font->medium.glyphScale, 0.25f);
}

TEST_F(GuiTest, FontsAreFoundByNameAndStayWhereTheyAre) {
	axGuiDrawContext &dc = *uiManagerLocal.GetDC();
	ASSERT_EQ(axGuiDrawContext::NumFonts(), 1);
	const axGuiFont *first = axGuiDrawContext::FontAt(0);
	EXPECT_EQ(dc.FindOrRegisterFont("FONTS"), 0);
	common->printed.clear();
	// A failed name still takes a record: the call returns -1, yet the list then holds two.
	EXPECT_EQ(dc.FindOrRegisterFont("fonts/missing"), -1);
	EXPECT_EQ(common->printed, "Could not register font fonts/missing [fonts/english/missing]\n");
	EXPECT_EQ(axGuiDrawContext::NumFonts(), 2);
	// The list grew by one record; the first is where it was.
	EXPECT_EQ(axGuiDrawContext::FontAt(0), first);
	// Neither -1 nor 7 is an index into the list of two, and after both the glyph width is still
	// 16.
	dc.SelectFont(-1);
	EXPECT_EQ(dc.MaxGlyphWidth(1.0f), 16);
	dc.SelectFont(7);
	EXPECT_EQ(dc.MaxGlyphWidth(1.0f), 16);
}

TEST_F(GuiTest, AContextThatGoesLeavesTheFontsToTheOthers) {
	axGuiDrawContext &dc = *uiManagerLocal.GetDC();
	ASSERT_EQ(axGuiDrawContext::NumFonts(), 1);
	const axGuiFont *font = axGuiDrawContext::FontAt(0);
	{
		// The font list is reached through static methods and shared between contexts, so the end
		// of this one must not free the font that dc goes on to measure with.
		axGuiDrawContext other;
	}
	ASSERT_EQ(axGuiDrawContext::NumFonts(), 1);
	EXPECT_EQ(axGuiDrawContext::FontAt(0), font);
	dc.SelectFont(0);
	EXPECT_EQ(dc.MaxGlyphWidth(1.0f), 16);
}
